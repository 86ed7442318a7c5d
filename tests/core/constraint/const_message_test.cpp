/*
 * Compares the texts built for the user with their exact wording: conflict warnings, names of item
 * values, lists of changed settings, and range and staple messages. A test opens a model first,
 * since opening refills the devmode, then sets the items that matter and asks for a text. Confirm
 * joins evaluation and message building for the warning tests, while the others call the message
 * functions directly. The returned texts are global blocks that the tests release themselves.
 */
#include "core/constraint/const_message.h"

#include "constraint_fixture.h"
#include "sheet_fixture.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using constraint_test::ColorSource;

class MessageTest : public constraint_test::ConstraintTest {
 protected:
  // Evaluates the value first, because the message is built from the rules that evaluation leaves
  // in the ConstData. The value must point to data in the width of type. When no text comes back,
  // the marker string makes the comparison fail with a readable difference instead of building a
  // string from null.
  std::u16string Confirm(DDMID id, WORD type, const void* value, BOOL withSolutions) {
    ConstData* data = const_AllocConstData();
    EXPECT_EQ(const_UpdateConstDataX(kPassNormal, nullptr, handle_, dm(), pd(), nullptr, id, type, value, data, nullptr,
                                     FALSE),
              kConstOk);
    LPWSTR text = nullptr;
    const BOOL made = cnsMkMsg_MakeConfirm7or8(resource_get_hInstance(), Ctx(), ConstItemValue{id, type, value}, *data,
                                               withSolutions, &text);
    const_FreeConstData(data);
    std::u16string out = made && text != nullptr ? std::u16string(text) : u"<not made>";
    if (text != nullptr) GlobalFree(text);
    return out;
  }
};

TEST_F(MessageTest, WarningNamesItemValueConflictsAndSolutions) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1001, 0);
  const SHORT longEdge = 2;
  // With solutions requested, the text goes on after the conflicts with the settings that would
  // change and a closing question. Without them it ends after the conflict list, as in the next
  // test.
  EXPECT_EQ(Confirm(0x0010, DdmTypeI16, &longEdge, TRUE),
            u"2-sided printing cannot be set to Long edge with the following settings:\n\nDuplex unit: Not installed\n"
            u"\nThese settings will be changed:\n\n2-sided printing: Off\n\nDo you want to continue?");
}

// A value refused by a requirement alone (secure print needs the hard disk) names the setting the
// requirement needs.
TEST_F(MessageTest, AnUnmetRequirementNamesTheSettingItNeeds) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1005, 0);
  const BYTE securePrint = 1;
  EXPECT_EQ(Confirm(0x014E, DdmTypeByte, &securePrint, FALSE),
            u"Job type cannot be set to Secure print with the following settings:\n\nHard disk: Not installed\n");
}

TEST_F(MessageTest, ConditionsOnTheChangedItemAreNotListedAndItemsAppearOnce) {
  // Rule 3 gains a second condition on the output tray and one on the staple itself.
  YAML::Node source = ColorSource();
  // A YAML node is a handle into the tree, so the edits made through conditions change source
  // itself, which is compiled afterwards.
  YAML::Node conditions = source["conflicts"][2]["conditions"];
  conditions[1]["join"] = 1;
  conditions.push_back(YAML::Load("{op: 2, id: 0x010A, value: {type: u16, value: 1}, join: 1}"));
  conditions.push_back(YAML::Load("{op: 2, id: 0x0140, value: {type: u16, value: 0}, join: 3}"));
  ASSERT_NE(Open(source), nullptr);
  Set(0x010A, 3);
  Set(0x0140, 1);
  Set(0x1002, 1);  // the finisher that stapling requires
  const WORD oneStaple = 1;
  const std::u16string text = Confirm(0x0140, DdmTypeU16, &oneStaple, FALSE);
  // The output tray now stands in two conditions but gets one line, and the condition on the
  // staple gives no line because the staple is the item being changed.
  EXPECT_EQ(text, u"Staple cannot be set to 1 staple (top left) with the following settings:\n\nOutput tray: Side tray\n");
}

TEST_F(MessageTest, ItemNamesCutToTheirFirstLineAndNumbersInTenths) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  struct Case {
    DDMID id;
    WORD type;
    LONG value;
    const char16_t* name;
  } cases[] = {{0x000C, DdmTypeI16, 12, u"12"}, {0x010C, DdmTypeI16, -15, u"-1.5"}, {0x0008, DdmTypeI16, 8, u"A3"}};
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    // The value is a LONG read through a 16-bit type, which works because the low bytes come
    // first: -15 is 0xFFFFFFF1, and its low half 0xFFF1 is -15 again.
    const ConstItemValue value{c.id, c.type, &c.value};
    ASSERT_TRUE(CnsMkMsg_MakeFunctionItemName(FALSE, resource_get_hInstance(), Ctx(), &text, c.id, &value));
    EXPECT_EQ(std::u16string(text), c.name);
    GlobalFree(text);
  }
}

TEST_F(MessageTest, UserPapersShowTheirSizeAndTraysTheirRange) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1701, 2100);
  Set(0x1715, 2970);
  SetText(0x1729, u"Report");
  const SHORT user = 262, tray1 = 1;
  LPWSTR text = nullptr;
  const ConstItemValue paper{0x0008, DdmTypeI16, &user};
  ASSERT_TRUE(CnsMkMsg_MakeFunctionItemName(FALSE, resource_get_hInstance(), Ctx(), &text, 0x0008, &paper));
  // The stored 2100 and 2970 are tenths of a millimetre and appear as 210 and 297, with no
  // trailing decimal.
  EXPECT_EQ(std::u16string(text), u"Report(210 x 297 mm)");
  GlobalFree(text);
  const ConstItemValue tray{0x000D, DdmTypeI16, &tray1};
  ASSERT_TRUE(CnsMkMsg_MakeFunctionItemName(TRUE, resource_get_hInstance(), Ctx(), &text, 0x000D, &tray));
  EXPECT_EQ(std::u16string(text), u"Tray 1 (148-297 x 210-420 mm)");
  GlobalFree(text);
}

TEST_F(MessageTest, ChangedSettingsListEachItemOnceWithItsCurrentValue) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x0010, 1);
  Set(0x0008, 8);
  // The list ends at the zero entry. Item 0x200D gives no line, and the second 0x0010 is dropped
  // because the first has already been listed. The values shown come from the devmode, not from
  // this list.
  const WORD changed[] = {0x0010, 0x200D, 0x0008, 0x0010, 0};
  LPWSTR text = nullptr;
  ASSERT_TRUE(cnsMkMsg_ShowChangeDevmodeConfirm(resource_get_hInstance(), Ctx(), changed, &text));
  const std::u16string body(text);
  GlobalFree(text);
  // The heading and the question around the list are left out of the comparison, so only the order
  // and the wording of the two lines are fixed here.
  EXPECT_NE(body.find(u"2-sided printing: Off\nPaper size: A3\n"), std::u16string::npos) << std::string(body.begin(), body.end());
  const WORD onlyHidden[] = {0x200D, 0};
  EXPECT_FALSE(cnsMkMsg_ShowChangeDevmodeConfirm(resource_get_hInstance(), Ctx(), onlyHidden, &text));
  // text still held the address of the block released above, so this proves that a refused call
  // sets the pointer to null.
  EXPECT_EQ(text, nullptr);
}

}  // namespace

namespace {

TEST(ValueText, DivisorsPadTheRemainderAndKeepTheSign) {
  // The remainder is padded to the digits of the divisor, so 5 / 100 gives 0.05 and not 0.5. For
  // -5 / 10 the whole part is 0 and would lose the sign, which therefore has to be kept
  // separately. Without decimals the fraction is cut, not rounded: 245 / 10 gives 24.
  struct Case {
    BOOL noDecimals;
    LONG divisor;
    WORD type;
    LONGLONG value;
    const char16_t* text;
  } cases[] = {{FALSE, 100, DdmTypeI32, 5, u"0.05"},   {FALSE, 10, DdmTypeI16, -15, u"-1.5"},
               {FALSE, 10, DdmTypeI16, -5, u"-0.5"},   {TRUE, 10, DdmTypeI32, 245, u"24"},
               {FALSE, 1, DdmTypeU16, 0xFFFF, u"65535"}, {FALSE, 1, DdmTypeI16, -3, u"-3"}};
  for (const Case& c : cases) {
    EXPECT_EQ(local_ValueToString(c.noDecimals, c.divisor, c.type, c.value), c.text) << c.value;
  }
}

TEST_F(MessageTest, UserPaperSizesInInchesAndBareChangedListings) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1701, 2100);
  Set(0x1715, 2970);
  SetText(0x1729, u"Report");
  const SHORT user = 262;
  const ConstItemValue paper{0x0008, DdmTypeI16, &user};
  // 2100 tenths of a millimetre are 8.267 inches and 2970 are 11.692. Unit {1, 0} rounds them to
  // two decimals, 8.27 and 11.69, while {1, 1} cuts them to one, giving 8.2 and 11.6 where
  // rounding would give 8.3 and 11.7. In millimetres the second field changes nothing for this
  // paper.
  struct Case {
    PaperSizeUnit unit;
    const char16_t* name;
  } cases[] = {{{1, 0}, u"Report(8.27 x 11.69 in)"}, {{1, 1}, u"Report(8.2 x 11.6 in)"}, {{0, 1}, u"Report(210 x 297 mm)"}};
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    ASSERT_TRUE(CnsMkMsg_MakeFunctionItemName(FALSE, resource_get_hInstance(), Ctx(), &text, 0x0008, &paper, &c.unit));
    EXPECT_EQ(std::u16string(text), c.name);
    GlobalFree(text);
  }
  Set(0x0008, 262);
  const WORD changed[] = {0x0008, 0};
  LPWSTR text = nullptr;
  // A bare listing has the item lines without heading or question, so the whole text can be
  // compared.
  ASSERT_TRUE(cnsMkMsg_ConfirmUpdatedDEVMODE(resource_get_hInstance(), Ctx(), changed, kBareListing, &text));
  EXPECT_EQ(std::u16string(text), u"Paper size: Report(210 x 297 mm)\n");
  EXPECT_EQ(GlobalSize(text), 2048u);
  GlobalFree(text);
  const WORD hidden[] = {0x200D, 0};
  // Unlike cnsMkMsg_ShowChangeDevmodeConfirm, this call succeeds when no item can be shown and
  // returns an empty text in a block of the usual size, which the caller must still release.
  ASSERT_TRUE(cnsMkMsg_ConfirmUpdatedDEVMODE(resource_get_hInstance(), Ctx(), hidden, 712, &text));
  EXPECT_EQ(std::u16string(text), u"");
  EXPECT_EQ(GlobalSize(text), 2048u);
  GlobalFree(text);
}

TEST_F(MessageTest, MixedStaplePunchAndRangeTexts) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  const BYTE staple = 1;
  const ConstItemValue test{0x0140, DdmTypeByte, &staple};
  LPWSTR text = nullptr;
  // The number picks the wording: 11 and 12 each have one, and a number without a wording, such as
  // 3, fails and sets the text to null.
  ASSERT_TRUE(cnsMkMsg_ConfirmMixStaplePunch(resource_get_hInstance(), Ctx(), test, 11, &text));
  EXPECT_EQ(std::u16string(text), u"Staple cannot be set to 1 staple (top left) while staple and punch are mixed.");
  GlobalFree(text);
  ASSERT_TRUE(cnsMkMsg_ConfirmMixStaplePunch(resource_get_hInstance(), Ctx(), test, 12, &text));
  EXPECT_NE(std::u16string(text).find(u"together with the current staple"), std::u16string::npos);
  GlobalFree(text);
  EXPECT_FALSE(cnsMkMsg_ConfirmMixStaplePunch(resource_get_hInstance(), Ctx(), test, 3, &text));
  EXPECT_EQ(text, nullptr);
  // A null name makes the message use the item's own name, while a given one replaces it, as with
  // Size below. The divisor 10 turns -900 and 900 into -90.0 and 90.0.
  ASSERT_TRUE(cnsMkMsg_RangeOver(resource_get_hInstance(), Ctx(), 0x000C, nullptr, 10, FALSE, DdmTypeI32, -900, 900,
                                 &text));
  EXPECT_EQ(std::u16string(text), u"Copies must lie between -90.0 and 90.0.");
  GlobalFree(text);
  ASSERT_TRUE(cnsMkMsg_RangeOver(resource_get_hInstance(), Ctx(), 0x000C, u"Size", 1, TRUE, DdmTypeI32, 5, 24, &text));
  EXPECT_EQ(std::u16string(text), u"Size must lie between 5 and 24.");
  GlobalFree(text);
}

}  // namespace

namespace {

TEST_F(MessageTest, SizeChecksListThePaperAndTraysTheyRead) {
  // Rule 4 (size condition on Tray 1, kind-1 size check) on the first user paper.
  YAML::Node source = constraint_test::PosterSource();
  source["conflicts"][3]["rule"]["value"]["value"] = 262;
  // List positions start at 0 and rule numbers at 1, so the rule edited at position 3 is the one
  // entered here as 4.
  source["document_option_items"][8]["conflicts"].push_back(4);
  ASSERT_NE(Open(source), nullptr);
  // 1000 by 1500 is 100 x 150 mm, below the 148 x 210 mm minimum of Tray 1 on both sides. The
  // paper gets no name, so the text falls back to User Paper 1.
  Set(0x1701, 1000);
  Set(0x1715, 1500);
  Set(0x0106, 267);
  Set(0x0109, 1);
  Set(0x000D, 1);
  const SHORT user = 262;
  // The lines name the other settings the size check read, and the paper size is missing from them
  // because it is the item being changed.
  EXPECT_EQ(Confirm(0x0008, DdmTypeI16, &user, FALSE),
            u"Paper size cannot be set to User Paper 1(100 x 150 mm) with the following settings:\n\n"
            u"Output paper: Same as paper size\nPaper source: Tray 1 (148-297 x 210-420 mm)\n"
            u"Input tray: Tray 1 (148-297 x 210-420 mm)\n");
}

}  // namespace

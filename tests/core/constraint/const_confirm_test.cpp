/*
 * Tests the way of a changed setting from its evaluation to the confirmed write. Change evaluates
 * the value into a ConstData record and hands that record to const_CheckCnst_CnfmMsg_SetDev, which
 * may show a message box, write the devmode and return the ids it changed. Answers to the boxes
 * are scripted and the boxes shown are recorded, so a test can check the text as well as the
 * result. Other tests call the check type and range functions directly.
 */
#include "core/constraint/const_confirm.h"

#include "platform/user/msgbox.h"
#include "platform/win/win32.h"
#include "sheet_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvt::test::ScriptMessageBoxAnswers;
using kvt::test::ShownMessageBoxes;
using testing::ElementsAre;
using testing::HasSubstr;

class ConfirmTest : public constraint_test::SheetTest {
 protected:
  struct Outcome {
    WORD result;
    std::vector<WORD> changed;
  };
  // Evaluates the change as the sheet does, then confirms it.
  Outcome Change(DDMID id, WORD type, const void* value) {
    // The record has to be filled for the same id, type and value before the confirmation, which
    // takes it as its last argument.
    ConstData* data = const_AllocConstData();
    EXPECT_EQ(const_UpdateConstDataX(kPassNormal, &ui_, handle_, dm(), pd(), nullptr, id, type, value, data, nullptr,
                                     FALSE),
              kConstOk);
    WORD* changed = nullptr;
    Outcome out{const_CheckCnst_CnfmMsg_SetDev(window_, &ui_, FALSE, handle_, dm(), pd(), id, type, value, &changed,
                                               data),
                {}};
    // The ids end with a 0, and the caller frees the list.
    for (WORD* p = changed; p != nullptr && *p != 0; ++p) out.changed.push_back(*p);
    if (changed != nullptr) GlobalFree(changed);
    // The pointer is only compared with null here, which still works after the block is freed. A
    // list exists exactly when something was written.
    EXPECT_EQ(changed != nullptr, out.result == kConstWritten);
    const_FreeConstData(data);
    return out;
  }

  void SetUp() override {
    SheetTest::SetUp();
    // Range checks look for the edit control on the page shown, so the tests start on the page
    // that has the edits and change this field to provoke the other cases.
    ui_.shownDialogNo = kEditPage;
  }
};

TEST_F(ConfirmTest, CheckTypesByItemAndValue) {
  struct Case {
    DDMID id;
    BOOL value;
    WORD type;
  } cases[] = {{0x000C, FALSE, 12}, {0x010C, TRUE, 8},    {0x9001, FALSE, 16}, {0x0128, FALSE, 36}, {0x0128, TRUE, 68},
               {0x0141, TRUE, 100}, {0x0008, FALSE, 68},  {0x0007, FALSE, 1},  {0x0127, TRUE, 132}, {0x0010, TRUE, 4}};
  // The BOOL can change the type for one and the same item: 0x0128 gives 36 with FALSE and 68 with
  // TRUE.
  for (const Case& c : cases) {
    WORD type = 0;
    ASSERT_TRUE(local_GetConstCheckType(c.id, c.value, &type));
    EXPECT_EQ(type, c.type) << std::hex << c.id;
  }
  WORD type = 0;
  EXPECT_FALSE(local_GetConstCheckType(0, TRUE, &type));
}

TEST_F(ConfirmTest, RangeDigitsAndFlagsComeFromTheEditOfThePageShown) {
  struct Case {
    LONG shown;
    DDMID id;
    LONG digits;
    BYTE flags;
  } cases[] = {
      {kEditPage, 0x000C, 0, 0},  // the label of the same item is no edit
      {kEditPage, 0x010D, 1, kRangeInchUnit | kRangeCalculated},
      {kEditPage, 0x0008, 0, kRangeNoEditControl},
      {UI_DLGNO_NONE, 0x000C, 0, kRangeNoEditControl},
      {kEditPage + 1, 0x000C, 0, kRangeNoEditControl},
  };
  for (const Case& c : cases) {
    ui_.shownDialogNo = c.shown;
    // Both outputs start at values that no row expects, so a 0 in the results shows that the
    // function really wrote it.
    LONG digits = -1;
    BYTE flags = 0xFF;
    ASSERT_TRUE(local_GetDotPosAndRangeType(window_, TRUE, c.id, &digits, &flags));
    EXPECT_EQ(digits, c.digits) << std::hex << c.id;
    EXPECT_EQ(flags, c.flags) << std::hex << c.id << " on " << c.shown;
  }
  LONG digits = 0;
  // A missing flags pointer makes the call fail, although the item itself is known.
  EXPECT_FALSE(local_GetDotPosAndRangeType(window_, TRUE, 0x000C, &digits, nullptr));
}

TEST_F(ConfirmTest, SameValueIsNotWrittenExceptTheZoom) {
  const SHORT a4 = 9;
  Set(0x0008, 9);
  // Paper 9 over paper 9 is dropped as no change, whereas 150 over 150 for item 0x0107 below is
  // written and listed.
  EXPECT_EQ(Change(0x0008, DdmTypeI16, &a4).result, kConstNothingWritten);
  Set(0x0107, 150);
  const WORD zoom = 150;
  const Outcome o = Change(0x0107, DdmTypeU16, &zoom);  // zoom off: its range is not tested
  EXPECT_EQ(o.result, kConstWritten);
  EXPECT_THAT(o.changed, ElementsAre(0x0107));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(ConfirmTest, RangeOfAnEditItem) {
  const SHORT tooMany = 1000, five = 5;
  EXPECT_EQ(Change(0x000C, DdmTypeI16, &tooMany).result, kConstNothingWritten);
  // 1000 lies above the limit of 999, so one box names the range and the value is not written.
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, u"Copies must lie between 1 and 999.");
  const Outcome o = Change(0x000C, DdmTypeI16, &five);
  EXPECT_EQ(o.result, kConstWritten);
  EXPECT_THAT(o.changed, ElementsAre(0x000C));
  EXPECT_EQ(Get(0x000C), 5);
  // Without an edit control on the page shown the item's range cannot be checked.
  ui_.shownDialogNo = UI_DLGNO_NONE;
  const SHORT six = 6;
  // The value 6 would be in range, but without a control to take the range from the change fails
  // instead of going through untested.
  EXPECT_EQ(Change(0x000C, DdmTypeI16, &six).result, kConstFailure);
}

TEST_F(ConfirmTest, RuleAnswersDecideTheWrite) {
  // Long edge without the duplex unit: its requirement does not let the value open.
  Set(0x1001, 0);
  const SHORT longEdge = 2;
  ScriptMessageBoxAnswers({IDOK});
  // The two refusals differ: a value that may not open gives kConstStopped, while the prohibited
  // stapling further down gives kConstNothingWritten.
  EXPECT_EQ(Change(0x0010, DdmTypeI16, &longEdge).result, kConstStopped);
  EXPECT_EQ(Get(0x0010), 1);
  // Stapling A5 paper is prohibited.
  Set(0x1002, 1);
  Set(0x0008, 11);
  const WORD staple = 1;  // in the type the item is read in
  EXPECT_EQ(Change(0x0140, DdmTypeU16, &staple).result, kConstNothingWritten);
  // The record of boxes runs on over both changes, so index 1 is the box of the stapling change.
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(ShownMessageBoxes()[1].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_THAT(Narrow(ShownMessageBoxes()[1].text), HasSubstr("Paper size: A5"));
  EXPECT_EQ(Get(0x0140), 0);
}

TEST_F(ConfirmTest, AddingAStampToAFullStoreStops) {
  StoreStamps(32);
  // Clears the record after filling the store, so that the single box expected below can only come
  // from the change.
  kvt::test::ResetMessageBoxes();
  EXPECT_EQ(Change(0x9001, DdmTypeFlag, nullptr).result, kConstStopped);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_THAT(Narrow(ShownMessageBoxes()[0].text), HasSubstr("already 32"));
}

TEST_F(ConfirmTest, PosterLayoutWithAStampOffersStampNone) {
  SetText(0x0129, u"Draft");
  SetText(0x012B, u"DRAFT");
  Set(0x0141, 0);
  const BYTE poster = 1;
  ScriptMessageBoxAnswers({IDOK});
  const Outcome o = Change(0x0141, DdmTypeByte, &poster);
  EXPECT_EQ(o.result, kConstWritten);
  // The item being changed comes first, followed by the two stamp items that the accepted solution
  // reset.
  EXPECT_THAT(o.changed, ElementsAre(0x0141, 0x0129, 0x012B));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_THAT(Narrow(ShownMessageBoxes()[0].text), HasSubstr("Stamp: Draft\n"));
  EXPECT_THAT(Narrow(ShownMessageBoxes()[0].text), HasSubstr("Stamp: None\n"));
  EXPECT_EQ(Get(0x0141), 1);
}

TEST_F(ConfirmTest, OrientationRewritesEdgePositionsButListsOnlyWhatItWrote) {
  // The position is cleared before the edge is set, because writing a position rewrites its edge.
  Set(0x010B, 0);
  Set(0x0127, 2);
  Set(0x0145, 1);
  Set(0x0007, 1);
  const SHORT landscape = 2;
  const Outcome o = Change(0x0007, DdmTypeI16, &landscape);
  EXPECT_EQ(o.result, kConstWritten);
  // The position moves to 6, the place of edge 1 with two pages in landscape, but callers see only
  // the orientation in the list.
  EXPECT_THAT(o.changed, ElementsAre(0x0007));
  EXPECT_EQ(Get(0x010B), 6);
}

}  // namespace

namespace {

TEST_F(ConfirmTest, ItemsWithoutAnEditControlHaveFixedRanges) {
  struct Case {
    DDMID id;
    WORD type;
    LONG value;
    WORD result;
    const char16_t* text;
    LONG smallest, largest;
    SHORT divisor;
  } cases[] = {{0x0135, DdmTypeI16, 1000, kConstConflict, u"Stamp angle", -900, 900, 10},
               {0x0135, DdmTypeI16, -900, kConstGoOn, u"", 0, 0, 0},
               {0x0181, DdmTypeU16, 300, kConstConflict, u"Size", 5, 24, 1},
               {0x0181, DdmTypeU16, 100, kConstGoOn, u"", 0, 0, 0},
               {0x0107, DdmTypeU16, 100, kConstFailure, u"", 0, 0, 0}};
  // The limits are raw values to be read with the divisor: -900 to 900 over 10 means -90.0 to
  // 90.0, and the limit -900 itself is accepted. For 0x0181 the stored number is not in the unit
  // of the limits, since 100 passes a range of 5 to 24. Item 0x0107 has no fixed range, so its
  // check fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ConstRangeMessage range{};
    range.flags = kRangeNoEditControl;
    // The 16-bit types read the low two bytes of this LONG, which come first in memory on this
    // platform and keep the sign of -900.
    const ConstItemValue test{c.id, c.type, &c.value};
    EXPECT_EQ(const_RangeCheckConstraints(&ui_, Ctx(), test, &range), c.result);
    if (c.result != kConstConflict) continue;
    EXPECT_EQ(std::u16string(range.text), c.text);
    EXPECT_EQ(range.smallest, c.smallest);
    EXPECT_EQ(range.largest, c.largest);
    EXPECT_EQ(range.divisor, c.divisor);
    EXPECT_EQ(range.noDecimals, 1u);
  }
}

}  // namespace

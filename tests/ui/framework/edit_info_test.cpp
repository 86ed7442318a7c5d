// Typed input of edits: fixed-point numbers in 64 bits, numbers refused rather than wrapped, the
// per-window unit form, and each text rule of the fax build against the texts users type.
#include "framework/edit_info.h"

#include "fax/edit_info_fax.h"
#include "pages/stamp/stamp_edit_info.h"
#include "platform/res/data_module.h"
#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(EditNumbers, FixedPointTexts) {
  struct Row {
    const char* text;
    LONG decimals;
    WORD flags;
    BOOL ok;
    LONG value;
  };
  // Values are the typed number times ten to the power of decimals: "-1.5" with one decimal is
  // -15, and "12." with two is 1200. With half steps, 2.7 goes down from 27 to 25 and 2.3 from 23
  // to 20. An unsigned result is returned in the same signed LONG, so 4294967295 reads back as -1.
  const Row rows[] = {
      {"12.35", 1, 0x0451, FALSE, 0},  // more decimals than the edit has
      {"12.35", 1, 0x0651, TRUE, 123},  // surplus decimals dropped
      {"2.7", 1, 0x1041, TRUE, 25},     // half steps
      {"2.3", 1, 0x1041, TRUE, 20},
      {"2.5", 1, 0x1041, TRUE, 25},
      {"-1.5", 1, 0x0451, TRUE, -15},
      {"12.", 2, 0x0041, TRUE, 1200},
      {"7", 2, 0x0041, TRUE, 700},
      {"1.2.3", 1, 0x0041, FALSE, 0},
      {".5", 1, 0x0041, FALSE, 0},
      {"", 1, 0x0041, FALSE, 0},
      {"1a", 0, 0x0041, FALSE, 0},
      {"1.-2", 1, 0x0041, FALSE, 0},
      {"4294967295", 0, 0x0061, TRUE, -1},   // the largest unsigned value
      {"4294967296", 0, 0x0061, FALSE, 0},   // one more does not fit 32 bits
      {"429496729.6", 1, 0x0061, FALSE, 0},  // nor after scaling
      {"429496729.5", 1, 0x0061, TRUE, -1},
      {"214748364.8", 1, 0x0051, FALSE, 0},  // signed
      {"-214748364.8", 1, 0x0051, TRUE, INT_MIN},
      {"-214748364.9", 1, 0x0051, FALSE, 0},
      {"4294967295.9", 9, 0x0061, FALSE, 0},  // 64-bit intermediate, never wrapped
  };
  for (const Row& row : rows) {
    LONG value = 0;
    // The limits apply after scaling. "429496729.6" with one decimal becomes 4294967296, one more
    // than 32 bits hold, while "429496729.5" becomes 4294967295 and is accepted. The signed flags
    // allow -2147483648 but not 2147483648.
    EXPECT_EQ(uiEditGetFloatData(row.text, &value, row.decimals, row.flags), row.ok) << row.text;
    if (row.ok) {
      EXPECT_EQ(value, row.value) << row.text;
    }
  }
  LONG value = 0;
  // The scale alone would be 10000000000, so even the text "1" is refused.
  EXPECT_FALSE(uiEditGetFloatData("1", &value, 10, 0x41)) << "ten decimals do not fit 32 bits";
  EXPECT_FALSE(uiEditGetFloatData(nullptr, &value, 1, 0x41));
}

TEST(EditNumbers, LengthEditsTakeTheUnitOfTheirWindowWithoutChangingTheRecord) {
  // The last argument picks the unit, 1 for inches and 0 for millimetres. The form is returned by
  // value, so the same record can be shown in inches in one window and in millimetres in another.
  const UiEditShownForm inches = uiEdit_ShownForm(EditInfoNumMgn, 268, 1);
  const UiEditShownForm millimetres = uiEdit_ShownForm(EditInfoNumMgn, 268, 0);
  EXPECT_EQ(inches.flags & UI_EDIT_DECIMAL, UI_EDIT_DECIMAL);
  EXPECT_EQ(inches.decimals, 1);
  EXPECT_EQ(millimetres.flags & UI_EDIT_DECIMAL, 0);
  EXPECT_EQ(millimetres.decimals, 0);
  EXPECT_EQ(EditInfoNumMgn.flags, 0x0421) << "shared by every row and sheet";
  // The number of decimals is not fixed for inches: this record in window 460 gets two, where the
  // margin edit in window 268 got one.
  EXPECT_EQ(uiEdit_ShownForm(EditInfoPaperMargin, 460, 1).decimals, 2);
  EXPECT_EQ(uiEdit_ShownForm(EditInfoPaperMargin, 460, 1).flags, 0x0461);
  EXPECT_EQ(uiEdit_ShownForm(EditInfoZoom, 268, 1).decimals, 0) << "no unit flag: no unit form";
}

// Supplies what the text checks read from outside their arguments: the ANSI code page, the
// resource module and the text marks loaded from that module. The module is released before the
// sandbox is torn down.
class EditInputTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Double-byte texts are measured in bytes of this code page, so the length cases below hold
    // only while it is 932.
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(uiLoadTextMarks(module_, &marks_));
  }
  void TearDown() override {
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }
  // Starts as null because TearDown also runs when SetUp stops at a failed assertion.
  HMODULE module_ = nullptr;
  UiTextMarks marks_{};
};

TEST_F(EditInputTest, NumbersAreRefusedNotWrapped) {
  struct Row {
    const UiEditInfo* info;
    const char16_t* text;
    BOOL strict;
    int result;
    LONG value;
  };
  // Strict input applies the character rules as well, but the lenient cases show that range and
  // syntax are checked either way: "abc" and 4294967296 are invalid without strictness too.
  const Row rows[] = {
      {&EditInfoAppZoom, u"150", TRUE, UI_EDIT_VALID, 150},
      {&EditInfoAppZoom, u"4294967296", FALSE, UI_EDIT_INVALID, 0},  // never wraps to 0
      {&EditInfoAppZoom, u"4294967295", FALSE, UI_EDIT_VALID, -1},
      {&EditInfoAppZoom, u"-5", TRUE, UI_EDIT_INVALID, 0},  // unsigned
      {&EditInfoAppZoom, u"1 5", TRUE, UI_EDIT_INVALID, 0},
      {&EditInfoAppZoom, u"\uFF11\uFF15", TRUE, UI_EDIT_INVALID, 0},  // full-width digits
      {&EditInfoAppZoom, u"", TRUE, UI_EDIT_INVALID, 0},
      {&EditInfoAppZoom, u"abc", FALSE, UI_EDIT_INVALID, 0},  // not even parsable
      {&EditInfoNumSigned, u"-20", TRUE, UI_EDIT_VALID, -20},
      {&EditInfoNumSigned, u"2147483648", FALSE, UI_EDIT_INVALID, 0},
      {&EditInfoNumSigned, u"-2147483648", FALSE, UI_EDIT_VALID, INT_MIN},
      {&EditInfoPrpPrintPosition, u"-12.5", TRUE, UI_EDIT_VALID, -125},
      {&EditInfoPrpPrintPosition, u"12.35", TRUE, UI_EDIT_INVALID, 0},
      {&EditInfoPaperMargin, u"3.2", TRUE, UI_EDIT_VALID, 32},
      {&EditInfoPaperMargin, u"3.25", TRUE, UI_EDIT_INVALID, 0},
  };
  for (const Row& row : rows) {
    LONG value = 0;
    // The form comes straight from the record, not from uiEdit_ShownForm, so no window unit plays
    // a part. That is why the paper margin has one decimal here, making "3.2" into 32 and refusing
    // "3.25", although its inch form has two.
    const UiEditShownForm form{row.info->flags, row.info->num->decimals};
    EXPECT_EQ(uiEditGetInputNumber(module_, marks_, form, row.text, row.strict, &value), row.result)
        << kvt::codepage::ToMultiByte(row.text);
    // The output is compared only for valid input; refused texts make no promise about it.
    if (row.result == UI_EDIT_VALID) {
      EXPECT_EQ(value, row.value);
    }
  }
}

TEST_F(EditInputTest, FaxTextRules) {
  // The two lengths sit on either side of the 28-byte limit, which counts bytes and not
  // characters: 14 characters fill it exactly and 15 need 30.
  const std::u16string kanji14(14, u'\u5C71');  // 28 bytes in code page 932
  const std::u16string kanji15(15, u'\u5C71');
  struct Row {
    const char* rule;
    const UiEditInfo* info;
    std::u16string text;
    LONG minimum;
    int result;
  };
  // Several rules treat empty and blank text differently. An empty account or mail address passes
  // even with a minimum of 1, but a mail address of blanks does not, and a stamp name refuses both
  // even with a minimum of 0.
  const Row rows[] = {
      {"account", &EditInfoAccountID, std::u16string(32, u'a'), 0, UI_EDIT_VALID},
      {"account", &EditInfoAccountID, std::u16string(33, u'a'), 0, UI_EDIT_INVALID},
      {"account", &EditInfoAccountID, u"ab-1", 0, UI_EDIT_INVALID},
      {"account", &EditInfoAccountID, u"ab\u5C71", 0, UI_EDIT_INVALID},  // no double-byte text
      {"account", &EditInfoAccountID, u"", 1, UI_EDIT_VALID},            // empty allowed whatever the minimum
      {"box password", &EditInfoBoxPassword, u"1234", 0, UI_EDIT_VALID},
      {"box password", &EditInfoBoxPassword, u"12a4", 0, UI_EDIT_INVALID},
      {"box password", &EditInfoBoxPassword, u"12345", 0, UI_EDIT_INVALID},
      {"mail address", &EditInfoMailAddress, u"", 1, UI_EDIT_VALID},
      {"mail address", &EditInfoMailAddress, u"   ", 1, UI_EDIT_INVALID},
      {"common name", &EditInfoCommonName, kanji14, 0, UI_EDIT_VALID},
      {"common name", &EditInfoCommonName, kanji15, 0, UI_EDIT_INVALID},  // 30 bytes for 28
      {"common name", &EditInfoCommonName, u"\u3000", 0, UI_EDIT_INVALID},  // the double-byte space
      {"common name", &EditInfoCommonName, u"Ann Lee", 0, UI_EDIT_VALID},
      {"company", &EditInfoCompany, u"Ormix\r\nTokyo", 0, UI_EDIT_VALID},
      {"stamp name", &EditInfoEspStampName, u"Draft \u5C71!", 0, UI_EDIT_VALID},
      {"stamp name", &EditInfoEspStampName, u"  ", 0, UI_EDIT_INVALID},
      {"stamp name", &EditInfoEspStampName, u"", 0, UI_EDIT_INVALID},
      {"form name", &EditInfoFormRegName, u"FORM_1", 1, UI_EDIT_VALID},
      {"form name", &EditInfoFormRegName, u"A*B", 1, UI_EDIT_INVALID},  // forbidden in file names
      {"form name", &EditInfoFormRegName, u"FORMNAME9", 1, UI_EDIT_INVALID},
      {"F-code", &EditInfoFcode, u"#12*3", 0, UI_EDIT_VALID},
      {"F-code", &EditInfoFcode, u"12-3", 0, UI_EDIT_INVALID},
      {"network", &EditInfoNetworkAddress, u"192.168.0.1", 0, UI_EDIT_VALID},
      {"network", &EditInfoNetworkAddress, u"host", 0, UI_EDIT_INVALID},
      {"short number", &EditInfoShortNumber, u"12,34", 0, UI_EDIT_VALID},
      {"folder", &EditInfoFormDirectory, u"forms\\\u5C71", 0, UI_EDIT_VALID},
      {"folder", &EditInfoFormDirectory, u"my forms", 0, UI_EDIT_INVALID},  // no blanks in folder names
      {"send number", &EditInfoSendNum, u"0012", 0, UI_EDIT_VALID},
  };
  for (const Row& row : rows) {
    // The upper limit is taken from the record, so changing a record's limit moves these edges: 32
    // letters pass for the account and 33 do not.
    EXPECT_EQ(uiEditCheckText(module_, marks_, *row.info, row.text.c_str(), TRUE, row.minimum,
                              static_cast<LONG>(row.info->limit)),
              row.result)
        << row.rule << ": " << kvt::codepage::ToMultiByte(row.text);
  }
  // Without strictness any text passes; a text under the item's minimum does not when strict.
  EXPECT_EQ(uiEditCheckText(module_, marks_, EditInfoAccountID, u"a-b", FALSE, 0, 32), UI_EDIT_VALID);
  // Two characters against a minimum of three; unlike the account, this item has no exemption that
  // lets the text through.
  EXPECT_EQ(uiEditCheckText(module_, marks_, EditInfoFormUseName, u"AB", TRUE, 3, 8), UI_EDIT_INVALID);
  // A null text is reported as a failure of the call, distinct from text that was read and
  // refused.
  EXPECT_EQ(uiEditCheckText(module_, marks_, EditInfoFormUseName, nullptr, TRUE, 0, 8), UI_EDIT_FAILED);
}

}  // namespace

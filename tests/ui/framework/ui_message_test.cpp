// Texts built from the resource module's strings: whole or refused, message boxes, length ranges.
#include "framework/ui_message.h"
#include "page_fixture.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "core/util/resource_service.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {
namespace {

constexpr UINT kRangeFormat = 730;  // "%s - %s %s"

using UiMessageTest = PageTest;

// The inserts 1, 2 and mm give 11 characters with the space and brackets of the string. A buffer
// of 12 would hold them with the terminator and is refused all the same. A text that does not fit
// is never cut.
TEST_F(UiMessageTest, AMessageIsMadeWholeOrNotAtAll) {
  const std::u16string longNumber(280, u'9');
  struct Case {
    int bufferChars;
    const char16_t* low;
    const char16_t* text;  // null: refused
  } cases[] = {
      {13, u"1", u" (1 - 2 mm)"},
      {12, u"1", nullptr},  // 11 characters need a buffer of 13
      {0, u"1", u" (1 - 2 mm)"},
      {12, u"123456789012", nullptr},  // an insert that would be left out
      {288, longNumber.c_str(), nullptr},  // 290 characters
  };
  for (const Case& c : cases) {
    // A non-null junk pointer shows that a refusal sets the result to null, so a caller cannot
    // free a leftover value.
    LPWSTR text = reinterpret_cast<LPWSTR>(1);
    const BOOL made = uiMakeMsg(nullptr, &text, c.bufferChars, kRangeFormat, c.low, u"2", u"mm");
    EXPECT_EQ(made != FALSE, c.text != nullptr) << c.bufferChars;
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), c.text);
    // A size of 0 stands for the default of 256 characters, 512 bytes; 13 characters give 26
    // bytes. The caller owns the block and frees it with GlobalFree.
    EXPECT_EQ(GlobalSize(text), static_cast<SIZE_T>(c.bufferChars <= 0 ? 256 : c.bufferChars) * sizeof(WCHAR));
    GlobalFree(text);
  }
  LPWSTR text = nullptr;
  EXPECT_FALSE(uiMakeMsg(nullptr, &text, 0, 65000u));  // no such string
}

TEST_F(UiMessageTest, MessageBoxesTakeLoadedOrGivenTexts) {
  kvt::test::ResetMessageBoxes();
  // The answers are used up in order, one per box. The refused calls below show no box, so two
  // answers are enough.
  kvt::test::ScriptMessageBoxAnswers({IDYES, IDNO});
  EXPECT_EQ(uiMsgWindow(nullptr, 265, nullptr, MB_YESNO, UI_MSG_NO_STRING, u"Keep it?"), IDYES);
  EXPECT_EQ(uiMsgWindow(nullptr, UI_MSG_NO_STRING, u"Own caption", MB_YESNO, 460, nullptr), IDNO);
  // -1 is no button id, so a caller can tell a missing caption or text from an answer.
  EXPECT_EQ(uiMsgWindow(nullptr, 65000, nullptr, MB_OK, UI_MSG_NO_STRING, u"x"), -1);  // no caption string
  EXPECT_EQ(uiMsgWindow(nullptr, 265, nullptr, MB_OK, UI_MSG_NO_STRING, nullptr), -1);
  EXPECT_EQ(uiMsgWindow(nullptr, 265, nullptr, MB_OK, 65000, nullptr), -1);
  const auto boxes = kvt::test::ShownMessageBoxes();
  // Five calls were made but only two boxes were shown: the others fail before anything appears.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"Printer Settings");
  EXPECT_EQ(boxes[0].text, u"Keep it?");
  EXPECT_EQ(boxes[1].caption, u"Own caption");
  EXPECT_EQ(boxes[1].text, u"mm");
}

// Values are whole numbers with an implied point: 2970 with one decimal is 297.0, and -125 with
// two is -1.25. In the last row the text without its unit has 15 characters, which fills the 16
// exactly with the terminator.
TEST_F(UiMessageTest, LengthRangesInTheSheetsUnit) {
  struct Case {
    LONG low, high, decimals;
    SHORT unit;
    int outChars;
    const char16_t* text;
  } cases[] = {
      {50, 2970, 1, 0, 64, u" (5.0 - 297.0 mm)"},
      {-125, 1169, 2, 1, 64, u" (-1.25 - 11.69 in)"},
      {-5, 30, 0, 0, 64, u" (-5 - 30 mm)"},
      {50, 2970, 1, 0, 16, u" (5.0 - 297.0 )"},  // the unit does not fit and is left out
  };
  for (const Case& c : cases) {
    WCHAR out[64] = {};
    ASSERT_TRUE(uiCom_MakeMmInchRangeString(resource_get_hInstance(), c.low, c.high, c.decimals, c.unit, out,
                                            c.outChars));
    EXPECT_EQ(std::u16string(out), c.text);
  }
  WCHAR out[4] = {};
  EXPECT_FALSE(uiCom_MakeMmInchRangeString(resource_get_hInstance(), 1, 2, 0, 0, nullptr, 4));
  // A buffer too small even for the numbers still succeeds with a cut text, which must end inside
  // the four characters.
  EXPECT_TRUE(uiCom_MakeMmInchRangeString(resource_get_hInstance(), 1000, 2000, 0, 0, out, 4));
  EXPECT_LT(std::u16string(out).size(), 4u);
}

TEST_F(UiMessageTest, AnsiConversionsOfThePages) {
  LPSTR ansi = nullptr;
  DWORD bytes = 0;
  ASSERT_TRUE(uiComWideCharToMultiByte(u"Caf\u00e9", &ansi, &bytes));
  // The two counts differ: the byte count leaves out the terminator, 4 for this word, while the
  // character count below includes it and is 5.
  EXPECT_EQ(bytes, 4u);
  EXPECT_EQ(static_cast<BYTE>(ansi[3]), 0xE9);
  LPWSTR wide = nullptr;
  DWORD chars = 0;
  ASSERT_TRUE(uiComMultiByteToWideChar(ansi, &wide, &chars));
  EXPECT_EQ(chars, 5u);
  EXPECT_EQ(std::u16string(wide), u"Caf\u00e9");
  // Both conversions allocate their result, and the caller frees it.
  GlobalFree(ansi);
  GlobalFree(wide);
}

}  // namespace
}  // namespace ui_test

// Texts fitted to byte columns of the ANSI code page: ellipses and padding at character
// boundaries, cuts that never split a double-byte character, and multi-line layouts.
#include <gtest/gtest.h>

#include "fax/helpers/fax_text_fit.h"
#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"

#include <string>

namespace {

class FaxTextFitTest : public kvt::test::SandboxTest {
 protected:
  static std::u16string Fit(const std::u16string& text, int w, BOOL pad) {
    WCHAR out[128] = {};
    uiAdrMakeString(text.c_str(), out, 128, w, pad);
    return out;
  }
};

TEST_F(FaxTextFitTest, ColumnsEndInDotsAtWholeCharacters) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  struct Row {
    const char16_t* text;
    int w;
    BOOL pad;
    const char16_t* expected;
  };
  const Row rows[] = {
      {u"ABCDEFGHIJKLMNOPQRSTUVWXY", 20, FALSE, u"ABCDEFGHIJKLMNOPQ..."},
      {u"ABC", 6, TRUE, u"ABC   "},
      {u"ab\rcd", 5, TRUE, u"ab   "},  // the text ends at its first carriage return
      // 38 single bytes and one double-byte character: exactly 40 bytes stay as they are.
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL\u3042", 40, TRUE, u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL\u3042"},
      // The byte six from the start is the trail byte 0x81 of the third katakana: a value that is
      // also a lead byte. Counting from the start keeps three whole characters and three dots.
      {u"a\u30E1\u30E1\u30E1\u30E1\u30E1", 10, FALSE, u"a\u30E1\u30E1\u30E1..."},
      // A double-byte character that starts four bytes before the end stays, with two dots.
      {u"\u30E1\u30E1\u30E1\u30E1\u30E1\u30E1", 10, FALSE, u"\u30E1\u30E1\u30E1\u30E1.."},
      {u"abcdef", 3, FALSE, u"..."},
      {u"abcdef", 2, FALSE, u".."},
      {u"abcdef", 0, TRUE, u""},
      {u"\u3042\u3044", 1, FALSE, u"."},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Fit(row.text, row.w, row.pad), row.expected) << row.w;
  }
}

TEST_F(FaxTextFitTest, MaxCheckCutsAtCharacterBoundaries) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  WCHAR out[16] = {u'x', 0};
  EXPECT_TRUE(uiStringMaxCheck(u"\u3042\u3042a", 5, out, 16));
  EXPECT_EQ(std::u16string(out), u"x") << "a fitting text leaves out alone";
  EXPECT_FALSE(uiStringMaxCheck(u"\u3042\u3042a", 3, out, 16));
  EXPECT_EQ(std::u16string(out), u"\u3042");
  EXPECT_FALSE(uiStringMaxCheck(u"abc", 0, out, 16));
  EXPECT_EQ(std::u16string(out), u"");
}

TEST_F(FaxTextFitTest, MultiLineLayoutWrapsByBytesAndCountsLines) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  const std::string forty(40, 'a');
  std::string laid;
  EXPECT_TRUE(uiEditLimitLayout(forty + "\r\n" + forty, 40, 2, &laid));
  EXPECT_EQ(laid, forty + "\r\n" + forty);
  EXPECT_FALSE(uiEditLimitLayout(forty + "\r\n" + forty + "\r\nb", 40, 2, &laid)) << "a third line";
  EXPECT_TRUE(uiEditLimitLayout(forty + forty, 40, 2, &laid));
  EXPECT_EQ(laid, forty + "\r\n" + forty) << "a full line wraps";
  EXPECT_FALSE(uiEditLimitLayout(forty + forty + "b", 40, 2, &laid));
  // A double-byte character never straddles the column end.
  const std::string dbcs = std::string(39, 'a') + "\x82\xA0" + "b";
  EXPECT_TRUE(uiEditLimitLayout(dbcs, 40, 2, &laid));
  EXPECT_EQ(laid, std::string(39, 'a') + "\r\n\x82\xA0" "b");
  EXPECT_TRUE(uiEditLimitLayout("", 40, 2, &laid));
  EXPECT_EQ(laid, "");
  EXPECT_FALSE(uiEditLimitLayout(std::string(2 * 2 * 42 - 2, '\n'), 40, 2, &laid)) << "longer than the budget";
}

}  // namespace

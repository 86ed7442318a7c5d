/*
 * Checks the Windows-style wide and ANSI string calls against fixed results: formatting,
 * comparison, bounded copying and number parsing. Most tests walk a table of inputs and expected
 * values. The wide formatting table goes through one variadic helper, which also checks the
 * returned length. The ANSI test sets code page 1252 first, since its expected bytes depend on it.
 */
#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "platform/win/wstring.h"

#include <string>

namespace {

std::u16string FormatW(const WCHAR* fmt, ...) {
  WCHAR out[1100];
  va_list args;
  va_start(args, fmt);
  // The buffer holds the longest result, 1023 characters, and its terminator; the count returned
  // must leave the terminator out.
  const int n = wvsprintfW(out, fmt, args);
  va_end(args);
  EXPECT_EQ(static_cast<size_t>(n), std::u16string(out).size());
  return out;
}

TEST(WsprintfW, ConversionsWidthsAndPadding) {
  const DWORD big = 0xFFFFFFFFu;
  struct Case {
    std::u16string got;
    std::u16string want;
  } cases[] = {
      {FormatW(u"%d|%i", -5, 7), u"-5|7"},
      {FormatW(u"[%5d][%-5d][%05d]", 42, 42, -42), u"[   42][42   ][-0042]"},
      {FormatW(u"%u %lu %ld", big, big, -1), u"4294967295 4294967295 -1"},
      {FormatW(u"%x %X %08X %#x", 255u, 255u, 255u, 255u), u"ff FF 000000FF 0xff"},
      {FormatW(u"%.3d", 7), u"007"},
      {FormatW(u"%s|%ls|%S|%hs", u"wide", u"long", "ansi", "short"), u"wide|long|ansi|short"},
      {FormatW(u"[%6s][%-6s][%.2s]", u"abc", u"abc", u"abcdef"), u"[   abc][abc   ][ab]"},
      {FormatW(u"%c%C%lc", u'\u65E5', 'a', u'b'), u"\u65E5ab"},
      {FormatW(u"%s", static_cast<const WCHAR*>(nullptr)), u"(null)"},
      {FormatW(u"100%% %q"), u"100% q"},
      {FormatW(u"%d", static_cast<int32_t>(0x80000000u)), u"-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(WsprintfW, OutputStopsAt1023Characters) {
  // "ab" and 2000 x would make 2002 characters; the cut at 1023 puts the terminator at index 1023.
  const std::u16string longText(2000, u'x');
  WCHAR out[1100];
  EXPECT_EQ(wsprintfW(out, u"ab%s", longText.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
}

TEST(WsprintfA, WideArgumentsGoThroughTheAnsiCodePage) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(1252));
  char out[64];
  // Each wide character becomes one byte in 1252, so the count is 5 letters, 4 spaces and the 6
  // characters of [0007].
  EXPECT_EQ(wsprintfA(out, "%s %S %ls %c%C [%04u]", "a", u"\u00FC", u"b", 'z', u'\u00E9', 7u), 15);
  EXPECT_STREQ(out, "a \xFC b z\xE9 [0007]");
}

// Case only breaks ties: a sorts before B although its code is larger, and a comes before A in
// lstrcmpW alone.
TEST(WideStrings, CompareLikeWindows) {
  struct Case {
    const WCHAR* a;
    const WCHAR* b;
    int cmp;   // lstrcmpW
    int cmpi;  // lstrcmpiW and _wcsicmp
  } cases[] = {
      {u"abc", u"abc", 0, 0},     {u"a", u"B", -1, -1},      {u"a", u"A", -1, 0},
      {u"B", u"a", 1, 1},         {u"ab", u"abc", -1, -1},   {u"\u00E9", u"\u00C9", -1, 0},
      {u"Stamp", u"STAMP", -1, 0}, {u"", u"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lstrcmpW(c.a, c.b), c.cmp);
    EXPECT_EQ(lstrcmpiW(c.a, c.b), c.cmpi);
    EXPECT_EQ(_wcsicmp(c.a, c.b), c.cmpi);
  }
  EXPECT_EQ(lstrcmpiA("SYSTEM", "system"), 0);
  EXPECT_EQ(lstrcmpA("System", "SYSTEM"), -1);
  EXPECT_LT(wcscmp(u"SYSTEM", u"System"), 0);  // ordinal
  EXPECT_EQ(_wcsnicmp(u"TLvxInfo_12", u"tlvxinfo_", 9), 0);
}

TEST(WideStrings, CopiesKeepTheirBounds) {
  WCHAR buf[8];
  std::fill(std::begin(buf), std::end(buf), u'#');
  // The count of 4 includes the terminator, so buf[4] keeps its marker.
  lstrcpynW(buf, u"abcdefgh", 4);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(buf[4], u'#');

  std::fill(std::begin(buf), std::end(buf), u'#');
  wcsncpy(buf, u"ab", 5);
  EXPECT_EQ(std::u16string(buf, 6), std::u16string(u"ab\0\0\0#", 6));
  wcsncpy(buf, u"abcdef", 3);  // no NUL when the source is longer
  EXPECT_EQ(buf[3], 0);        // the earlier padding is still there

  lstrcpyW(buf, u"ab");
  lstrcatW(buf, u"cd");
  EXPECT_EQ(lstrlenW(buf), 4);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(wcsrchr(buf, u'c') - buf, 2);
  EXPECT_EQ(wcschr(buf, u'x'), nullptr);
}

// Parsing skips blanks, takes a sign and stops at the first non-digit; 2147483648 wraps to the
// smallest int.
TEST(WideStrings, WtoiTakesTheLeadingNumber) {
  struct Case {
    const WCHAR* text;
    int value;
  } cases[] = {{u"42", 42}, {u"  -12x", -12}, {u"+7", 7}, {u"x1", 0}, {u"", 0}, {u"2147483648", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(_wtoi(c.text), c.value);
}

}  // namespace

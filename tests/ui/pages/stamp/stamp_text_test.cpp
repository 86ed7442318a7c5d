// The texts the stamp and version dialogs build: a new stamp's name from its text in the ANSI code
// page, the form file path within its limits, the version number from a format that may only take
// numbers, the font sizes read from resource strings, and the web addresses the shell may open.
#include "framework/button_control.h"
#include "pages/detail_dialogs/version_dialog.h"
#include "pages/stamp/stamp_page.h"
#include "pages/stamp/stamp_record.h"
#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StampText : public kvt::test::SandboxTest {};

std::u16string Repeat(std::u16string_view piece, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST_F(StampText, ANewStampsNameIsItsTextCutAtACharacterBoundaryWithin32Bytes) {
  struct Case {
    UINT codePage;
    std::u16string text;
    std::u16string name;
  };
  const Case cases[] = {
      {1252, u"Draft", u"Draft"},
      {1252, Repeat(u"abcd", 10), Repeat(u"abcd", 8)},
      {1252, u"", u""},
      // 0x8E 0x52: no trail byte with a lead value; 20 characters are 40 bytes, 16 fit.
      {932, Repeat(u"\u5C71", 20), Repeat(u"\u5C71", 16)},
      // 0x83 0x81: the trail byte has a lead-byte value; every whole character still fits.
      {932, Repeat(u"\u30E1", 20), Repeat(u"\u30E1", 16)},
      // One single-byte character first: the 32nd byte is a lead byte, so 31 bytes are kept.
      {932, u"A" + Repeat(u"\u30E1", 20), u"A" + Repeat(u"\u30E1", 15)},
      // Half-width katakana are single bytes.
      {932, Repeat(u"\uFF76", 40), Repeat(u"\uFF76", 32)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(c.codePage));
    EXPECT_EQ(uiStampNameFromText(c.text), c.name) << c.codePage << " " << c.text.size();
  }
}

TEST_F(StampText, TheFormPathIsBuiltWithinItsLimitsOrRefused) {
  const std::u16string folder127 = u"C:\\" + std::u16string(124, u'f');
  struct Case {
    std::u16string folder, name, path;
  };
  const Case cases[] = {
      {u"C:\\Forms", u"INVOICE", u"C:\\Forms\\INVOICE.frm"},
      {u"C:\\Forms\\", u"INVOICE", u"C:\\Forms\\INVOICE.frm"},  // no second backslash
      {u"", u"A", u"\\A.frm"},
      {folder127, u"ABCDEFGH", folder127 + u"\\ABCDEFGH.frm"},
      {folder127 + u"g", u"A", u""},  // a folder over 127 characters is refused, not cut
      {u"C:\\Forms", u"ABCDEFGHI", u""},
      {u"C:\\Forms", u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(uiStampFormPath(c.folder, c.name, u"frm"), c.path) << c.folder.size();
}

TEST_F(StampText, TheVersionFormatTakesOnlyNumbersAndStaysWithinItsBound) {
  const LONG numbers[] = {2, 5, 52, 1, 52};
  struct Case {
    std::u16string format;
    size_t bound;
    std::u16string out;
  };
  const Case cases[] = {
      {u"Version %d.%d.%d.%d (data %d)", 127, u"Version 2.5.52.1 (data 52)"},
      {u"%ld-%i-%u 100%%", 127, u"2-5-52 100%"},
      {u"%s", 127, u""},                    // a text conversion would read a number as an address
      {u"%n", 127, u""},
      {u"%d %d %d %d %d %d", 127, u""},     // more conversions than numbers
      {u"%08x", 127, u""},
      {u"trailing %", 127, u""},
      {u"Version %d.%d.%d.%d (data %d)", 10, u""},  // would not fit
  };
  for (const Case& c : cases) EXPECT_EQ(uiVersionFormatNumbers(c.format, numbers, c.bound), c.out);

  EXPECT_EQ(uiVersionDataNumber((2u << 24) | (5u << 16) | 52u), 52);
  EXPECT_EQ(uiVersionDataNumber((3u << 24) | (1u << 16) | 7u), 50397191);
}

TEST_F(StampText, FontSizesAreDecimalPointsWithinBoundsOrTheDefault) {
  struct Case {
    std::u16string text;
    LONG height;
  };
  const Case cases[] = {{u"24", -32}, {u"9", -12}, {u"", -24}, {u"abc", -24}, {u"-5", -24}, {u"0", -24},
                        {u"99999999999", -24}, {u"1000", -24}};
  for (const Case& c : cases) EXPECT_EQ(uiVersionFontHeight(c.text, 18, 96), c.height);
}

TEST_F(StampText, OnlyPlainWebAddressesGoToTheShell) {
  struct Case {
    std::u16string address;
    bool web;
  };
  const Case cases[] = {
      {u"https://www.ormix.example/mfc4500", true}, {u"HTTP://ormix.example", true},
      {u"http://", false},                         {u"mfc4500.hlp", false},
      {u"file:///C:/Windows/calc.exe", false},     {u"javascript://alert(1)", false},
      {u"C:\\Windows\\notepad.exe", false},        {u"http://a.example/ \"-x\"", false},
      {u"httpx://a.example", false},               {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(uiButtonIsWebAddress(c.address) != FALSE, c.web) << c.address.size();
}

}  // namespace

// Job scripts in UTF-8: text, document names and string settings become UTF-16 (characters beyond the
// BMP as surrogate pairs); malformed UTF-8 is refused with the line. The printer and code page
// statements, and resident fonts chosen by name.
#include <gtest/gtest.h>

#include "job_player.h"
#include "job_script.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

using print::JobScript;
using print::ParseJobScript;

TEST(JobScriptUtf8, TextIsDecodedToUtf16) {
  // The yen case is split into two literals because a hex escape swallows every hex digit after
  // it: "\xA5100" would be read as one character. The four-byte case is U+1F600: less 0x10000 it
  // is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. U+FFFF
  // is the last code that still fits one unit.
  const struct {
    const char* text;
    std::u16string expected;
  } cases[] = {
      {"plain", u"plain"},
      {"\xC2\xA5" "100", u"\x00A5" u"100"},                         // two bytes
      {"\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1", u"\x65E5\x672C\xFF71"},  // three bytes
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},                         // four bytes: a surrogate pair
      {"\xEF\xBF\xBF", u"\xFFFF"},
  };
  for (const auto& c : cases) {
    JobScript job;
    std::string error;
    // The same bytes go in as document name and as text, so both statements are held to the same
    // decoding.
    ASSERT_TRUE(ParseJobScript(std::string("document \"") + c.text + "\"\npage\ntext 1 2 \"" + c.text + "\"\n", &job,
                               &error))
        << c.text << ": " << error;
    EXPECT_EQ(job.documentName, c.expected) << c.text;
    EXPECT_EQ(job.pages[0][0].text, c.expected) << c.text;
  }
}

TEST(JobScriptUtf8, MalformedUtf8IsRefusedWithItsLine) {
  // The overlong forms C0 AF and E0 80 AF both carry the value 0x2F, a slash. ED A0 80 would give
  // U+D800, and F4 90 80 80 would give U+110000, one past the last code point.
  const char* malformed[] = {
      "\x80",                  // a continuation byte alone
      "\xE3\x81",              // cut short
      "\xE3\x41\x81",          // a lead byte without its continuation
      "\xC0\xAF",              // overlong slash
      "\xE0\x80\xAF",          // overlong, three bytes
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
      "\xF8\x88\x80\x80\x80",  // five bytes
  };
  for (const char* bytes : malformed) {
    JobScript job;
    std::string error;
    EXPECT_FALSE(ParseJobScript(std::string("page\ntext 1 2 \"") + bytes + "\"\n", &job, &error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The bad bytes stand on the script's second line.
    EXPECT_EQ(error.rfind("line 2: the text \"", 0), 0u) << error;
    // The value after 0x is left out, as it differs from case to case.
    EXPECT_NE(error.find("\" is not UTF-8 (byte 0x"), std::string::npos) << error;
  }
}

TEST(JobScriptUtf8, PrinterCodePageAndResidentFontStatements) {
  JobScript job;
  std::string error;
  ASSERT_TRUE(ParseJobScript("printer \"Ormix P-J3000\" \"PJ3000.DDD\"\ncodepage 932\npage\n"
                             "font \"Ormix Gothic\" 60 device bold\ntext 1 2 \"x\"\n",
                             &job, &error))
      << error;
  EXPECT_EQ(job.printerName, u"Ormix P-J3000");
  EXPECT_EQ(job.dataFile, u"PJ3000.DDD");
  EXPECT_EQ(job.codePage, 932u);
  // The font statement writes no entry of its own: the text is entry 0 of the page and carries the
  // font in force.
  const print::FontChoice& font = job.pages[0][0].font;
  EXPECT_TRUE(font.device && font.bold && !font.italic);
  EXPECT_EQ(print::PrinterOptionsOf(job).dataFile, u"PJ3000.DDD");

  const struct {
    const char* script;
    const char* error;
  } refused[] = {
      {"printer \"P\" \"..\\\\x.DDD\"\npage\n", "line 1: printer needs a \"name\" and the plain file name of its \"model\""},
      {"printer \"P\" \"dir/x.DDD\"\npage\n", "line 1: printer needs a \"name\" and the plain file name of its \"model\""},
      {"printer \"P\"\npage\n", "line 1: printer needs a \"name\" and the plain file name of its \"model\""},
      {"codepage 936\npage\n", "line 1: codepage is 1252 or 932"},
      {"codepage \"932\"\npage\n", "line 1: codepage is 1252 or 932"},
      {"page\ncodepage 932\n", "line 2: codepage comes before the first page"},
      {"variant scanner\npage\n", "line 1: variant is printer or fax"},
      {"page\nvariant fax\n", "line 2: variant comes before the first page"},
      {"font \"Ormix Gothic\" 60 device device\npage\n",
       "line 1: font style 'device' is not bold, italic or device, or is repeated"},
  };
  // The one job object is reused for all refused scripts; only the result and the whole message
  // are compared, not what parsing left in it.
  for (const auto& r : refused) {
    EXPECT_FALSE(ParseJobScript(r.script, &job, &error)) << r.script;
    EXPECT_EQ(error, r.error);
  }
}

using ResidentFontByNameTest = SandboxTest;

TEST_F(ResidentFontByNameTest, AFaceThePrinterDoesNotOfferFailsTheJob) {
  JobScript job;
  std::string error;
  // Parsing accepts a resident face by name alone. Whether the printer offers it shows only when
  // the job is played, so the failure is expected from PlayJob and names the page.
  ASSERT_TRUE(ParseJobScript("printer \"Ormix P-J3000\" \"PJ3000.DDD\"\npage\nfont \"Ormix Mincho\" 60 device\n"
                             "text 1 2 \"x\"\n",
                             &job, &error));
  const print::PlayResult played = print::PlayJob(job);
  EXPECT_FALSE(played.ok);
  EXPECT_EQ(played.error, "page 1: a drawing call failed");
}

}  // namespace
}  // namespace kvt::test

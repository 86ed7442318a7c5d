// kvtui's set-up and dump of the stores a sheet keeps beside its devmode: the non-device data in a
// document-property file or the printer data, with the fax destinations and hidden-mark settings
// kept with them, the printer's own destination list, and the printer's default devmode; set-up
// lines that do not fit the devmode they are given are refused with the reason; the fax recipient
// library answering call by call.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kvtui_sheet_fixture.h"

namespace kvt::test {
namespace {

// The part of a dump from its heading line to the next heading (a line that starts without a blank).
std::string Section(const std::string& out, const std::string& heading) {
  const size_t start = out.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  size_t end = start + heading.size() + 2;
  while (end < out.size() && out[end] == ' ') end = out.find('\n', end) + 1;
  return out.substr(start + 1, end - start - 1);
}

const char kFileHeading[] = "non-device data (the document-property file of item 0x0176)";
const char kPrinterHeading[] = "non-device data (printer data \"N_Dev\")";

// An application's sheet loads the document-property file its devmode names before the printer data,
// and its OK saves what it shows back there; the printing defaults load and save the printer data;
// the send sheet's long devmode carries them whole.
TEST_F(KvtuiSheet, TheSheetsLoadTheStoredNonDeviceDataAndTheDumpShowsWhatTheySaved) {
  const std::string printerStore =
      "nondev printer 0x071C \"Ann Printer\"\nnondev-destination printer \"0299990000\" \"Nobody\" \"\"\n";
  const std::string stores = printerStore +
      "nondev file 0x071C \"Ann File\"\nnondev file 0x070B 1\nnondev-destination file \"0311112222\" \"Ann Lee\" \"Lee\"\n"
      "nondev-settings file \"0100000041\"\nfax-send-list \"0355\" \"Cy\" \"\"\n";
  const ToolRun app = Play(kPrinter + "--variant fax --dump-settings", stores + "open 4000\nshow\nok\n", "app");
  ASSERT_EQ(app.exitCode, 0) << app.err;
  EXPECT_TRUE(Has(app.out, "4013 ComboBox \"Fine\" selection 1")) << app.out;
  EXPECT_TRUE(Has(app.out, "4002 ListBox \"\" selection -1 [\"0311112222     Ann Lee    Lee")) << app.out;
  const std::string saved = Section(app.out, kFileHeading);
  EXPECT_TRUE(Has(saved, "0x071C Sender name (SndSenderName) = \"Ann File\"")) << app.out;
  EXPECT_TRUE(Has(saved, "0x070B Fax quality (BasQuality) = 1 \"Fine\"")) << saved;
  EXPECT_TRUE(Has(app.out, "fax destinations kept with them\n  \"0311112222\" \"Ann Lee\" \"Lee\"\n")) << app.out;
  EXPECT_TRUE(Has(app.out, "hidden-mark settings (\"ZPKInfo\"): 5 bytes 0100000041")) << app.out;
  EXPECT_TRUE(Has(app.out, "(\"FaxSendList\")\n  \"0355\" \"Cy\"\n")) << app.out;
  EXPECT_TRUE(Has(app.out, "0x01B7 (DocPropType) = 1")) << app.out;

  const ToolRun defaults = Play(kPrinter + "--variant fax --mode defaults --rights admin --dump-settings",
                                printerStore + "open 4000\nshow\nok\n", "defaults");
  ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
  EXPECT_TRUE(Has(defaults.out, "4013 ComboBox \"Standard\" selection 0")) << defaults.out;
  EXPECT_TRUE(Has(Section(defaults.out, kPrinterHeading), "0x071C Sender name (SndSenderName) = \"Ann Printer\"")) << defaults.out;
  EXPECT_TRUE(Has(defaults.out, "fax destinations kept with them\n  \"0299990000\" \"Nobody\"\n")) << defaults.out;
  EXPECT_TRUE(Has(defaults.out, "hidden-mark settings (\"ZPKInfo\"): none")) << defaults.out;

  const ToolRun send = Play(kPrinter + "--variant fax --mode send --dump-settings",
                            "nondev printer 0x071C \"Ann Printer\"\nopen 4000\ntype 4018 \"0311\"\nclick 4003\nok\n", "send");
  ASSERT_EQ(send.exitCode, 0) << send.err;
  EXPECT_TRUE(Has(Section(send.out, "devmode"), "0x071C Sender name (SndSenderName) = \"Ann Printer\"")) << send.out;
  EXPECT_TRUE(Has(send.out, "fax destinations\n  \"0311\" \"\"\n")) << send.out;

  // Without OK nothing was saved, and nothing is printed as if it had been.
  const ToolRun cancelled = Play(kPrinter + "--dump-settings", "open 520\ncancel\n", "cancelled");
  ASSERT_EQ(cancelled.exitCode, 0) << cancelled.err;
  EXPECT_FALSE(Has(cancelled.out, "non-device data")) << cancelled.out;
}

// The printers folder's sheets start from the printer's default devmode: devmode lines set it there.
TEST_F(KvtuiSheet, DevmodeLinesSetThePrintersDefaultForThePrintersFoldersSheets) {
  const ToolRun run = Play(kPrinter + "--mode defaults --rights admin --dump-settings", "devmode 0x0007 2\nopen 520\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "3837 Button \"&Landscape\" checked")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x0007 Orientation (dmOrientation) = 2")) << run.out;
}

// A line the devmode it writes cannot hold, or a value its item cannot take, is refused with the
// reason rather than written past the devmode or lost.
TEST_F(KvtuiSheet, SetUpLinesThatDoNotFitTheirStoreAreRefusedWithTheReason) {
  std::ofstream(root() + "/short.dm", std::ios::binary) << std::string(1540, '\0');
  struct Case {
    const char* name;
    std::string options;
    const char* line;
    const char* why;
  } cases[] = {
      {"beyond", kPrinter + "--variant fax --mode send --devmode " + root() + "/short.dm", "devmode 0x071C \"Ann\"",
       "play.ui:1: item 0x071C lies at bytes 2964-3045 of the devmode, beyond the 1540 bytes of the devmode given"},
      {"loaded", kPrinter, "devmode 0x071C \"Ann\"", "item 0x071C is non-device data, which the sheet loads from its stores"},
      {"device", kPrinter, "nondev printer 0x0127 2", "item 0x0127 is no non-device item"},
      {"hex", kPrinter, "nondev-settings file \"01F\"", "the settings are pairs of hexadecimal digits"},
      {"wide", kPrinter, "devmode 0x0127 70000", "item 0x0127 refuses 70000"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Play(c.options, std::string(c.line) + "\nopen 520\nok\n");
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.out;
    EXPECT_TRUE(Has(run.err, c.why)) << c.name << ": " << run.err;
  }
  const ToolRun place = Play(kPrinter, "nondev desk 0x071C \"Ann\"\nopen 520\nok\n");
  EXPECT_EQ(place.exitCode, 2);
  EXPECT_TRUE(Has(place.err, "line 1: \"nondev\" is missing or has a bad argument")) << place.err;
}

// The recipient library answers each call of the send page's List button with its own line, in order:
// a list it picks, a cancel that keeps it, a book it cannot read (told in a message box); a call no
// line answers hands the list back as it was given.
TEST_F(KvtuiSheet, TheRecipientLibraryAnswersEachCallWithItsOwnLine) {
  const ToolRun run = Play(kPrinter + "--variant fax",
                           "faxrecip 0 \"0311\" \"Ann\" \"Lee\" \"0622\" \"Bo\" \"\"\nfaxrecip -1\nfaxrecip 1\nopen 4000\n"
                           "type 4008 \"C:\\\\book.qvt\"\nclick 4005\nshow\nclick 4005\nanswer ok\nclick 4005\nshow\n"
                           "click 4005\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string picked = "4002 ListBox \"\" selection -1 [\"0311           Ann        Lee          \", \"0622";
  const size_t first = run.out.find(picked);
  ASSERT_NE(first, std::string::npos) << run.out;
  const size_t second = run.out.find(picked, first + 1);
  EXPECT_NE(second, std::string::npos) << run.out;
  EXPECT_LT(run.out.find("message box \"Printer Settings\": \"The recipient list cannot be opened.\""), second) << run.out;
  EXPECT_NE(run.out.find(picked, second + 1), std::string::npos) << run.out;

  const ToolRun bad = Play(kPrinter + "--variant fax", "faxrecip 0 \"0311\" \"Ann\"\nopen 4000\nok\n", "bad");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(Has(bad.err, "bad.ui:1: a recipient is three texts: number, name and company")) << bad.err;
}

}  // namespace
}  // namespace kvt::test

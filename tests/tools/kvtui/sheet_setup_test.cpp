// kvtui's set-up and dump of the stores a sheet keeps beside its devmode: the non-device data in a
// document-property file or the printer data, with the fax destinations and hidden-mark settings
// kept with them, the printer's own destination list, and the printer's default devmode; set-up
// lines that do not fit the devmode they are given are refused with the reason; the fax recipient
// library answering call by call; the font substitution table, the favourites' order, CR LF in texts,
// negative numbers for signed items, and the sample model changed by the script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kvtui_sheet_fixture.h"

namespace kvt::test {
namespace {

// A set-up line played before a sheet opens, with the options of the run, and why it is refused.
struct RefusedLine {
  const char* name;
  std::string options;
  const char* line;
  const char* why;
};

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
  const RefusedLine cases[] = {
      {"beyond", kPrinter + "--variant fax --mode send --devmode " + root() + "/short.dm", "devmode 0x071C \"Ann\"",
       "beyond.ui:1: item 0x071C lies at bytes 2964-3045 of the devmode, beyond the 1540 bytes of the devmode given"},
      {"loaded", kPrinter, "devmode 0x071C \"Ann\"", "item 0x071C is non-device data, which the sheet loads from its stores"},
      {"device", kPrinter, "nondev printer 0x0127 2", "item 0x0127 is no non-device item"},
      {"hex", kPrinter, "nondev-settings file \"01F\"", "the settings are pairs of hexadecimal digits"},
      {"wide", kPrinter, "devmode 0x0127 70000", "item 0x0127 refuses 70000"},
  };
  for (const RefusedLine& c : cases) ExpectFailure(c.name, c.options, std::string(c.line) + "\nopen 520\nok\n", c.why);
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

  ExpectFailure("bad", kPrinter + "--variant fax", "faxrecip 0 \"0311\" \"Ann\"\nopen 4000\nok\n",
                "bad.ui:1: a recipient is three texts: number, name and company");
}

// Any other result of the library leaves no list the page can vouch for: list and box are emptied,
// and the send sheet's OK asks for a recipient.
TEST_F(KvtuiSheet, AnyOtherResultOfTheRecipientLibraryEmptiesTheList) {
  const std::string picked = "4002 ListBox \"\" selection -1 [\"0311           Ann        Lee          \", \"0622";
  const ToolRun other = Play(kPrinter + "--variant fax --mode send",
                             "faxrecip 0 \"0311\" \"Ann\" \"Lee\" \"0622\" \"Bo\" \"\"\nfaxrecip 7\nopen 4000\n"
                             "type 4008 \"C:\\\\book.qvt\"\nclick 4005\nshow\nclick 4005\nshow\nanswer ok\nok\ncancel\n",
                             "other");
  ASSERT_EQ(other.exitCode, 0) << other.err;
  const size_t kept = other.out.find(picked);
  ASSERT_NE(kept, std::string::npos) << other.out;
  const std::string after = other.out.substr(other.out.find("4002 ListBox", kept + 1));
  EXPECT_EQ(after.rfind("4002 ListBox \"\" selection -1 []\n", 0), 0u) << other.out;
  EXPECT_FALSE(Has(after, "0311")) << other.out;
  EXPECT_TRUE(Has(other.out, "\"Add at least one recipient.\"")) << other.out;
}

// A library that hands back the records it was given keeps each recipient's communication mode
// (ECM travels to it as the library's 2 and comes back as 1); its count 0 empties the list.
TEST_F(KvtuiSheet, TheRecipientLibraryHandsBackWhatItWasGivenWithItsCount) {
  const ToolRun run = Play(kPrinter + "--variant fax",
                           "faxrecip 0 given\nfaxrecip 0 given 0\nopen 4000\ntype 4008 \"C:\\\\book.qvt\"\n"
                           "type 4018 \"0311112222\"\nchild 4022\n  select 4401 1\n  ok\nend\nclick 4003\n"
                           "click 4005\nselect 4002 0\nshow\nclick 4005\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const size_t back = run.out.find("  4002 ListBox \"\" focused selection 0 [\"0311112222 ");
  ASSERT_NE(back, std::string::npos) << run.out;
  EXPECT_TRUE(Has(run.out.substr(back), "  4007 Static \"Fine\\r Line 2\"\n")) << run.out;
  EXPECT_TRUE(Has(run.out.substr(back + 1), "  4002 ListBox \"\" selection -1 []\n")) << run.out;
  ExpectFailure("count", kPrinter + "--variant fax", "faxrecip 0 given 1 2\nopen 4000\nok\n",
                "count.ui:1: \"given\" takes at most a count of records, 0 or more");
}

// A phone book of the user's made by the phone-book library: the send page's search finds its
// individuals; an individual of fewer than three texts is refused with the reason.
TEST_F(KvtuiSheet, APhoneBookLineMakesABookTheSearchReads) {
  const ToolRun run = Play(kPrinter + "--variant fax",
                           "phone-book \"C:\\\\office.tel\" \"Abe Aki\" \"abe\" \"0622223333\"\nopen 4000\n"
                           "type 4008 \"C:\\\\office.tel\"\nchild 4042\n  select 4509 0\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "  4510 ListBox \"\" selection -1 [\"Abe Aki\t0622223333")) << run.out;
  ExpectFailure("short", kPrinter + "--variant fax", "phone-book \"C:\\\\a.tel\" \"Abe\" \"abe\"\nopen 4000\nok\n",
                "short.ui:1: an individual is three texts: name, reading and fax number");
}

// The TrueType substitution table an administrator left: its pairs reach the device sheet's font
// dialog, and what the dialog stores is read back.
TEST_F(KvtuiSheet, TheFontSubstitutionTableIsPresetAndReadBack) {
  const ToolRun run = Play(kPrinter + "--mode device --rights admin --dump-settings",
                           "fonts \"DejaVu Serif\" \"Liberation Sans\"\nfont-substitution \"DejaVu Serif\" \"Ormix Serif\"\n"
                           "font-substitution \"Arial\" \"\"\nopen 501\nchild 1064\n  show\n  select 1223 1\n"
                           "  select 1268 \"Ormix Sans\"\n  ok\nend\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1223 ListBox \"\" selection 0 [\"DejaVu Serif\tOrmix Serif\", \"Liberation Sans\t(none)\"]")) << run.out;
  const std::string table = Section(run.out, "TrueType substitution table (\"FontSubTable\")");
  EXPECT_TRUE(Has(table, "  \"Helvetica\" -> \"Ormix Sans\"\n")) << table;
  EXPECT_FALSE(Has(table, "\"Arial\" ->")) << table;
  EXPECT_TRUE(Has(table, "  \"DejaVu Serif\" -> \"Ormix Serif\"\n  \"Liberation Sans\" -> \"Ormix Sans\"\n")) << table;
}

// The favourites list in the order "UserIndex" holds; indexes no favourite has, and repeats, are left
// out as the sheet leaves them out.
TEST_F(KvtuiSheet, FavouritesListInTheOrderTheUserLeftThem) {
  const std::string favourites = "favourite \"Trip\" \"For the road\"\nfavourite \"Two up\" \"\" 0x0127=2\n";
  const ToolRun run = Play(kPrinter, favourites + "favourite-order 3 5 1 2 4 6\nopen 520\nshow\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1013 ComboBox \"Eco printing\" selection 0 [\"Eco printing\", \"Trip\", \"Default\", \"Last settings\", "
                           "\"Stapled handout\", \"Two up\"]"))
      << run.out;
  const ToolRun odd = Play(kPrinter, favourites + "favourite-order 6 6 99 1\nopen 520\nshow\ncancel\n", "odd");
  ASSERT_EQ(odd.exitCode, 0) << odd.err;
  EXPECT_TRUE(Has(odd.out, "1013 ComboBox \"Two up\" selection 0 [\"Two up\", \"Default\"]")) << odd.out;
}

// Quoted texts carry CR LF as \r\n, shown back as a script writes them; a signed item takes a
// negative number, and the dump shows it signed.
TEST_F(KvtuiSheet, TextsTakeCrLfAndSignedItemsTakeNegativeNumbers) {
  const ToolRun run = Play(kPrinter + "--dump-settings",
                           "devmode 0x0112 -60\ndevmode 0x0113 0xFFC4\nfavourite \"Trip\" \"One\\r\\nTwo\"\nopen 520\n"
                           "child 1356\n  show\n  cancel\nend\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1702 Edit \"One\\r Two\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x0112 Lightness (ClrLightEdit1) = -60\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "(ClrLightEdit2) = -60\n")) << run.out;
}

// Model lines change the session's sample model before its printer is installed: a capability word
// in the line, a changed rule and a tray from a file beside the script; a line that does not build
// says why.
TEST_F(KvtuiSheet, ModelLinesChangeTheSampleModelBeforeThePrinterIsInstalled) {
  std::ofstream(root() + "/rule.yaml") << "conflicts:\n  - id: 2\n    rule: {op: 2, id: 0x0010, value: {type: i16, value: 1}}\n"
                                          "    action: 3\n    message: Ask first.\n"
                                          "    conditions: [{op: 1, id: 0x1001, value: {type: flag, value: true}, join: 3}]\n"
                                          "    solutions: [{op: 1, id: 0x0010, value: {type: i16, value: 1}}]\n";
  const ToolRun device = Play(kPrinter + "--mode device --rights admin",
                              "model \"{printer_info: {capabilities_0: 0x0A07000C}}\"\nopen 3580\nshow\ncancel\n", "device");
  ASSERT_EQ(device.exitCode, 0) << device.err;
  EXPECT_TRUE(Has(device.out, "3581 Button \"Accounting deta&ils...\"")) << device.out;
  const ToolRun plain = Play(kPrinter + "--mode device --rights admin", "open 3580\nshow\ncancel\n", "plain");
  EXPECT_FALSE(Has(plain.out, "3581 Button")) << plain.out;

  const ToolRun rule = Play(kPrinter, "model-file \"rule.yaml\"\nopen 520\nanswer ok\nselect 1012 1\nshow\nok\n", "rule");
  ASSERT_EQ(rule.exitCode, 0) << rule.err;
  EXPECT_TRUE(Has(rule.out, "\"2-sided printing cannot be set to Long edge with the following settings:  Duplex unit: Installed")) << rule.out;
  EXPECT_TRUE(Has(rule.out, "1012 ComboBox \"Off\" focused selection 0")) << rule.out;

  const RefusedLine cases[] = {
      {"syntax", kPrinter, "model \"{conflicts: [\"", "syntax.ui:1: the model does not build: yaml-cpp: error"},
      {"scalar", kPrinter, "model \"3\"", "scalar.ui:1: a model overlay is a YAML map"},
      {"missing", kPrinter, "model-file \"none.yaml\"", "none.yaml: cannot be read"},
      {"compiled", kPrinter + "--ddd " + std::string(KVT_BIN_DIR) + "/MFC4500.DDD", "model \"{max_copies: 9}\"",
       "compiled.ui:1: model lines change a sample model's source: they do not go with --ddd"},
      {"record", kPrinter, "model \"{conflicts: [{id: 2, rule: 7}]}\"", "record.ui:1: the model does not build:"},
  };
  for (const RefusedLine& c : cases) ExpectFailure(c.name, c.options, std::string(c.line) + "\nopen 520\nok\n", c.why);
}

}  // namespace
}  // namespace kvt::test

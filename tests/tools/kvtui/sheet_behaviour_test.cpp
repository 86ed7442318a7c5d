// The sheets played as a user plays them, each in the state where a behaviour shows: what the user
// does, what the sheet keeps and what it tells.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kvtui_sheet_fixture.h"
#include "phone/tel_builder.h"

namespace kvt::test {
namespace {

// Enter in the favourites list of the edit dialog is its OK button: the dialog closes and every
// favourite stays, in this sheet and in the next. A delete asks first and takes only the favourite
// selected; a base favourite cannot be deleted.
TEST_F(KvtuiSheet, EnterInEditFavouritesKeepsEveryFavouriteAndADeleteTakesOne) {
  const ToolRun run = Play(kPrinter,
                           "favourite \"Trip\" \"For the road\" 0x0127=2\n"
                           "favourite \"Desk\" \"At the desk\" 0x000C=2\n"
                           "open 520\n"
                           "child 1356\n  select 1707 \"Trip\"\n  key 1707 enter\n  ok\nend\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.err, "play.ui:7: refused: cannot drive control 1092 of dialog 930 (Button): its window has closed"))
      << run.err;

  const std::string kept = "1013 ComboBox \"Desk\" selection 0 [\"Desk\", \"Trip\", \"Default\", \"Last settings\", "
                           "\"Eco printing\", \"Stapled handout\"]";
  const ToolRun enter = Play(kPrinter, "open 520\nchild 1356\n  key 1707 enter\nend\nshow\nok\n");
  ASSERT_EQ(enter.exitCode, 0) << enter.err;
  EXPECT_TRUE(Has(enter.out, kept)) << enter.out;

  const ToolRun later = Play(kPrinter,
                             "open 520\nshow\nchild 1356\n  select 1707 \"Default\"\n  show\n  select 1707 \"Trip\"\n"
                             "  answer cancel\n  click 1708\n  answer ok\n  click 1708\n  ok\nend\nshow\nok\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_TRUE(Has(later.out, kept)) << later.out;
  EXPECT_TRUE(Has(later.out, "1708 Button \"De&lete\" disabled")) << later.out;
  EXPECT_TRUE(Has(later.out, "\"Favourites: do you want to delete the selected entry?\" (information; OK Cancel) -> 2\n")) << later.out;
  EXPECT_TRUE(Has(later.out, "1013 ComboBox \"Desk\" selection 0 [\"Desk\", \"Default\", \"Last settings\", "
                             "\"Eco printing\", \"Stapled handout\"]"))
      << later.out;
}

// Printer-data item 0x1439 (a byte) keeps the fax send page off the application's document sheet,
// which then opens on Paper; the printing defaults always have it.
TEST_F(KvtuiSheet, TheFaxSendPageFollowsItsPrinterDataByte) {
  struct Case {
    const char* mode;
    int hidden;
    const char* firstPage;
  } cases[] = {{"app", 1, "open 4701\n"}, {"app", 0, "open 4000\n"}, {"defaults", 1, "open 4000\n"}};
  for (const Case& c : cases) {
    const ToolRun run = Play(kPrinter + "--variant fax --mode " + c.mode,
                             "printer-data 0x1439 " + std::to_string(c.hidden) + "\n" + c.firstPage + "show\ncancel\n");
    EXPECT_EQ(run.exitCode, 0) << c.mode << " " << c.hidden << ": " << run.err;
  }
}

class KvtuiPhoneBook : public KvtuiSheet {
 protected:
  // A phone book in the sandbox of Yamadas and others, readings in full-width katakana (Shift-JIS):
  // the set-up line that puts it on the send page's address-book item.
  std::string YamadaBook();
};

std::string KvtuiPhoneBook::YamadaBook() {
  phone_test::TelBuilder book;
  struct Person {
    const char* name;
    const char* reading;
    const char* fax;
  } people[] = {{"Yamada Ken", "\x83\x84\x83\x7D\x83\x5F\x83\x50\x83\x93", "0311"},   // ヤマダケン
                {"Yamamoto", "\x83\x84\x83\x7D\x83\x82\x83\x67", "0322"},             // ヤマモト
                {"Yamada Aya", "\x83\x84\x83\x7D\x83\x5F\x83\x41\x83\x84", "0333"}};  // ヤマダアヤ
  uint16_t slot = 0;
  for (const Person& p : people) {
    phone_test::Kojin k;
    k.texts[0] = p.name;
    k.texts[1] = p.reading;
    k.texts[2] = "Ormix";
    k.texts[3] = p.fax;
    book.Individual(slot++, 8, phone_test::KojinBytes(k));
  }
  const std::vector<uint8_t> bytes = book.Build();
  WriteHostFile(root() + "/drive_c/books/office.tel", std::string(bytes.begin(), bytes.end()));
  return "open 4000\ntype 4008 \"C:\\\\books\\\\office.tel\"\n";
}

// In code page 932 the phone-book search takes a half-width katakana keyword and lists what its
// full-width form lists, in the same order; a keyword the classes refuse is told once, and the
// search it was typed for does not run.
TEST_F(KvtuiPhoneBook, ASearchTakesHalfWidthKatakanaAndARefusedKeywordIsToldOnce) {
  const std::string book = YamadaBook();
  auto search = [&](const std::string& codepage, const std::string& keyword, const std::string& name) {
    return Play(kPrinter + "--variant fax --mode send --codepage " + codepage,
                book + "child 4042\n  type 4503 \"" + keyword + "\"\n  click 4501\n  show\n  cancel\nend\ncancel\n", name);
  };
  auto listed = [](const std::string& out) {
    const size_t at = out.find("4510 ListBox");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  const ToolRun half = search("932", "\uFF94\uFF8F\uFF80\uFF9E", "half");  // ﾔﾏﾀﾞ
  const ToolRun full = search("932", "\u30E4\u30DE\u30C0", "full");        // ヤマダ
  ASSERT_EQ(half.exitCode, 0) << half.err << half.out;
  ASSERT_EQ(full.exitCode, 0) << full.err;
  EXPECT_EQ(listed(full.out), "4510 ListBox \"\" selection -1 [\"Yamada Aya\t0333\tOrmix\t\t\", \"Yamada Ken\t0311\tOrmix\t\t\"]")
      << full.out;
  EXPECT_EQ(listed(half.out), listed(full.out));
  EXPECT_FALSE(Has(half.out, "message box")) << half.out;

  const ToolRun refused = Play(kPrinter + "--variant fax --mode send --codepage 1252",
                               book + "child 4042\n  type 4503 \"caf\u00e9\"\n  answer ok\n  click 4501\n  show\n  cancel\nend\ncancel\n",
                               "refused");
  ASSERT_EQ(refused.exitCode, 0) << refused.err << refused.out;
  EXPECT_TRUE(Has(refused.out, "message box \"Printer Settings\": \"The text contains characters that cannot be used.\" (warning; OK) -> 1\n"
                               "line 7: show"))
      << refused.out;
  EXPECT_EQ(refused.out.find("message box"), refused.out.rfind("message box")) << refused.out;
  EXPECT_EQ(listed(refused.out), "4510 ListBox \"\" selection -1 []") << refused.out;  // the first reading row, not a result
}
// The add dialog lets a blank name stand until OK, which refuses it with one warning; the favourite
// written to a file holds what differs from the default favourite and reads back as a second one,
// whose name the user is asked once to change.
TEST_F(KvtuiSheet, AFavouriteNeedsANameAndGoesThroughItsFile) {
  const ToolRun run = Play(kPrinter,
                           "open 520\nselect 1351 \"2 pages\"\n"
                           "child 1355\n  type 1698 \"   \"\n  click 1700\n  show\n  answer ok\n  click 1092\n"
                           "  type 1698 \"Trip\"\n  click 1092\nend\n"
                           "child 1356\n  select 1707 \"Trip\"\n  answer-file \"C:\\\\trip.ini\"\n  click 1716\n"
                           "  answer-file \"C:\\\\trip.ini\"\n  answer ok\n  click 1715\n  show\n  cancel\nend\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const std::string warning = "message box \"Printer Settings\": \"Favourite name must be 1 to 32 characters long";
  EXPECT_EQ(run.out.find(warning), run.out.rfind(warning)) << run.out;
  EXPECT_LT(run.out.find("line 6: show"), run.out.find(warning)) << run.out;  // not when the name lost the focus
  EXPECT_TRUE(Has(run.out, "1707 ListBox \"\" selection 5 [\"Trip\", \"Default\", \"Last settings\", \"Eco printing\", "
                           "\"Stapled handout\", \"Trip\"]"))
      << run.out;
  const std::string duplicate = "\"Favourites: a favourite named Trip already exists. Choose another name.\"";
  EXPECT_EQ(run.out.find(duplicate), run.out.rfind(duplicate)) << run.out;
  const std::string file = ReadHostFile(root() + "/drive_c/trip.ini");
  EXPECT_TRUE(Has(file, "Sel Name=Trip\r\n[Sel Comment]\r\n")) << file;
  EXPECT_TRUE(Has(file, "[295]\r\nData=2\r\n")) << file;  // pages per sheet
}

// A file dialog starts in the first folder that answers: the favourites folder of the model for a
// favourite's file, the folder of the address book named on the fax send page for another book.
TEST_F(KvtuiSheet, FileDialogsStartInTheFolderTheirButtonNames) {
  const ToolRun favourite = Play(kPrinter,
                                 "favourite \"Trip\" \"c\" 0x0127=2\nopen 520\nchild 1356\n  select 1707 \"Trip\"\n"
                                 "  answer-file cancel\n  click 1716\n  cancel\nend\ncancel\n",
                                 "favourite");
  ASSERT_EQ(favourite.exitCode, 0) << favourite.err;
  EXPECT_TRUE(Has(favourite.out, "file dialog \"Write Favourites\" -> cancel\n    starting in \"C:\\KVT\\Favorites\"\n"))
      << favourite.out;
  const ToolRun book = Play(kPrinter + "--variant fax --mode send",
                            "open 4000\ntype 4008 \"C:\\\\books\\\\office.tel\"\nanswer-file cancel\nclick 4009\ncancel\n", "book");
  ASSERT_EQ(book.exitCode, 0) << book.err;
  EXPECT_TRUE(Has(book.out, "-> cancel\n    starting in \"C:\\books\"\n")) << book.out;
}

// On a model whose horizontal shift ends at -6.0 mm, the end shown in inches (-0.24, which reads
// back as -6.1 mm) is not read back when the user leaves the tab without touching it: no message
// holds the user, and the value stays -6.0 mm. A value typed in inches is read.
TEST_F(KvtuiSheet, AValueTheUserNeverTypedStaysAfterAChangeOfUnit) {
  const std::string model = ChangedModel("shift", "value: -500}, icon: 0}\n  - {id: 354, name: Horizontal shift largest, ref_category: 0, "
                                                  "ref_id: 0, size: 0, conflicts: [], requirements: [], value: {type: i16, value: 500}",
                                         "value: -60}, icon: 0}\n  - {id: 354, name: Horizontal shift largest, ref_category: 0, "
                                         "ref_id: 0, size: 0, conflicts: [], requirements: [], value: {type: i16, value: 60}");
  const std::string steps = "open 520\nchild 1354\n  tab 1\n  click 2786\n  type 2774 \"-6\"\n  click 2785\n  show\n  tab 0\n";
  // (The margin sheet's pictures may show layout faults of their own: only the steps are judged.)
  const ToolRun untouched = Play(kPrinter + "--ddd " + model + " --dump-settings", steps + "  ok\nend\nok\n", "untouched");
  EXPECT_FALSE(Has(untouched.err, ".ui:")) << untouched.err;
  EXPECT_TRUE(Has(untouched.out, "2774 Edit \"-0.24\"")) << untouched.out;
  EXPECT_TRUE(Has(untouched.out, "0x01CC Horizontal shift (PrpHorizontal) = -60\n")) << untouched.out;

  const ToolRun typed = Play(kPrinter + "--ddd " + model,
                             steps + "  tab 1\n  type 2774 \"-0.25\"\n  answer ok\n  tab 0\n  show\n  cancel\nend\ncancel\n", "typed");
  EXPECT_FALSE(Has(typed.err, ".ui:")) << typed.err;
  EXPECT_TRUE(Has(typed.out, "\"Horizontal shift must lie between")) << typed.out;
}

// The colour model sends to at most 86 destinations, what one fax address block holds: the send
// page takes 86 typed recipients and refuses the 87th with its message.
TEST_F(KvtuiSheet, TheRecipientListStopsAtWhatCanBeSent) {
  std::string script = "open 4000\n";
  for (int i = 0; i < 87; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "03%08d", i);
    script += std::string(i == 86 ? "answer ok\n" : "") + "type 4018 \"" + number + "\"\nclick 4003\n";
  }
  const ToolRun run = Play(kPrinter + "--variant fax --mode send", script + "show\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "line 176: click\n  message box \"Printer Settings\": \"The recipient list is full: no more "
                           "recipients can be added.\" (warning; OK) -> 1\n"))
      << run.out;
  const size_t list = run.out.find("4002 ListBox");
  ASSERT_NE(list, std::string::npos) << run.out;
  const std::string lines = run.out.substr(list, run.out.find('\n', list) - list);
  size_t count = 0;
  for (size_t at = lines.find("\"03"); at != std::string::npos; at = lines.find("\"03", at + 1)) ++count;
  EXPECT_EQ(count, 86u) << lines;
}

// The phone book's list selects several lines: a plain click picks one line alone, Ctrl+click adds
// one, Shift+click extends from the line clicked before.
TEST_F(KvtuiPhoneBook, TheBooksListPicksLinesAsWindowsDoes) {
  const ToolRun run = Play(kPrinter + "--variant fax --mode send --codepage 932",
                           YamadaBook() + "child 4042\n  type 4503 \"\u30E4\u30DE\"\n  click 4501\n"
                                          "  select 4510 0\n  select 4510 2\n  show\n  select 4510 0 ctrl\n  show\n"
                                          "  select 4510 1 shift\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  std::vector<std::string> selections;
  for (size_t at = run.out.find("    selected ["); at != std::string::npos; at = run.out.find("    selected [", at + 1)) {
    selections.push_back(run.out.substr(at + 13, run.out.find('\n', at) - at - 13));
  }
  EXPECT_EQ(selections, (std::vector<std::string>{"[2]", "[0, 2]", "[0, 1]"})) << run.out;
}

// A tab of the search dialog's own tab control picked by the user shows that kana row's entries: the
// three readings of row 8 under its tab, none under the first row's; show prints the tab control
// with the tab picked, by its title or by its index.
TEST_F(KvtuiPhoneBook, ATabOfTheSearchDialogShowsItsRow) {
  const ToolRun run = Play(kPrinter + "--variant fax --mode send --codepage 932",
                           YamadaBook() + "child 4042\n  select 4509 \"N-O\"\n  show\n  select 4509 2\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  std::vector<std::string> tabs;
  for (size_t at = run.out.find("  4509 SysTabControl32"); at != std::string::npos; at = run.out.find("  4509 SysTabControl32", at + 1)) {
    tabs.push_back(run.out.substr(at, run.out.find('\n', at) - at));
  }
  const std::string titles = "[\"All\", \"Results\", \"A\", \"B\", \"C-D\", \"E-F\", \"G-H\", \"I-K\", \"L-M\", \"N-O\", \"P-R\", "
                             "\"S-T\", \"U-Z\", \"\", \"\", \"\", \"\", \"\"]";
  EXPECT_EQ(tabs, (std::vector<std::string>{"  4509 SysTabControl32 \"\" selection 9 " + titles,
                                            "  4509 SysTabControl32 \"\" selection 2 " + titles}))
      << run.out;
  const size_t row = run.out.find("  4510 ListBox");
  ASSERT_NE(row, std::string::npos) << run.out;
  const std::string first = run.out.substr(row, run.out.find('\n', row) - row);
  EXPECT_TRUE(Has(first, "Yamada Ken") && Has(first, "Yamamoto") && Has(first, "Yamada Aya")) << first;
  const size_t other = run.out.find("  4510 ListBox", row + 1);
  ASSERT_NE(other, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(other, run.out.find('\n', other) - other), "  4510 ListBox \"\" selection -1 []") << run.out;
}

// A dialog that a page opens by itself plays the "dialog" block before the step that opens it: the
// staple list's mixed-size stapling opens the mixed-size staple dialog. A step that opens none fails.
TEST_F(KvtuiSheet, ADialogThePageOpensByItselfPlaysItsBlock) {
  const std::string setUp = "model-file \"" + std::string(KVT_SOURCE_DIR) +
                            "/data/ui/models/mixed_staple.yaml\"\nprinter-data 0x1002 1\nopen 520\ntab 1\n";
  const ToolRun run = Play(kPrinter, setUp + "dialog\n  click 1533\n  select 1532 1\n  show\n  ok\nend\nselect 1018 9\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_TRUE(Has(run.out, "  1532 ComboBox \"1 staple\" focused selection 1")) << run.out;
  EXPECT_TRUE(Has(run.out, "line 5: dialog closed\n")) << run.out;
  ExpectFailure("none", kPrinter, setUp + "dialog\n  ok\nend\nselect 1018 1\nok\n",
                "none.ui:8: the step opened no dialog for the block of line 5");
}

// The sender dialog played with these stored senders (set-up lines): shown at opening, with "Main"
// chosen, and after Edit. It passes kvtui's layout check in each state.
class KvtuiSenderDialog : public KvtuiSheet {
 protected:
  std::string PlaySenderEdit(const std::string& senders) {
    const std::string walk = "open 4000\nchild 4024\n  child 4106\n    show\n    select 4301 \"Main\"\n    show\n"
                             "    click 4321\n    show\n    cancel\n  end\n  cancel\nend\ncancel\n";
    const ToolRun run = Play(kPrinter + "--variant fax --mode send --rights admin", senders + walk);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
  }
  static void ExpectInOrder(const std::string& out, const std::vector<std::string>& parts) {
    size_t from = 0;
    for (const std::string& part : parts) {
      const size_t at = out.find(part, from);
      EXPECT_NE(at, std::string::npos) << part << "\n" << out;
      if (at != std::string::npos) from = at + part.size();
    }
  }
};

const std::string kMainSender = "fax-sender \"Main\" \"Ann Lee\" \"Ormix\" \"0311\" \"0312\"\n";

// The sender dialog's list draws its senders and its none line, which shows while no sender is
// chosen: at opening, and while a sender is edited, when the other senders stay listed.
TEST_F(KvtuiSenderDialog, TheListDrawsItsSendersAndShowsNoneWhileNoneIsChosen) {
  const std::string out = PlaySenderEdit(kMainSender + "fax-sender \"Branch\" \"Bo Chen\" \"Ormix\" \"0611\" \"0612\"\n");
  ExpectInOrder(out, {"4301 ComboBox \"(none)\" focused selection 2 [\"Branch\", \"Main\", \"(none)\"]\n    line 0 drawn: \"Branch\"\n"
                      "    line 1 drawn: \"Main\"\n    line 2 drawn: \"(none)\"\n",
                      "4301 ComboBox \"Main\" focused selection 0 [\"Main\", \"Branch\", \"(none)\"]\n    line 0 drawn: \"Main\"\n",
                      "4301 ComboBox \"(none)\" selection 1 [\"Branch\", \"(none)\"]\n", "4302 Edit \"Main\" focused\n"});
}

// Editing the only sender leaves the none line in the list, chosen.
TEST_F(KvtuiSenderDialog, EditingTheOnlySenderLeavesTheNoneLine) {
  const std::string out = PlaySenderEdit(kMainSender);
  ExpectInOrder(out, {"4301 ComboBox \"(none)\" focused selection 1 [\"Main\", \"(none)\"]\n",
                      "4301 ComboBox \"Main\" focused selection 0 [\"Main\", \"(none)\"]\n",
                      "4301 ComboBox \"(none)\" selection 0 [\"(none)\"]\n    line 0 drawn: \"(none)\"\n",
                      "4302 Edit \"Main\" focused\n"});
}

// The sender chosen in the sender dialog is the one the fax's cover sheet prints; its none line,
// chosen, leaves the cover sheet without one. The second sheet finds the senders the first one's
// sender dialog stored.
TEST_F(KvtuiSenderDialog, TheSenderChosenInTheDialogIsTheOneTheCoverSheetPrints) {
  std::ofstream(root() + "/fax.job") << "variant fax\ndocument \"Sender\"\nset 0x0178 1\n"
                                        "fax \"0311112222\" \"Cy Dale\" \"Dale and Sons\" 0\npage\n  text 300 300 \"Page\"\n";
  const struct {
    const char* chosen;
    bool printed;
  } cases[] = {{"Branch", true}, {"(none)", false}};
  std::string setUp = kMainSender + "fax-sender \"Branch\" \"Bo Chen\" \"Ormix\" \"0611\" \"0612\"\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    const ToolRun sheet = Play(kPrinter + "--variant fax --rights admin --save-devmode sheet.dm",
                               setUp + "open 4000\ntype 4018 \"0311112222\"\nclick 4003\nchild 4024\n  child 4106\n    select 4301 \"Branch\"\n    select 4301 \"" +
                                   c.chosen + "\"\n    ok\n  end\n  ok\nend\nok\n");
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    const ToolRun print = RunTool(root(), "kvtprint", "--devmode sheet.dm fax.job out.kvt --device out.prn");
    ASSERT_EQ(print.exitCode, 0) << print.err;
    const ToolRun dump = RunTool(root(), "kvtdump", "out.prn");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(Has(dump.out, "text=\"Bo Chen\""), c.printed) << dump.out;
    setUp.clear();
  }
}

// The document-property file the sheet's OK writes goes by the driver's own temporary name,
// "QVF<hex>.tmp" in the user's temporary folder, and holds what the sheet kept.
TEST_F(KvtuiSheet, TheDocumentPropertyFileGoesByTheDriversOwnName) {
  const ToolRun run = Play(kPrinter + "--variant fax --dump-settings", "open 4000\ntype 4008 \"C:\\\\books\\\\office.tel\"\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string key = "0x0176  = \"";
  const size_t at = run.out.find(key);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string path = run.out.substr(at + key.size(), run.out.find('"', at + key.size()) - at - key.size());
  ASSERT_EQ(path.rfind("C:\\WINDOWS\\TEMP\\QVF", 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
  std::string host = root() + "/drive_c/" + path.substr(3);
  for (char& c : host) c = c == '\\' ? '/' : c;
  const std::string file = ReadHostFile(host);
  const std::u16string book = u"C:\\books\\office.tel";
  EXPECT_NE(file.find(std::string(reinterpret_cast<const char*>(book.data()), book.size() * 2)), std::string::npos);
}
// What a user reads and can reach on the pages: a control whose switch is off is dimmed, and comes
// back with its switch (the model's rules say so, as a real model's would).
TEST_F(KvtuiSheet, ControlsAreDimmedWhileTheirSwitchIsOff) {
  struct Case {
    const char* what;
    std::string options;
    std::string script;
    std::vector<std::string> shown;  // in order
  } cases[] = {
      {"poster division", "", "open 520\nchild 1352\n  show\n  click 1514\n  show\n  cancel\nend\ncancel\n",
       {"1476 ComboBox \"2 x 2 sheets\" disabled", "1476 ComboBox \"2 x 2 sheets\" selection"}},
      {"cover trays", "", "open 520\ntab 1\nchild 1004\n  show\n  click 1620\n  show\n  cancel\nend\ncancel\n",
       {"1628 ComboBox \"Automatic\" disabled", "1629 ComboBox \"Automatic\" disabled", "1630 ComboBox \"Automatic\" disabled",
        "1628 ComboBox \"Automatic\" selection", "1629 ComboBox \"Automatic\" disabled"}},
      {"insert positions", "", "open 520\ntab 1\nchild 1004\n  show\n  click 1622\n  show\n  cancel\nend\ncancel\n",
       {"1632 Edit \"\" disabled", "1632 Edit \"\"\n"}},
      {"booklet options", "", "open 520\nchild 1352\n  show\n  click 1515\n  show\n  cancel\nend\ncancel\n",
       {"1521 Button \"Staple the boo&klet\" disabled", "1476 ComboBox \"2 x 2 sheets\" disabled",
        "1521 Button \"Staple the boo&klet\"\n"}},
      {"binding options", "", "open 520\nchild 1354\n  show\n  select 1006 1\n  show\n  cancel\nend\ncancel\n",
       {"1201 Button \"&Shift the image for binding\" disabled", "1204 Edit \"0\" disabled",
        "1201 Button \"&Shift the image for binding\"\n", "1204 Edit \"0\"\n"}},
      {"mixed-size staple", "", "open 520\ntab 1\nchild 1003\n  show\n  click 1533\n  show\n  cancel\nend\ncancel\n",
       {"1532 ComboBox \"No staple\" disabled", "1532 ComboBox \"No staple\" selection"}},
      // Only punching of mixed sizes brings the mixed-size punch holes back; the output page's own
      // punch holes, on the same item, keep their state and show the choice made in the dialog.
      {"mixed-size punch holes", "",
       "open 520\ntab 1\nshow\nchild 1003\n  show\n  click 1533\n  show\n  click 1531\n  show\n  click 1781\n"
       "  click 1531\n  show\n  ok\nend\nshow\ncancel\n",
       {"1763 Button \"&2 holes\" checked\n", "1764 Button \"&4 holes\"\n", "1780 Button \"&2 holes\" disabled checked",
        "1781 Button \"&4 holes\" disabled", "1533 Button \"&Staple mixed sizes\" checked", "1780 Button \"&2 holes\" disabled checked",
        "1780 Button \"&2 holes\" checked\n", "1781 Button \"&4 holes\"\n", "1780 Button \"&2 holes\" disabled\n",
        "1781 Button \"&4 holes\" disabled checked", "1763 Button \"&2 holes\"\n", "1764 Button \"&4 holes\" checked\n"}},
      {"mail address", "", "open 520\ntab 4\nshow\nclick 3292\nshow\ncancel\n",
       {"3293 Static \"&Mail address:\" disabled", "3294 Edit \"\" disabled", "3293 Static \"&Mail address:\"\n",
        "3294 Edit \"\"\n"}},
      {"mail address, mono", "--model mono", "open 520\ntab 4\nshow\ncancel\n",
       {"3292 Button \"Mail &notice\" hidden disabled", "3293 Static \"&Mail address:\" hidden disabled", "3294 Edit \"\" hidden disabled"}},
      {"saved form and common name", "--variant fax --mode send", "open 4000\nchild 4024\n  show\n  click 4109\n  show\n  cancel\nend\ncancel\n",
       {"4104 Edit \"\" disabled", "4105 Button \"S&elect...\" disabled", "4110 Edit \"\" disabled", "4110 Edit \"\"\n"}},
      {"interleaf", "", "open 520\ntab 1\nchild 1001\n  show\n  click 1211\n  show\n  cancel\nend\ncancel\n",
       {"1210 ComboBox \"Automatic\" disabled", "1210 ComboBox \"Automatic\" selection"}},
      {"header positions", "", "open 520\ntab 3\nchild 1091\n  show\n  cancel\nend\ncancel\n", {"1603 Button \"Top left\" disabled"}},
      {"profiles", "", "open 520\ntab 2\nchild 1087\n  tab 2\n  show\n  click 1191\n  show\n  cancel\nend\ncancel\n",
       {"1196 ComboBox \"sRGB monitor\" disabled", "1196 ComboBox \"sRGB monitor\" selection"}},
      {"profile files", "",
       "open 520\ntab 2\nchild 1087\n  tab 2\n  show\n  click 1191\n  show\n  click 1192\n  show\n  cancel\nend\ncancel\n",
       {"1076 Static \"Monitor profile:\" disabled", "1081 ComboBox \"(no profile)\" disabled", "1000 Button \"&Browse...\" disabled",
        "1082 ComboBox \"(no profile)\" disabled", "1081 ComboBox \"(no profile)\" disabled", "1082 ComboBox \"(no profile)\" disabled",
        "1076 Static \"Monitor profile:\"\n", "1081 ComboBox \"(no profile)\" selection", "1000 Button \"&Browse...\"\n",
        "1082 ComboBox \"(no profile)\" selection"}},
      {"object list", "", "open 520\ntab 2\nchild 1087\n  show\n  click 1317\n  show\n  cancel\nend\ncancel\n",
       {"1098 ListBox \"\" disabled selection 0", "1098 ListBox \"\" selection 0"}},
      {"object list, mono", "--model mono", "open 520\ntab 2\nshow\nclick 1317\nshow\ncancel\n",
       {"1098 ListBox \"\" disabled selection 0", "1098 ListBox \"\" selection 0"}},
      {"balance levels", "--rights admin", "open 520\ntab 2\nchild 1087\n  tab 1\n  show\n  click 1227\n  show\n  cancel\nend\ncancel\n",
       {"2600 Edit \"0\" disabled", "2600 Edit \"0\"\n"}},
      {"send time", "--variant fax --mode send", "open 4000\nshow\nclick 4010\nshow\ncancel\n",
       {"4032 Static \"Hour(&T):\" disabled", "4011 Edit \"00\" disabled", "4032 Static \"Hour(&T):\"\n", "4011 Edit \"00\"\n"}},
      {"sender edits with their labels", "--variant fax --mode send --rights admin",
       "fax-sender \"Main\" \"Ann Lee\" \"Ormix\" \"0311\" \"0312\"\nopen 4000\nchild 4024\n  child 4106\n    show\n"
       "    select 4301 \"Main\"\n    show\n    click 4321\n    show\n    cancel\n  end\n  cancel\nend\ncancel\n",
       {"4311 Static \"Regis&tration name:\" disabled", "4302 Edit \"\" disabled", "4315 Static \"Sender fa&x number:\" disabled",
        "4311 Static \"Regis&tration name:\" disabled", "4302 Edit \"Main\" disabled",
        "4315 Static \"Sender fa&x number:\" disabled", "4306 Edit \"0312\" disabled",
        "4311 Static \"Regis&tration name:\"\n", "4302 Edit \"Main\" focused\n", "4315 Static \"Sender fa&x number:\"\n",
        "4306 Edit \"0312\"\n"}},
      {"box number", "--variant fax --mode send", "open 4000\nchild 4022\n  show\n  click 4403\n  show\n  cancel\nend\ncancel\n",
       {"4404 Edit \"0\" disabled", "4405 Edit \"\" disabled", "4404 Edit \"0\"\n", "4407 Edit \"0\" disabled"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = Play(kPrinter + c.options, c.script, "switch");
    EXPECT_FALSE(Has(run.err, ".ui:")) << c.what << ": " << run.err;  // (pictures may show layout faults of their own)
    size_t from = 0;
    for (const std::string& part : c.shown) {
      const size_t at = run.out.find(part, from);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << part << "\n" << run.out;
      if (at != std::string::npos) from = at + part.size();
    }
  }
}

// The favourites' settings tree opens and closes by the keys, and shows values as the pages show
// them; the paper size offers the model's six user papers; the fax line ports are named as ports;
// the TrueType faces of the font substitution come in alphabetical order.
TEST_F(KvtuiSheet, WhatTheUserReadsMatchesThePages) {
  const ToolRun tree = Play(kPrinter,
                            "favourite \"Trip\" \"c\" 0x0127=2\nopen 520\nshow\nchild 1356\n  select 1707 \"Trip\"\n"
                            "  select 1759 \"Graphics\"\n  key 1759 right\n  show\n  key 1759 left\n  show\n  cancel\nend\ncancel\n",
                            "tree");
  ASSERT_EQ(tree.exitCode, 0) << tree.err;
  const size_t opened = tree.out.find("\"Graphics\", \"  Colour mode : Auto colour\"");
  ASSERT_NE(opened, std::string::npos) << tree.out;
  EXPECT_TRUE(Has(tree.out.substr(opened), "\"Graphics\", \"Stamps\", \"Detail\"]")) << "closed again";
  EXPECT_TRUE(Has(tree.out, "\"Black midtones : 0\"")) << tree.out;
  EXPECT_TRUE(Has(tree.out, "\"Default font size : 10.0\"")) << tree.out;
  EXPECT_TRUE(Has(tree.out, "\"User Paper 5 (210 x 297 mm)\", \"User Paper 6 (210 x 297 mm)\"]")) << tree.out;

  const ToolRun ports = Play(kPrinter + "--variant fax --mode device --rights admin", "open 4702\nchild 3477\n  show\n  cancel\nend\ncancel\n",
                             "ports");
  EXPECT_FALSE(Has(ports.err, ".ui:")) << ports.err;
  EXPECT_TRUE(Has(ports.out, "4801 ComboBox \"Port 1\"")) << ports.out;
  EXPECT_TRUE(Has(ports.out, "4802 ComboBox \"Port 2\"")) << ports.out;
  EXPECT_TRUE(Has(ports.out, "4803 ComboBox \"Not connected\"")) << ports.out;

  // The system has its faces in another order than it lists them.
  const ToolRun fonts = Play(kPrinter + "--mode device --rights admin",
                             "fonts \"Verdana\" \"Arial\" \"Times New Roman\" \"Courier New\"\nopen 501\nchild 1064\n  show\n  cancel\nend\ncancel\n",
                             "fonts");
  EXPECT_FALSE(Has(fonts.err, ".ui:")) << fonts.err;
  EXPECT_TRUE(Has(fonts.out, "1223 ListBox \"\" selection 0 [\"Arial\tOrmix Sans\", \"Courier New\tOrmix Mono\", "
                             "\"Times New Roman\tOrmix Serif\", \"Verdana\t(none)\"]"))
      << fonts.out;
}

// The print position tab: "Standard position" hides and disables the unit of the shift, which comes
// back with "Adjust the position"; the shift edits keep their Adjustment box either way.
TEST_F(KvtuiSheet, ThePrintPositionsUnitFollowsTheAdjustmentSwitch) {
  const ToolRun run = Play(kPrinter, "open 520\nchild 1354\n  tab 1\n  show\n  click 2786\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const size_t adjusted = run.out.find("2786 Button \"&Adjust the position\" checked");
  ASSERT_NE(adjusted, std::string::npos) << run.out;
  const std::string standard = run.out.substr(0, adjusted), adjust = run.out.substr(adjusted);
  for (const char* unit : {"2781 Static \"Unit:\"", "2782 Button \"&Millimetres\"", "2785 Button \"&Inches\""}) {
    EXPECT_TRUE(Has(standard, std::string(unit) + " hidden disabled")) << unit << "\n" << standard;
    EXPECT_FALSE(Has(adjust, std::string(unit) + " hidden")) << unit << "\n" << adjust;
  }
  EXPECT_TRUE(Has(standard, "-1 Button \"Adjustment\"\n  2773 Static")) << standard;
}

}  // namespace
}  // namespace kvt::test

// kvtui on printers' sheets in the states a user meets: set-up lines, the ways a sheet opens, the
// user's rights; its command line; every failure named on standard error with exit 1; and every
// script of data/ui/ playing as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kvtui_sheet_fixture.h"

namespace kvt::test {
namespace {

TEST_F(KvtuiSheet, OptionsComeInAnyOrderAndAWrongLineIsAUsageError) {
  const ToolRun help = RunTool(root(), "kvtui", "-h");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Has(help.out, "Exit status: 0")) << help.out;
  const ToolRun version = RunTool(root(), "kvtui", "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kvtui", 0), 0u) << version.out;

  std::ofstream(root() + "/s.ui") << "open 520\nok\n";
  const ToolRun reordered = RunTool(root(), "kvtui", "--out=" + root() + "/o --script=" + root() + "/s.ui --mode=app " +
                                                         "--printer='Ormix MF C4500'");
  EXPECT_EQ(reordered.exitCode, 0) << reordered.err;

  struct Case {
    const char* options;
    const char* why;
  } cases[] = {{"--sheet foo", "--sheet does not take \"foo\""},
               {"--mode send", "--mode send is a sheet of --variant fax"},
               {"--rights root", "--rights does not take \"root\""},
               {"--mode app --sheet device", "--sheet and --mode name the same thing"},
               {"--dump-settings=yes", "--dump-settings takes no value"},
               {"--mode", "--mode needs a value"},
               {"--language fr", "--language does not take \"fr\""},
               {"--mode device --save-devmode d.dm", "--save-devmode: the device sheet returns no devmode"}};
  for (const Case& c : cases) {
    const ToolRun run = RunTool(root(), "kvtui", kPrinter + "--script " + root() + "/s.ui " + c.options);
    EXPECT_EQ(run.exitCode, 2) << c.options;
    EXPECT_TRUE(Has(run.err, c.why)) << c.options << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.options;
  }
  // Set-up lines prepare a printer: a bare template has none.
  const ToolRun setup = Play("--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm", "printer-data 0x1412 1\nopen 100\nok\n");
  EXPECT_EQ(setup.exitCode, 2);
  EXPECT_TRUE(Has(setup.err, "line 1: set-up lines prepare a printer")) << setup.err;
}

// Each way a played step can go other than the script says: one line on standard error with the
// script's line, and exit 1.
TEST_F(KvtuiSheet, EveryFailureIsNamedWithItsLineAndExitsOne) {
  std::filesystem::create_directories(root() + "/out/picture-open.png");  // a folder where the picture goes
  struct Case {
    const char* name;
    const char* script;
    const char* words;
  } cases[] = {
      {"refused", "open 520\nclick 4242\nok\n", "refused.ui:2: refused: no control 4242"},
      {"disabled", "open 520\ntab 3\nclick 1359\nok\n", "disabled.ui:3: refused:"},
      // Leaving the detail page with the mail notice on and no address shows a message.
      {"unanswered", "open 520\ntab 4\nclick 3292\ntab 0\ncancel\n", "unanswered.ui:4: no line answers the message box"},
      {"unused", "open 520\nanswer ok\nok\n", "unused.ui: 1 answer line(s) found no message box"},
      {"nochild", "open 520\nchild 1006\n  ok\nend\nok\n", "nochild.ui:2: button 1006 opened no dialog"},
      {"picture", "open 520\nok\n", "picture.ui: picture not written"},
      {"noapply", "open 520\nselect 1012 2\napply\nok\n", "noapply.ui:3: refused:"},
      {"firstpage", "open 501\nok\n", "does not open on a page of template 501"},
  };
  // A cancelled sheet returns no devmode to keep.
  const ToolRun cancelled = Play(kPrinter + "--save-devmode kept.dm", "open 520\ncancel\n", "cancelled");
  EXPECT_EQ(cancelled.exitCode, 1);
  EXPECT_TRUE(Has(cancelled.err, "kept.dm: not written: the sheet returned no devmode")) << cancelled.err;
  EXPECT_FALSE(std::filesystem::exists(root() + "/kept.dm"));
  for (const Case& c : cases) {
    const ToolRun run = Play(kPrinter, c.script, c.name);
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.out;
    EXPECT_TRUE(Has(run.err, std::string("kvtui: ") + root())) << c.name << ": " << run.err;
    EXPECT_TRUE(Has(run.err, c.words)) << c.name << ": " << run.err;
  }
}

// The printer's state before its sheet opens: the application's devmode, pre-configuration, the
// user's stamps and favourites, a named user paper.
TEST_F(KvtuiSheet, SetUpLinesPrepareThePrinterTheSheetOpensOn) {
  const ToolRun run = Play(kPrinter,
                           "devmode 0x0007 2\n"
                           "preconfig \"duplex.enforced=1\"\n"
                           "preconfig \"duplex.display=1\"\n"
                           "user-paper 2 1800 2500 \"Plans\"\n"
                           "stamp \"Internal\" \"For internal use\"\n"
                           "favourite \"Two up\" \"Two pages a sheet\" 0x0127=2\n"
                           "open 520\n"
                           "show\n"
                           "tab 3\n"
                           "show\n"
                           "tab 0\n"
                           "select 1012 2\n"
                           "ok\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.out, "3837 Button \"&Landscape\" checked")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"Two up\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "Plans")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"Internal\"")) << run.out;
  // Duplex is enforced and shown dimmed: the combo box refuses the user.
  EXPECT_TRUE(Has(run.out, "1012 ComboBox \"Long edge\" disabled")) << run.out;
  EXPECT_TRUE(Has(run.err, "play.ui:12: refused:")) << run.err;

  const ToolRun bad = Play(kPrinter, "printer-data 0x0007 2\nopen 520\nok\n");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(Has(bad.err, "play.ui:1: item 0x0007")) << bad.err;
}

// The device sheet on a printer that stores an owner name and password, on a system with two faces:
// the page shows them, the font-substitution dialog lists the faces, the user-paper spins move the
// size. Without a name, leaving the owner name edit says what the name must be.
TEST_F(KvtuiSheet, TheDeviceSheetShowsTheStoredOwnerTheSystemsFacesAndSpinsAPaper) {
  const std::string admin = kPrinter + "--mode device --rights admin --dump-settings";
  const ToolRun run = Play(admin,
                           "printer-data 0x1407 7\nprinter-data 0x1401 \"alice\"\nprinter-data 0x1420 \"1234\"\n"
                           "fonts \"DejaVu Serif\" \"Liberation Sans\"\nopen 501\nshow\n"
                           "child 1064\n  show\n  cancel\nend\n"
                           "child 1065\n  spin 1029 up 3\n  spin 1030 down\n  show\n  ok\nend\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1343 Edit \"alice\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "1347 Edit \"****\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "1223 ListBox \"\" selection 0 [\"DejaVu Serif\t(none)\", \"Liberation Sans\t(none)\"]")) << run.out;
  EXPECT_TRUE(Has(run.out, "1010 Edit \"210.3\"") && Has(run.out, "1011 Edit \"296.9\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x1420 Password (JobOwnersPassword) = (a password is stored)")) << run.out;

  const ToolRun unnamed = Play(admin, "printer-data 0x1407 7\nopen 501\nclick 1064\nok\n", "unnamed");
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_TRUE(Has(unnamed.err, "unnamed.ui:3: no line answers the message box \"Printer Settings\": \"Owner name must be 1 to 31"))
      << unnamed.err;
}

// The stores outside the printer data: the device's answers come in when the option page asks it,
// a spooler form of a user-paper slot is the size its dialog shows, and each password item is held
// as the sheets hold it (the owner's password as typed: four masked characters, not its scrambled form).
TEST_F(KvtuiSheet, TheDevicesAnswersTheSpoolersFormsAndPasswordsReachTheDeviceSheet) {
  const std::string admin = kPrinter + "--mode device --rights admin --dump-settings";
  const ToolRun run = Play(admin,
                           "adc DuplexModule 1\nadc FinisherType 2\nadc InTrayHCF 1\nadc HardDisk 1\n"
                           "adc PaperSizeGroupSetting 1\nadc PrinterRomVersionMajor 2\nadc PrinterRomVersionMinor 0\n"
                           "adc PrinterRomVersionRevision 0\nadc MemorySizeInMByte 256\nadc FaxMemoryMB 8\n"
                           "adc PageCounter 1200\nadc NumberOfInputTray 0\nadc _QVZADC_NetworkAddress \"10.0.0.7\"\n"
                           "form \"User Paper 3\" 1500 2000\n"
                           "printer-data 0x1407 7\nprinter-data 0x1401 \"alice\"\nprinter-password 0x1420 \"1234\"\n"
                           "open 501\nshow\n"
                           "child 1065\n  select 1286 2\n  show\n  cancel\nend\n"
                           "tab 1\nclick 1749\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1347 Edit \"****\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "1010 Edit \"150.0\"") && Has(run.out, "1011 Edit \"200.0\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "1750 Edit \"10.0.0.7\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x1002 Finisher  = 1 \"Installed\"")) << run.out;
  // The model asks the hard disk at an index of its own: an answer without an index serves every index.
  EXPECT_TRUE(Has(run.out, "0x1005 Hard disk  = 1 \"Installed\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x2011 Address (OptNetworkAddress) = \"10.0.0.7\"")) << run.out;

  // A model that keeps the owner's password scrambled shows the scrambled item, read back as typed.
  const std::string scrambling = ChangedModel("scrambling", "capabilities_0: 0x0807000C", "capabilities_0: 0x4807000C");
  const ToolRun scrambled = Play(admin + " --ddd " + scrambling,
                                 "printer-data 0x1407 7\nprinter-data 0x1401 \"bob\"\nprinter-password 0x1428 \"5678\"\nopen 501\nshow\nok\n",
                                 "scrambled");
  ASSERT_EQ(scrambled.exitCode, 0) << scrambled.err;
  EXPECT_TRUE(Has(scrambled.out, "1347 Edit \"****\"")) << scrambled.out;

  const ToolRun notPassword = Play(admin, "printer-password 0x1401 \"1234\"\nopen 501\nok\n", "plain");
  EXPECT_EQ(notPassword.exitCode, 1);
  EXPECT_TRUE(Has(notPassword.err, "plain.ui:1: item 0x1401 is no password item")) << notPassword.err;
}

// A scroll bar's thumb let go at a position sets the value beside it; a file dialog takes the
// script's answer, a path or Cancel, in turn.
TEST_F(KvtuiSheet, ScrollBarsAndFileDialogsTakeTheScriptsAnswers) {
  const ToolRun scrolled = Play(kPrinter, "open 520\ntab 2\nchild 1087\n  scroll 1097 thumb 5\n  show\n  ok\nend\nok\n");
  ASSERT_EQ(scrolled.exitCode, 0) << scrolled.err;
  EXPECT_TRUE(Has(scrolled.out, "1094 Edit \"-95\"")) << scrolled.out;

  const ToolRun files = Play(kPrinter + "--variant fax",
                             "open 4000\ntab 0\nanswer-file cancel\nclick 4009\nanswer-file \"C:\\\\book.kfb\"\nclick 4009\ncancel\n");
  ASSERT_EQ(files.exitCode, 0) << files.err;
  EXPECT_TRUE(Has(files.out, "file dialog \"Select an Address Book\" -> cancel\n")) << files.out;
  EXPECT_TRUE(Has(files.out, "file dialog \"Select an Address Book\" -> \"C:\\book.kfb\"")) << files.out;
  const ToolRun unanswered = Play(kPrinter + "--variant fax", "open 4000\nclick 4009\ncancel\n", "nofile");
  EXPECT_EQ(unanswered.exitCode, 1);
  EXPECT_TRUE(Has(unanswered.err, "nofile.ui:2:")) << unanswered.err;
}

// Staple and punch positions follow the page round the sheet: the left edge of a portrait page is
// the top of a landscape one, and the output page's lists show where they went.
TEST_F(KvtuiSheet, TurningThePageMovesStapleAndPunchRoundTheSheet) {
  const ToolRun run = Play(kPrinter + "--dump-settings",
                           "printer-data 0x1002 1\nprinter-data 0x1107 2\nopen 520\ntab 1\n"
                           "select 1018 \"2 staples (left)\"\nselect 1019 \"Left\"\ntab 0\nclick 3837\ntab 1\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1018 ComboBox \"2 staples (top)\" selection 3")) << run.out;
  EXPECT_TRUE(Has(run.out, "1019 ComboBox \"Top\" selection 2")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x0140 Staple (staple) = 3 \"2 staples (top)\"")) << run.out;
}

// A control of a setting the model does not describe is hidden with its label, as a hidden constraint
// leaves it: radio buttons, edits, the paper lists and the texts of the item (the monochrome models
// have no punch holes, no zoom and no output paper, so no zoom text either, and no paper data of
// their trays, so the device sheet's tray-paper group goes with its type name), and the buttons of
// windows that would show none of its settings (poster and booklet, covers, manual feed); labels made
// from an item's name mark a letter of that name as their access key.
TEST_F(KvtuiSheet, SettingsTheModelLacksAreHiddenAndLabelsMarkALetterOfTheirName) {
  const std::string monoModels[] = {"--printer 'Ormix P M2200' --model mono ",
                                    "--printer 'Ormix P J3000' --ddd " + std::string(KVT_BIN_DIR) + "/PJ3000.DDD "};
  for (const std::string& model : monoModels) {
    const ToolRun mono = Play(model, "open 520\nshow\ntab 1\nshow\ncancel\n");
    ASSERT_EQ(mono.exitCode, 0) << model << mono.err;
    for (const char* hidden :
         {"1763 Button \"&2 holes\" hidden disabled", "1764 Button \"&4 holes\" hidden disabled",
          "1010 Edit \"\" hidden disabled", "1177 Static \"&Zoom (%):\" hidden disabled", "1008 ComboBox \"\" hidden disabled",
          "1175 Static \"&Output paper:\" hidden disabled", "1352 Button \"Poster and &Booklet...\" hidden disabled",
          "1004 Button \"Co&vers...\" hidden disabled", "1006 Button \"Ma&nual feed...\" hidden disabled",
          "3838 Static \"\" hidden disabled"}) {
      EXPECT_TRUE(Has(mono.out, hidden)) << model << hidden << "\n" << mono.out;
    }
    for (const char* rights : {"admin", "user"}) {
      const ToolRun device = Play(model + "--mode device --rights " + rights, "open 501\ntab 1\nshow\ncancel\n");
      ASSERT_EQ(device.exitCode, 0) << model << device.err;
      for (const char* hidden : {"3740 Button \"Tray paper\" hidden disabled", "1748 Static \"Type &name:\" hidden disabled",
                                 "1752 Edit \"\" hidden disabled", "1741 ComboBox \"\" hidden disabled"}) {
        EXPECT_TRUE(Has(device.out, hidden)) << model << rights << ": " << hidden << "\n" << device.out;
      }
    }
  }
  const ToolRun colour = Play(kPrinter, "open 520\nshow\ntab 1\nshow\ncancel\n");
  ASSERT_EQ(colour.exitCode, 0) << colour.err;
  for (const char* label : {"\"&Zoom (%):\"", "\"Ma&nual feed...\"", "\"Co&vers...\"", "\"Mar&gins...\"", "3838 Static \"A4 (100%)\"\n"})
    EXPECT_TRUE(Has(colour.out, label)) << label << "\n" << colour.out;
  EXPECT_FALSE(Has(colour.out, ")(&")) << colour.out;
  const ToolRun device = Play(kPrinter + "--mode device --rights admin", "open 501\ntab 1\nshow\ncancel\n");
  ASSERT_EQ(device.exitCode, 0) << device.err;
  for (const char* shown : {"3740 Button \"Tray paper\"\n", "1748 Static \"Type &name:\" disabled\n"})
    EXPECT_TRUE(Has(device.out, shown)) << shown << "\n" << device.out;
}

// The printers folder's sheets show Apply; without the right to change the printer their settings
// are dimmed. An application's sheet has no Apply.
TEST_F(KvtuiSheet, PrinterFolderSheetsApplyAndHonourTheUsersRights) {
  const std::string change = "open 520\nselect 1012 2\napply\nok\n";
  const ToolRun defaults = Play(kPrinter + "--mode defaults --rights admin --dump-settings", change);
  ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
  EXPECT_TRUE(Has(defaults.out, "printing defaults of \"Ormix MF C4500\" opens")) << defaults.out;
  EXPECT_TRUE(Has(defaults.out, "0x0010 2-sided printing (dmDuplex) = 3 \"Short edge\"")) << defaults.out;
  EXPECT_TRUE(Has(defaults.out, "printer data\n")) << defaults.out;

  const ToolRun user = Play(kPrinter + "--mode defaults", change);
  EXPECT_EQ(user.exitCode, 1);
  EXPECT_TRUE(Has(user.err, "play.ui:2: refused:") && Has(user.err, "disabled")) << user.err;

  const ToolRun device = Play(kPrinter + "--mode device --rights admin --dump-settings",
                              "open 501\nselect 1061 \"Name entered below\"\ntype 1343 \"alice\"\napply\nok\n");
  ASSERT_EQ(device.exitCode, 0) << device.err;
  EXPECT_TRUE(Has(device.out, "0x1407 Job owner (JobOwnerNameType) = 7 \"Name entered below\"")) << device.out;
  const ToolRun deviceUser = Play(kPrinter + "--sheet device", "open 501\nselect 1061 \"Name entered below\"\nok\n");
  EXPECT_EQ(deviceUser.exitCode, 1);
  EXPECT_TRUE(Has(deviceUser.err, "disabled")) << deviceUser.err;
}

// The printer picture shows tray 3 while the feeder is installed: taking the feeder away on the
// option page takes the tray off the picture (so its tip goes too), installing it puts it back.
TEST_F(KvtuiSheet, TheFeederBringsTray3OntoThePrinterPicture) {
  const std::string admin = kPrinter + "--mode device --rights admin --dump-settings";
  const ToolRun away = Play(admin, "open 501\ntab 1\nselect 1046 0\nselect 3742 \"Not installed\"\napply\nok\n");
  ASSERT_EQ(away.exitCode, 0) << away.err;
  EXPECT_TRUE(Has(away.out, "0x1204 Tray 3 on the printer picture  = 0 \"Not shown\"")) << away.out;
  const ToolRun back = Play(admin, "open 501\ntab 1\nselect 1046 0\nselect 3742 \"Not installed\"\n"
                                   "select 3742 \"Installed\"\napply\nok\n");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(Has(back.out, "0x1204 Tray 3 on the printer picture  = 1 \"Shown\"")) << back.out;
}

// An owner name left empty is refused once, when the page is applied or OK pressed, also when the
// focus leaves the emptied edit for that button; Cancel then throws it away without asking again
// (a message no line answers would fail the script).
TEST_F(KvtuiSheet, ARefusedOwnerNameIsToldOnceAndCancelDropsIt) {
  const std::string kind = "open 501\nselect 1061 \"Name entered below\"\n";
  const std::string emptied = kind + "type 1343 \"Ann\"\ntype 1343 \"\"\n";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {{"untouched", kind + "answer ok\napply\ncancel\n"},
               {"emptied_apply", emptied + "answer ok\napply\ncancel\n"},
               {"emptied_ok", emptied + "answer ok\nok\ncancel\n"}};
  for (const auto& c : cases) {
    const ToolRun run = Play(kPrinter + "--mode device --rights admin", c.script, c.name);
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const std::string message = "message box \"Printer Settings\": \"Owner name must be";
    const size_t first = run.out.find(message);
    ASSERT_NE(first, std::string::npos) << c.name << ": " << run.out;
    EXPECT_EQ(run.out.find(message, first + 1), std::string::npos) << c.name << ": " << run.out;
  }
}

// Each label of the accounting details marks a letter of its item's name, none twice with another
// control of the dialog, rather than trailing a key of its own.
TEST_F(KvtuiSheet, TheAccountingDetailsLabelsMarkALetterOfTheirItemsName) {
  const ToolRun run = Play(kPrinter + "--mode device --rights admin --ddd " + AccountingModel(),
                           "open 3580\nchild 3581\n  select 1061 \"Name entered below\"\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Has(run.out, "(&")) << run.out;
  for (const char* label : {"1298 Static \"&Job owner:\"", "1299 Static \"&Owner name:\"", "1300 Static \"&Password:\"",
                            "3522 Static \"Accou&nt ID:\"", "3529 Static \"&Charged user ID:\"",
                            "3530 Static \"Cha&rged password:\""}) {
    EXPECT_TRUE(Has(run.out, label)) << label << "\n" << run.out;
  }
}

// The printer data of a new printer holds the model's booklet sheets per part, a printer-data item
// the model describes among its document items; the booklet's help text counts with it.
TEST_F(KvtuiSheet, TheBookletHelpTextCountsTheModelsSheetsPerPart) {
  const ToolRun run = Play(kPrinter + "--dump-settings", "open 520\nchild 1352\n  click 1515\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "1777 Static \"Each part holds 15 sheets (60 pages).\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "0x1426 Booklet sheets per part  = 15 \"15 sheets\"")) << run.out;
}

// The access letters of the controls a dialog shows, upper case, each with the controls that mark it;
// the text is the output of one "show" line and the controls' lines after it.
std::map<char, std::vector<std::string>> MarkedLetters(const std::string& shown) {
  static const std::regex control(R"re(^  (-?\d+) \S+ "((?:[^"\\]|\\.)*)"(.*)$)re");
  std::map<char, std::vector<std::string>> letters;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, control) || match[3].str().find("hidden") != std::string::npos) continue;
    const std::string text = match[2].str();
    for (size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size(); at = text.find('&', at + 2)) {
      if (text[at + 1] == '&') continue;
      letters[static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])))].push_back(match[1].str() +
                                                                                                   " \"" + text + "\"");
      break;
    }
  }
  return letters;
}

// No two controls of the poster and booklet dialog mark the same access letter, neither the labels
// built from the model's item names nor the dialog's own texts, with a layout's controls shown or not.
TEST_F(KvtuiSheet, ThePosterAndBookletDialogMarksEachAccessLetterOnce) {
  const struct {
    const char* name;
    std::string options;
    std::string steps;
  } cases[] = {{"colour", kPrinter, ""},
               {"colour_booklet", kPrinter, "  click 1515\n"},
               {"colour_poster", kPrinter, "  click 1514\n"},
               {"colour_ja", kPrinter + "--language ja", ""}};
  for (const auto& c : cases) {
    const ToolRun run = Play(c.options, "open 520\nchild 1352\n" + c.steps + "  show\n  cancel\nend\ncancel\n", c.name);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const size_t shown = run.out.find(": show\n");
    ASSERT_NE(shown, std::string::npos) << c.name << ": " << run.out;
    const auto letters = MarkedLetters(run.out.substr(shown));
    EXPECT_TRUE(letters.count('V') && letters.count('T')) << c.name << ": " << run.out;
    for (const auto& [letter, controls] : letters) {
      EXPECT_EQ(controls.size(), 1u) << c.name << ": " << letter << " marked by " << testing::PrintToString(controls);
    }
  }
}

// The cover sheet's copies start at the model's default, one.
TEST_F(KvtuiSheet, TheCoverSheetsCopiesStartAtOne) {
  const ToolRun run = Play(kPrinter + "--variant fax", "open 4000\nchild 4024\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "4114 Edit \"1\"")) << run.out;
}

// A favourite's comment is written as a sentence: spaces, commas and line breaks pass its check
// when the add dialog takes it, and the new favourite shows in the paper page's list.
TEST_F(KvtuiSheet, AFavouritesCommentMayBeASentence) {
  const ToolRun run = Play(kPrinter,
                           "open 520\nchild 1355\n  type 1698 \"Trip\"\n"
                           "  type 1700 \"Two pages a sheet, for the road\"\n  ok\nend\nshow\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "Trip")) << run.out;
}

// The fax variant's send sheet as an application's document start opens it: OK hands the
// destinations typed on it to the graphics driver.
TEST_F(KvtuiSheet, TheSendSheetOfADocumentStartHandsOverItsDestinations) {
  const ToolRun run = Play(kPrinter + "--variant fax --mode send --dump-settings",
                           "open 4000\ntype 4018 \"0311112222\"\ntype 4019 \"Ann Lee\"\nclick 4003\n"
                           "type 4018 \"0622223333\"\nappend 4018 \"4\"\ntype 4019 \"Bo\"\nclick 4003\nok\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "document start ended with 1")) << run.out;
  EXPECT_TRUE(Has(run.out, "fax destinations\n  \"0311112222\" \"Ann Lee\"\n  \"06222233334\" \"Bo\"\n")) << run.out;
}

// The cover sheet's honorifics show only under a Japanese user interface, the printer's resource
// module of that language: there a choice is kept for the next opening; under the English one the
// step is refused.
TEST_F(KvtuiSheet, TheCoverSheetsHonorificsShowUnderAJapaneseUserInterface) {
  const std::string script = "open 4000\nchild 4024\n  select 4111 \"Sama\"\n  ok\nend\nchild 4024\n  show\n  cancel\nend\ncancel\n";
  const ToolRun japanese = Play(kPrinter + "--variant fax --language ja", script, "ja");
  ASSERT_EQ(japanese.exitCode, 0) << japanese.err;
  EXPECT_TRUE(Has(japanese.out, "4111 ComboBox \"Sama\" selection 1")) << japanese.out;
  EXPECT_TRUE(Has(japanese.out, "4115 ComboBox \"Japanese\" selection 0 [\"Japanese\", \"English\"]")) << japanese.out;

  const ToolRun english = Play(kPrinter + "--variant fax --language en", script, "en");
  EXPECT_EQ(english.exitCode, 1);
  EXPECT_TRUE(Has(english.err, "en.ui:3: refused: cannot drive control 4111 of dialog 4100 (ComboBox): it is hidden")) << english.err;
}

// Insert sheets as a user of the colour model chooses them: data/ui/insert_sheets.ui checks them in
// the document sheet's covers dialog (from tray 2, before page 2) and keeps the devmode the sheet
// returns; the sample job printed with that devmode gets a blank sheet from tray 2 ahead of its
// second sheet, and the device output decodes clean.
TEST_F(KvtuiSheet, InsertSheetsChosenOnTheSheetReachTheDevice) {
  const std::string source = KVT_SOURCE_DIR;
  const ToolRun sheet = RunTool(root(), "kvtui", kPrinter + "--script " + source + "/data/ui/insert_sheets.ui --out " +
                                                     root() + "/out --save-devmode sheet.dm");
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
  const ToolRun print =
      RunTool(root(), "kvtprint", "--devmode sheet.dm '" + source + "/data/jobs/sample.job' out.kvt --device out.prn");
  ASSERT_EQ(print.exitCode, 0) << print.err;
  const ToolRun dump = RunTool(root(), "kvtdump", "out.prn");
  ASSERT_EQ(dump.exitCode, 0) << dump.out << dump.err;
  // Each sheet by its tray, an insert (a blank page the device does not charge) marked as such.
  std::vector<std::string> sheets;
  static const std::regex pageStart(R"(page start .*(tray=\d+))");
  std::istringstream lines(dump.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, pageStart)) sheets.push_back(match[1]);
    if (Has(line, "uncharged show page") && !sheets.empty()) sheets.back() += " insert";
  }
  EXPECT_EQ(sheets, (std::vector<std::string>{"tray=0", "tray=2 insert", "tray=0", "tray=0"})) << dump.out;
}

// Copies as a user of a monochrome model sets them: data/ui/copies_mono.ui types 3 into the Paper
// page's copies edit and steps it up once with its arrows; the devmode the sheet returns holds 4, and
// the job printed with it asks the device for 4 copies.
TEST_F(KvtuiSheet, CopiesSetOnAMonochromeSheetReachTheDevice) {
  const std::string source = KVT_SOURCE_DIR;
  const struct {
    const char* printer;
    std::string model;  // kvtui's option
    const char* data;   // the job's model
  } models[] = {{"Ormix P-M2200", "--model mono", "PM2200.DDD"},
                {"Ormix P-J3000", "--ddd " + std::string(KVT_BIN_DIR) + "/PJ3000.DDD", "PJ3000.DDD"}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.printer);
    const ToolRun sheet = RunTool(root(), "kvtui", "--printer '" + std::string(m.printer) + "' " + m.model + " --script " +
                                                       source + "/data/ui/copies_mono.ui --out " + root() +
                                                       "/out --dump-settings --save-devmode sheet.dm");
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    EXPECT_TRUE(Has(sheet.out, "0x000C (dmCopies) = 4\n")) << sheet.out;
    std::ofstream(root() + "/copies.job") << "printer \"" << m.printer << "\" \"" << m.data
                                          << "\"\npage\n  text 300 300 \"Copies\"\n";
    const ToolRun print = RunTool(root(), "kvtprint", "--devmode sheet.dm copies.job out.kvt --device out.prn");
    ASSERT_EQ(print.exitCode, 0) << print.err;
    const ToolRun dump = RunTool(root(), "kvtdump", "out.prn");
    ASSERT_EQ(dump.exitCode, 0) << dump.out << dump.err;
    EXPECT_TRUE(Has(dump.out, "header  @PJL SET COPIES=4\n")) << dump.out;
  }
}

// Collate as a user ticks it: data/ui/collate_copies.ui starts from an uncollated document, types two
// copies and ticks Collate; on every model the box shows it cleared first and the devmode the sheet
// returns holds Collate On. The colour model's job printed with that devmode collates: the driver
// sends the set of pages twice, a new section before the second set, and asks the device for one copy.
TEST_F(KvtuiSheet, TickingCollateOnTheSheetPrintsCollatedCopies) {
  const std::string source = KVT_SOURCE_DIR;
  const std::string script = " --script " + source + "/data/ui/collate_copies.ui --out " + root() + "/out --dump-settings";
  // The colour model last: its devmode is printed.
  const std::string models[] = {"--printer 'Ormix P-M2200' --model mono",
                                "--printer 'Ormix P-J3000' --ddd " + std::string(KVT_BIN_DIR) + "/PJ3000.DDD",
                                "--printer 'Ormix MF C4500'"};
  for (const std::string& model : models) {
    SCOPED_TRACE(model);
    const ToolRun sheet = RunTool(root(), "kvtui", model + script + " --save-devmode sheet.dm");
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    EXPECT_TRUE(Has(sheet.out, "  1031 Button \"&Collate\"\n")) << sheet.out;
    EXPECT_TRUE(Has(sheet.out, "  1031 Button \"&Collate\" checked focused\n")) << sheet.out;
    EXPECT_TRUE(Has(sheet.out, "0x0012 Collate (dmCollate) = 1 \"On\"\n")) << sheet.out;
  }
  std::ofstream(root() + "/two.job") << "document \"Collate\"\nset 0x200D 0x01020007\nset 0x1003 0\n"
                                        "page\n  text 300 300 \"Page 1\"\npage\n  text 300 300 \"Page 2\"\n";
  const ToolRun colour = RunTool(root(), "kvtprint", "--devmode sheet.dm two.job out.kvt --device out.prn");
  ASSERT_EQ(colour.exitCode, 0) << colour.err;
  const ToolRun dump = RunTool(root(), "kvtdump", "out.prn");
  ASSERT_EQ(dump.exitCode, 0) << dump.out << dump.err;
  std::vector<std::string> order;
  static const std::regex part(R"re(text="(Page \d)"|(new section)|@PJL SET (COPIES=\d))re");
  for (auto it = std::sregex_iterator(dump.out.begin(), dump.out.end(), part); it != std::sregex_iterator(); ++it) {
    order.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"COPIES=1", "Page 1", "Page 2", "new section", "Page 1", "Page 2"})) << dump.out;
}

// What the colour model's sheet sets is what it shows, played by the scripts of data/ui/: the covers
// dialog's OK with nothing changed closes it unasked; Enter in Edit Favourites' name box keeps the
// typed name, the typed comment and the new order; Defaults in the transparency dialog clears
// Interleave transparencies; a cascade of rules longer than the dialog's items settles; the header
// dialog's position buttons show the place of the line chosen in its list.
TEST_F(KvtuiSheet, TheSheetKeepsWhatTheUserSets) {
  const auto play = [&](const char* name) {
    const ToolRun run = RunTool(root(), "kvtui", kPrinter + "--dump-settings --script " + std::string(KVT_SOURCE_DIR) +
                                                     "/data/ui/" + name + ".ui --out " + root() + "/out");
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    EXPECT_FALSE(Has(run.out, "message box")) << name << ": " << run.out;
    return run.out;
  };
  const std::string covers = play("cover_insert_ok");
  EXPECT_TRUE(Has(covers, "  1632 Edit \"\" disabled\n")) << covers;
  EXPECT_TRUE(Has(covers, "line 5: child 1004 closed\n")) << covers;
  const std::string favourites = play("favourite_enter");
  EXPECT_TRUE(Has(favourites, "selection 1 [\"Default\", \"Trip notes\", \"Last settings\"")) << favourites;
  EXPECT_TRUE(Has(favourites, "  1702 Edit \"Two-sided, for the road\"\n")) << favourites;
  EXPECT_TRUE(Has(play("transparency_defaults"), "0x0521 Interleave transparencies  = 0 \"Off\"\n"));
  // The covers dialog's Defaults clears Print on the front cover (a flag item) with the front cover.
  const ToolRun coverDefaults = Play(kPrinter + "--dump-settings",
                              "devmode 0x0194 1\ndevmode 0x053C 1\nopen 520\ntab 1\nchild 1004\n  click 1090\n  ok\nend\nok\n", "covers");
  ASSERT_EQ(coverDefaults.exitCode, 0) << coverDefaults.err;
  EXPECT_TRUE(Has(coverDefaults.out, "0x053C Print on the front cover  = 0 \"Off\"\n")) << coverDefaults.out;
  const std::string header = play("header_positions");
  EXPECT_TRUE(Has(header, "focused selection 2 [\"Date\tOff\t\", \"Time\tOff\t\", \"User name\tOn\tTop right\"")) << header;
  EXPECT_TRUE(Has(header, "  1603 Button \"Top left\"\n  1604 Button \"Top centre\"\n  1605 Button \"Top right\" checked\n"))
      << header;
  EXPECT_TRUE(Has(header, "0x0161 Header position 3 (HdrPos3) = 4 \"Bottom left\"\n")) << header;
  const std::string cascade = play("defaults_cascade");
  EXPECT_TRUE(Has(cascade, "0x0184 Paper type  = 0 \"Printer's setting\"\n")) << cascade;
  EXPECT_TRUE(Has(cascade, "0x0169 Header italic (HdrFontItalic) = 0 \"Off\"\n")) << cascade;
}

// A time typed out of its range is refused with the range message, which names the item: Delayed
// print's hour and minute, and the fax send page's send time.
TEST_F(KvtuiSheet, OutOfRangeTimesAreRefusedByName) {
  for (const auto& [script, options] : {std::pair{"delay_print_range", ""}, std::pair{"fax_send_time_range", "--variant fax "}}) {
    const ToolRun run = RunTool(root(), "kvtui", kPrinter + options + "--script " + std::string(KVT_SOURCE_DIR) + "/data/ui/" +
                                                     script + ".ui --out " + root() + "/out");
    ASSERT_EQ(run.exitCode, 0) << script << ": " << run.err;
    EXPECT_TRUE(Has(run.out, "message box \"Printer Settings\": \"Hour must lie between 0 and 23.\" (warning; OK) -> 1\n"))
        << script << ": " << run.out;
    EXPECT_TRUE(Has(run.out, "message box \"Printer Settings\": \"Minute must lie between 0 and 59.\" (warning; OK) -> 1\n"))
        << script << ": " << run.out;
  }
}

// A fax number with a hyphen is refused with the message that says marks are refused and names the
// hyphen, and the number typed is not kept.
TEST_F(KvtuiSheet, AFaxNumberIsToldWhatIsRefused) {
  const ToolRun run = Play(kPrinter + "--variant fax", "open 4000\ntype 4018 \"03-1111-2222abc\"\nanswer ok\nclick 4003\nshow\ncancel\n", "number");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"Enter a fax number of digits and letters only, up to 128 characters: spaces, hyphens and other "
                           "marks are refused.  \"-\" cannot be typed here.\" (warning; OK) -> 1\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "  4018 Edit \"\" focused\n")) << run.out;
}

// A cascade that never settles (two rules that turn the time on and off again by turns) is told: the
// user hears why Defaults changed nothing, and the settings stay as they were.
TEST_F(KvtuiSheet, DefaultsTellsOfACascadeThatDoesNotSettle) {
  const std::string rule =
      "model \"{conflicts: [{id: %d, rule: {op: 1, id: %s, value: {type: %s, value: %d}}, action: 2, message: Round., "
      "conditions: [{op: 1, id: %s, value: {type: u8, value: %d}, join: 3}], solutions: [{op: 1, id: %s, value: {type: "
      "u8, value: %d}}]}]}\"\n";
  char on[512], off[512];
  std::snprintf(on, sizeof on, rule.c_str(), 62, "0x0510", "u8", 0, "0x0511", 0, "0x0511", 1);
  std::snprintf(off, sizeof off, rule.c_str(), 63, "0x0511", "u8", 1, "0x0510", 0, "0x0511", 0);
  const std::string script =
      std::string(on) + off +
      "model \"{document_option_items: [{id: 80, name: \\\"Off\\\", ref_category: 0, ref_id: 0, size: 0, conflicts: [62], "
      "requirements: [], value: {type: u8, value: 0}, icon: 0}]}\"\n"
      "model \"{document_option_items: [{id: 81, name: \\\"On\\\", ref_category: 0, ref_id: 0, size: 0, conflicts: [63], "
      "requirements: [], value: {type: u8, value: 1}, icon: 0}]}\"\n"
      "devmode 0x0521 1\nopen 520\ntab 1\nchild 1001\n  answer ok\n  click 1090\n  show\n  ok\nend\nok\n";
  const ToolRun run = Play(kPrinter + "--dump-settings", script, "round");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_TRUE(Has(run.out, "message box \"Printer Settings\": \"The defaults could not be restored: the rules of the "
                           "settings keep changing one another. The settings are left as they were.\" (warning; OK)"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "0x0521 Interleave transparencies  = 1 \"On\"\n")) << run.out;
}

// How a script of data/ui/ is played: as the kvtui command in its leading comment lines says (up to
// the first ")", ":" or ","), once without its bracketed options and once with each. The look walks
// are played, and their pictures compared, by the golden-picture test.
struct UiScript {
  std::string name;     // of the script and the way it is played
  std::string script;   // the file's stem
  std::string options;  // as the header writes them; empty when it names no kvtui command
};

void PrintTo(const UiScript& play, std::ostream* out) { *out << play.script << ".ui: " << play.options; }

std::vector<UiScript> ScriptsAsTheirHeadersSay() {
  std::vector<UiScript> plays;
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KVT_SOURCE_DIR) + "/data/ui")) {
    if (entry.path().extension() == ".ui" && entry.path().stem().string().rfind("look_", 0) != 0) files.insert(entry.path());
  }
  for (const std::filesystem::path& file : files) {
    const std::string stem = file.stem().string();
    std::ifstream in(file);
    std::string header;
    for (std::string line; std::getline(in, line) && line.rfind("#", 0) == 0;) {
      header += line.substr(std::min(line.find_first_not_of("# "), line.size())) + " ";
    }
    const size_t at = header.find("kvtui --");
    if (at == std::string::npos) {
      plays.push_back({stem, stem, ""});
      continue;
    }
    const std::string command = header.substr(at + 6, header.find_first_of("):,", at) - at - 6);
    std::string base;
    std::vector<std::string> choices;
    for (size_t i = 0; i < command.size(); ++i) {
      const size_t close = command[i] == '[' ? command.find(']', i) : std::string::npos;
      if (close == std::string::npos) {
        base += command[i];
        continue;
      }
      choices.push_back(command.substr(i + 1, close - i - 1));
      i = close;
    }
    plays.push_back({stem, stem, base});
    for (const std::string& choice : choices) {
      std::string name = stem + "_with_" + choice;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      plays.push_back({name, stem, base + " " + choice});
    }
  }
  return plays;
}

TEST(UiScripts, EveryScriptOfDataUiSaysHowItIsPlayed) {
  for (const UiScript& play : ScriptsAsTheirHeadersSay()) {
    EXPECT_NE(play.options.find("--"), std::string::npos) << play.script << ".ui names no kvtui command in its header";
  }
}

class UiScriptPlays : public KvtuiSheet, public ::testing::WithParamInterface<UiScript> {};

TEST_P(UiScriptPlays, AsItsHeaderSays) {
  const UiScript& play = GetParam();
  std::string options = play.options;
  for (const auto& [word, meant] : {std::pair<std::string, std::string>{"<name>", "'Ormix MF C4500'"},
                                    {"kvtres.vrm", std::string(KVT_BIN_DIR) + "/kvtres.vrm"}}) {
    if (const size_t at = options.find(word); at != std::string::npos) options.replace(at, word.size(), meant);
  }
  const ToolRun run = RunTool(root(), "kvtui",
                              options + " --script " + KVT_SOURCE_DIR + "/data/ui/" + play.script + ".ui --out " + root());
  EXPECT_EQ(run.exitCode, 0) << options << "\n" << run.err << run.out;
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(DataUi, UiScriptPlays, ::testing::ValuesIn(ScriptsAsTheirHeadersSay()),
                         [](const ::testing::TestParamInfo<UiScript>& info) { return info.param.name; });

}  // namespace
}  // namespace kvt::test

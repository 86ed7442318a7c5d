// kvtui as a new user runs it from the README: a script of data/ui/ on kvtres.vrm, pictures written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kvtui_run.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

// A script of data/ui/ played on the colour printer's document sheet.
Outcome PlayOnPrinterSheet(const std::string& script, const std::string& out) {
  return Kvtui("--printer \"Ormix MF C4500\" --script " + std::string(KVT_SOURCE_DIR) + "/data/ui/" + script +
               " --out " + out);
}

using KvtuiTest = SandboxTest;

TEST_F(KvtuiTest, PlaysAScriptOnAPrintersDocumentSheet) {
  const std::string out = root() + "/sheet";
  const Outcome run = PlayOnPrinterSheet("document_sheet.ui", out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("document sheet of \"Ormix MF C4500\" opens"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("sheet ended with 1"), std::string::npos) << run.output;
  png_uint_32 width = 0;
  EXPECT_FALSE(ReadPng(out + "/document_sheet-page-detail.png", &width).empty());
}

// The stamp page's child dialogs play inside "child" blocks: a new stamp named by its text is made
// and the pictures of each dialog are written under the name of the button that opened it.
TEST_F(KvtuiTest, PlaysStepsInTheChildDialogsOfAPage) {
  const std::string out = root() + "/stamps";
  const Outcome run = Kvtui("--printer \"Ormix MF C4500\" --script " + std::string(KVT_SOURCE_DIR) +
                            "/data/ui/stamp_sheet.ui --out " + out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("child 1358 closed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("refused"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("sheet ended with 1"), std::string::npos) << run.output;
  png_uint_32 width = 0;
  EXPECT_FALSE(ReadPng(out + "/stamp_sheet-child1358-new-stamp.png", &width).empty());
  EXPECT_FALSE(ReadPng(out + "/stamp_sheet-child1091-header-print.png", &width).empty());
}

// Steps in a child block play in the child sheet its button opens; the detail script's
// empty mail address shows its message before the address is typed.
TEST_F(KvtuiTest, PlaysStepsInsideTheChildSheetAButtonOpens) {
  const std::string out = root() + "/graphics";
  const Outcome run = PlayOnPrinterSheet("graphics_sheet.ui", out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("0 #32770 \"Colour Profile\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("sheet ended with 1"), std::string::npos) << run.output;
  png_uint_32 width = 0;
  EXPECT_FALSE(ReadPng(out + "/graphics_sheet-child1087-tab-balance.png", &width).empty());

  const Outcome detail = PlayOnPrinterSheet("detail_sheet.ui", out);
  ASSERT_EQ(detail.status, 0) << detail.output;
  EXPECT_NE(detail.output.find("but Mail address is empty"), std::string::npos) << detail.output;
  EXPECT_NE(detail.output.find("sheet ended with 1"), std::string::npos) << detail.output;
}

// The output page's buttons open their dialogs, each played by its own steps.
TEST_F(KvtuiTest, PlaysStepsOnTheDialogsAPagesButtonsOpen) {
  const std::string out = root() + "/output";
  const Outcome run = Kvtui("--printer \"Ormix MF C4500\" --script " + std::string(KVT_SOURCE_DIR) +
                            "/data/ui/output_sheet.ui --out " + out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("child 1001 closed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("sheet ended with 1"), std::string::npos) << run.output;
  png_uint_32 width = 0;
  EXPECT_FALSE(ReadPng(out + "/output_sheet-child1006-dialog-manual-tray.png", &width).empty());
}

TEST_F(KvtuiTest, PlaysTheSettingsScriptAndWritesItsPictures) {
  const std::string out = root() + "/pictures";
  const Outcome run = Kvtui("--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --script " + KVT_SOURCE_DIR +
                        "/data/ui/settings.ui --out " + out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("heard WM_INITDIALOG"), std::string::npos);
  EXPECT_NE(run.output.find("1002 Edit \"Office printer\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("1005 Button \"&Collate\" checked"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("heard WM_COMMAND 1005 BN_CLICKED"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("dialog 100 ended with 1"), std::string::npos) << run.output;
  png_uint_32 width = 0;
  const auto opened = ReadPng(out + "/settings-open.png", &width);
  const auto filled = ReadPng(out + "/settings-filled.png", &width);
  ASSERT_FALSE(opened.empty());
  ASSERT_FALSE(filled.empty());
  EXPECT_GT(width, 100u);
  EXPECT_NE(opened, filled);  // the typed name and the check mark show
  // OK right after a picture: the last picture again, under its own name.
  EXPECT_EQ(ReadPng(out + "/settings-final.png", &width), filled);
}

// Pictures taken again with no step between, under the name of the one before or another, are all
// written whole.
TEST_F(KvtuiTest, PicturesOfAnUnchangedDialogAreWrittenUnderEveryName) {
  const std::string out = root() + "/again";
  std::ofstream(root() + "/again.ui") << "open 100\nsnap open\nsnap final\nsnap other\nok\n";
  const Outcome run = Kvtui("--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --script " + root() + "/again.ui --out " + out);
  ASSERT_EQ(run.status, 0) << run.output;
  png_uint_32 width = 0;
  const auto opened = ReadPng(out + "/again-open.png", &width);
  ASSERT_FALSE(opened.empty());
  for (const char* name : {"final", "other"}) EXPECT_EQ(ReadPng(out + "/again-" + std::string(name) + ".png", &width), opened) << name;
}

// A dialog whose label is cut and whose edit lies over a check box plays to its end, and kvtui says
// what a user would see wrong on stderr and ends with 1.
TEST_F(KvtuiTest, ADialogWithLayoutFaultsFailsTheSession) {
  std::ofstream(root() + "/cramped.ui") << "open 330\nok\n";
  const std::string run = std::string(KVT_BIN_DIR) + "/kvtui --module " + KVT_BIN_DIR + "/usertest.vrm --script " + root() +
                          "/cramped.ui --out " + root() + " 2>" + root() + "/stderr.txt >/dev/null";
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string stderrText = ReadHostFile(root() + "/stderr.txt");
  EXPECT_NE(stderrText.find("cramped-open: control 3301 (\"A label far longer than its rectangle\"): its label does not fit"),
            std::string::npos)
      << stderrText;
  EXPECT_NE(stderrText.find("control 3302 (\"&Collate\") lies over control 3303"), std::string::npos) << stderrText;
  // Each fault is told once, though every picture of the dialog shows it.
  EXPECT_EQ(stderrText.find("control 3301", stderrText.find("control 3301") + 1), std::string::npos) << stderrText;
}

TEST_F(KvtuiTest, BadScriptsAndArgumentsAreRefusedWithTheirReason) {
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {{"open 100\nwiggle 3\n", "line 2: unknown step \"wiggle\""},
                        {"click 1005\n", "line 1: \"open\" must come first"},
                        {"open 100\nsnap ../escape\n", "line 2: \"snap\" is missing or has a bad argument"},
                        {"open 100\ntype 1002 \"unterminated\n", "line 2"},
                        {"open 100\nchild 1005\nshow\n", "a \"child\" block has no \"end\""},
                        {"open 100\nend\n", "line 2: \"end\" without \"child\""},
                        {"# nothing\n", "opens no template"}};
  for (const Case& c : cases) {
    const std::string path = root() + "/bad.ui";
    std::ofstream(path) << c.script;
    const Outcome run = Kvtui("--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --script " + path + " --out " + root());
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
  std::ofstream(root() + "/missing.ui") << "open 4242\nok\n";
  const Outcome missing = Kvtui("--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --script " + root() + "/missing.ui --out " + root());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("no dialog template 4242"), std::string::npos) << missing.output;
  EXPECT_EQ(Kvtui("--script").status, 2);
}

TEST_F(KvtuiTest, RendersAPictureForItemsSetByIdAtEveryDepth) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm";
  for (const char* bits : {"8", "16", "24", "32"}) {
    for (const char* model : {"colour", "mono"}) {
      if (std::string(model) == "mono" && std::string(bits) != "8") continue;
      const std::string png = root() + "/layout" + bits + model + ".png";
      const Outcome run = Kvtui(module + " --picture layout --model " + model +
                                " --set 0x127=4 --set 0x108=3 --set 0x10=2 --bpp " + bits + " --png " + png);
      ASSERT_EQ(run.status, 0) << run.output;
      png_uint_32 width = 0;
      EXPECT_FALSE(ReadPng(png, &width).empty()) << bits << model;
    }
  }
  // The pictures kvtui draws without a layer of parts or straight into the picture.
  for (const char* picture : {"colour", "stamp"}) {
    const Outcome run = Kvtui(module + " --picture " + picture + " --png " + root() + "/p.png");
    EXPECT_EQ(run.status, 0) << picture << run.output;
  }
  // Staple 12 with the finisher installed (without it the staple item is not usable and keeps its default).
  const Outcome uncovered =
      Kvtui(module + " --picture layout --set 0x1002=1 --set 0x140=12 --png " + root() + "/x.png");
  EXPECT_EQ(uncovered.status, 1);
  EXPECT_NE(uncovered.output.find("no picture for these settings"), std::string::npos) << uncovered.output;
  const Outcome text = Kvtui(module + " --picture layout --set 0x129=1 --png " + root() + "/x.png");
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.output.find("no number"), std::string::npos) << text.output;
  EXPECT_EQ(Kvtui(module + " --picture layout --set 0x140 --png " + root() + "/x.png").status, 2);
  EXPECT_EQ(Kvtui(module + " --picture dial --png " + root() + "/x.png").status, 2);
  EXPECT_EQ(Kvtui(module + " --picture layout --model laser --png " + root() + "/x.png").status, 2);
}

// Black and white (colour mode 1) shows the colour-adjustment sample and the graphics picture in
// greys only, on the colour model and on the monochrome one; colour mode 2 keeps the sample's colours.
TEST_F(KvtuiTest, BlackAndWhiteSettingsArePicturedInGreys) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm";
  struct Case {
    const char* arguments;
    bool grey;
  };
  const Case cases[] = {{"--picture colour --set 0x10E=1", true},
                        {"--picture colour --set 0x10E=2", false},
                        {"--picture colour --model mono", true},
                        {"--picture graphics --model mono", true},
                        {"--picture graphics --set 0x10E=1", true},
                        {"--picture graphics --set 0x10E=1 --set 0x10F=8", true}};
  for (const Case& c : cases) {
    const std::string png = root() + "/picture.png";
    const Outcome run = Kvtui(module + " " + c.arguments + " --bpp 24 --png " + png);
    ASSERT_EQ(run.status, 0) << c.arguments << run.output;
    png_uint_32 width = 0;
    const std::vector<png_byte> rgb = ReadPng(png, &width);
    ASSERT_FALSE(rgb.empty()) << c.arguments;
    bool grey = true;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) grey = grey && rgb[i] == rgb[i + 1] && rgb[i + 1] == rgb[i + 2];
    EXPECT_EQ(grey, c.grey) << c.arguments;
  }
}

// The colour model's hardware picture with the finisher and the feeder installed: the images of its
// image-condition records (the body at 44, 1 with its lid and cassettes, the feeder under it at 44, 23,
// the finisher at 100, 2 with the magenta around its tray left transparent, the fax handset at 32, 5)
// over the button face, pixel for pixel at every true-colour depth.
TEST_F(KvtuiTest, HardwarePictureShowsTheModelImagesOfTheInstalledOptions) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm";
  for (const char* bits : {"24", "32"}) {
    const std::string png = root() + "/hardware" + bits + ".png";
    const Outcome run =
        Kvtui(module + " --picture hardware --set 0x1002=1 --set 0x1003=1 --bpp " + bits + " --png " + png);
    ASSERT_EQ(run.status, 0) << run.output;
    png_uint_32 width = 0;
    const std::vector<png_byte> rgb = ReadPng(png, &width);
    ASSERT_FALSE(rgb.empty());
    const auto at = [&](png_uint_32 x, png_uint_32 y) {
      const size_t i = (size_t{y} * width + x) * 3;
      return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    const std::vector<int> face = {192, 192, 192}, edge = {70, 70, 70}, lid = {230, 230, 230}, handle = {110, 110, 110},
                           panel = {40, 60, 120}, handset = {60, 60, 60};
    struct Probe {
      png_uint_32 x, y;
      std::vector<int> colour;
    };
    for (const Probe& p : {Probe{5, 5, face}, Probe{44, 1, edge}, Probe{50, 3, lid}, Probe{83, 8, panel},
                           Probe{70, 27, handle}, Probe{44, 31, edge}, Probe{100, 2, edge}, Probe{118, 3, face},
                           Probe{118, 11, handle}, Probe{36, 10, handset}, Probe{33, 10, face}}) {
      EXPECT_EQ(at(p.x, p.y), p.colour) << bits << " bpp at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace kvt::test

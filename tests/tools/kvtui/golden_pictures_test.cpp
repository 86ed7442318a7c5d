// Every page and dialog as a user sees it, against pictures that were looked at before they were
// stored (tests/tools/kvtui/golden), each with the texts and states of its controls beside it: the sheets of both variants on the colour and monochrome models
// (the P-J3000's walked and checked too) played by the look_*.ui walks of data/ui (at 96 pixels per inch, and the pages at 120), and the
// templates no button of those sheets opens. Every walk, at 96 and at 120 pixels per inch, must also
// pass kvtui's layout checks.
//
// After a change that is meant to change pictures, store them again with scripts/update-goldens.sh
// and look at each picture it lists before committing it.
#include <gtest/gtest.h>

#include "control_report.h"
#include "dialog_picture.h"
#include "kvtui_run.h"
#include "template_window.h"
#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "support/golden.h"
#include "support/sandbox_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvt::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(KVT_SOURCE_DIR) / "tests/tools/kvtui/golden";

// A picture and, beside it, the state of its window's controls as text: a label that changes by one
// letter shows in both.
void ExpectLikeGolden(const fs::path& picture, const fs::path& golden) {
  ExpectPictureLikeGolden(picture.string(), golden.string());
  ExpectTextLikeGolden(fs::path(picture).replace_extension(".txt").string(), fs::path(golden).replace_extension(".txt").string());
}

// Which of a walk's pictures are kept as golden pictures; the others are only checked by kvtui.
enum class Kept { kAll, kPages, kNone };

struct Walk {
  const char* name;     // the folder of its golden pictures
  std::string options;  // kvtui's options besides --script and --out
  const char* script;   // in data/ui
  Kept kept;
};

constexpr const char* kColour = "--printer \"Ormix MF C4500\"";
constexpr const char* kMono = "--printer \"Ormix P M2200\" --model mono";
// The P-J3000, whose sheets look as the P-M2200's: its walks are checked, not kept.
const std::string kJapanese = std::string("--printer \"Ormix P J3000\" --ddd ") + KVT_BIN_DIR + "/PJ3000.DDD";

const Walk kWalks[] = {
    {"document", kColour, "look_document.ui", Kept::kAll},
    {"document_mono", kMono, "look_document_mono.ui", Kept::kAll},
    {"document_120", "--printer \"Ormix MF C4500\" --ppi 120", "look_document.ui", Kept::kPages},
    {"document_mono_120", "--printer \"Ormix P M2200\" --model mono --ppi 120", "look_document_mono.ui", Kept::kNone},
    {"device", "--printer \"Ormix MF C4500\" --sheet device --rights admin", "look_device.ui", Kept::kAll},
    {"device_mono", "--printer \"Ormix P M2200\" --model mono --sheet device --rights admin", "look_device.ui", Kept::kAll},
    {"document_pj3000", kJapanese, "look_document_mono.ui", Kept::kNone},
    {"device_pj3000", kJapanese + " --sheet device --rights admin", "look_device.ui", Kept::kNone},
    {"device_120", "--printer \"Ormix MF C4500\" --sheet device --rights admin --ppi 120", "look_device.ui", Kept::kNone},
    {"fax_document", "--printer \"Ormix MF C4500\" --variant fax", "look_fax_document.ui", Kept::kAll},
    {"fax_document_120", "--printer \"Ormix MF C4500\" --variant fax --ppi 120", "look_fax_document.ui", Kept::kAll},
    {"fax_device", "--printer \"Ormix MF C4500\" --variant fax --sheet device --rights admin", "look_fax_device.ui", Kept::kAll},
    {"fax_device_120", "--printer \"Ormix MF C4500\" --variant fax --sheet device --rights admin --ppi 120", "look_fax_device.ui",
     Kept::kNone},
};

// A picture the walk keeps: not the last one of a dialog, which shows it as it was pictured before,
// and for a walk that keeps its pages only, none of a dialog a button opened.
bool IsKept(const Walk& walk, const std::string& file) {
  if (walk.kept == Kept::kNone || !file.ends_with(".png") || file.ends_with("-final.png")) return false;
  return walk.kept == Kept::kAll || file.find("-child") == std::string::npos;
}

using GoldenPictures = SandboxTest;

TEST_F(GoldenPictures, EveryPageAndDialogOfTheSheetsLooksAsStored) {
  // The walks run side by side, each in a sandbox of its own.
  std::vector<FILE*> running;
  for (const Walk& walk : kWalks) {
    const fs::path sandbox = fs::path(root()) / "sandboxes" / walk.name;
    fs::create_directories(sandbox);
    running.push_back(StartKvtui(walk.options + " --script " + KVT_SOURCE_DIR + "/data/ui/" + walk.script +
                                     " --out " + (fs::path(root()) / walk.name).string(),
                                 sandbox.string()));
  }
  std::vector<Outcome> outcomes;
  for (FILE* pipe : running) outcomes.push_back(Finish(pipe));
  for (size_t i = 0; i < std::size(kWalks); ++i) {
    const Walk& walk = kWalks[i];
    SCOPED_TRACE(walk.name);
    const fs::path out = fs::path(root()) / walk.name;
    EXPECT_EQ(outcomes[i].status, 0) << outcomes[i].output;
    if (walk.kept == Kept::kNone || outcomes[i].status != 0) continue;
    if (UpdatingGoldens()) fs::remove_all(kGolden / walk.name);
    std::vector<fs::path> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
      if (IsKept(walk, entry.path().filename().string())) made.push_back(entry.path());
    }
    std::sort(made.begin(), made.end());
    for (const fs::path& picture : made) ExpectLikeGolden(picture, kGolden / walk.name / picture.filename());
    // And no golden picture that the walk no longer makes.
    ASSERT_TRUE(fs::is_directory(kGolden / walk.name));
    for (const fs::directory_entry& entry : fs::directory_iterator(kGolden / walk.name))
      EXPECT_TRUE(fs::exists(out / entry.path().filename())) << entry.path() << " was not made";
  }
}

// Templates no button of the walked sheets opens, as they are laid out: the folding dialog, the
// margin sheet's tabs, the job-type and accounting dialogs, the other cover dialogs, the fax forms,
// senders, phone book and its duplicate question, the short communication settings and the
// accounting variants of the device page.
constexpr int kDialogs[] = {934, 533, 3340, 3377, 3400, 3550, 3520, 867, 3670, 4200, 4300, 4500, 4700, 4423};
constexpr int kPages[] = {2590, 2770, 2440, 3430, 3580, 4703};

TEST_F(GoldenPictures, TemplatesNoSheetButtonOpensLookAsStored) {
  HMODULE module = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(module, nullptr);
  const fs::path out = fs::path(root()) / "templates";
  fs::create_directories(out);
  if (UpdatingGoldens()) fs::remove_all(kGolden / "templates");
  const auto picture = [&](HWND window, int id) {
    ASSERT_NE(window, nullptr) << id;
    ShowWindow(window, SW_SHOW);
    const fs::path made = out / (std::to_string(id) + ".png");
    std::string error;
    ASSERT_TRUE(kvt::ui::WriteDialogPicture(window, made.string(), &error)) << id << ": " << error;
    ASSERT_TRUE(kvt::ui::WriteWindowState(window, fs::path(made).replace_extension(".txt").string(), &error)) << error;
    ExpectLikeGolden(made, kGolden / "templates" / made.filename());
    DestroyWindow(window);
  };
  for (int id : kDialogs) picture(CreateDialogParamW(module, MAKEINTRESOURCEW(id), nullptr, &QuietDialog, 0), id);
  for (int id : kPages) picture(OpenTemplateAsPage(module, id), id);
  kvt::res::FreeDataModule(module);
}

// The preview pictures as they show what will print: each set of settings beside another that the
// preview's tables tell apart, drawn as the property pages draw them (kvtui --picture), each against
// its golden picture, and each pair different. The paper page itself shows the page order's line
// with its picture and the layout picture of four pages down, then right.
struct Preview {
  const char* name;
  const char* settings;  // kvtui's options after --picture
};
const Preview kPreviews[] = {
    {"order-2up-left-to-right", "layout --set 0x127=2 --set 0x108=1"},
    {"order-2up-right-to-left", "layout --set 0x127=2 --set 0x108=2"},
    {"order-4up-right-down", "layout --set 0x127=4 --set 0x108=3"},
    {"order-4up-down-right", "layout --set 0x127=4 --set 0x108=4"},
    {"order-4up-left-down", "layout --set 0x127=4 --set 0x108=5"},
    {"order-4up-down-left", "layout --set 0x127=4 --set 0x108=6"},
    {"landscape-4up-right-down", "layout --set 0x7=2 --set 0x127=4 --set 0x108=3"},
    {"landscape-4up-down-right", "layout --set 0x7=2 --set 0x127=4 --set 0x108=4"},
    {"order-32up-right-down", "layout --set 0x127=32 --set 0x108=3"},
    {"order-32up-down-right", "layout --set 0x127=32 --set 0x108=4"},
    {"duplex-long-edge", "layout --set 0x10=2"},
    {"duplex-short-edge", "layout --set 0x10=3"},
    {"landscape-2up-left-to-right", "layout --set 0x7=2 --set 0x127=2 --set 0x108=1"},
    {"landscape-2up-right-to-left", "layout --set 0x7=2 --set 0x127=2 --set 0x108=2"},
    {"4up-document-page-orientation", "layout --set 0x127=4 --set 0x108=3 --set 0x126=1"},
    {"4up-landscape-page-orientation", "layout --set 0x127=4 --set 0x108=3 --set 0x126=2"},
    {"mixsize-plain", "mixsize --set 0x531=0"},
    {"mixsize-mixed", "mixsize --set 0x531=1"},
    {"mixsize-a3-mixed", "mixsize --set 0x8=8 --set 0x531=1"},
    {"mixsize-a3-mixed-turned", "mixsize --set 0x8=8 --set 0x531=1 --set 0x1B5=2"},
    {"staple-bottom-left", "layout --set 0x1002=1 --set 0x140=8"},
    {"staple-on-the-fold", "layout --set 0x1002=1 --set 0x140=11"},
    {"graphics-standard", "graphics --set 0x10E=2 --set 0x125=1"},
    {"graphics-presentation", "graphics --set 0x10E=2 --set 0x125=3"},
    {"order-16up-right-down", "layout --set 0x127=16 --set 0x108=3"},
    {"order-16up-left-down", "layout --set 0x127=16 --set 0x108=5"},
    {"punch-left-4-holes", "layout --set 0x1002=1 --set 0x155=1 --set 0x1BD=1"},
    {"punch-left-3-holes", "layout --set 0x1002=1 --set 0x155=1 --set 0x1BD=2"},
    {"mixsize-a3-punch-2-holes", "mixsize --set 0x8=8 --set 0x531=1 --set 0x157=1 --set 0x1BD=0"},
    {"mixsize-a3-punch-4-holes", "mixsize --set 0x8=8 --set 0x531=1 --set 0x157=1 --set 0x1BD=1"},
    {"poster-upright", "layout --set 0x141=1 --set 0x1B5=0"},
    {"poster-turned", "layout --set 0x141=1 --set 0x1B5=3"},
    {"landscape-rotation-1-turned", "layout --set 0x7=2 --set 0x1B5=1"},
    {"landscape-rotation-2-upright", "layout --set 0x7=2 --set 0x1B5=2"},
    {"mixsize-a3-portrait-rotation-1-upright", "mixsize --set 0x8=8 --set 0x7=1 --set 0x531=1 --set 0x1B5=1"},
    {"mixsize-a3-landscape-rotation-1-turned", "mixsize --set 0x8=8 --set 0x7=2 --set 0x531=1 --set 0x1B5=1"},
    {"duplex-staple-right", "layout --set 0x1002=1 --set 0x10=2 --set 0x140=5"},
    {"duplex-staple-left", "layout --set 0x1002=1 --set 0x10=2 --set 0x140=1"},
    {"duplex-short-edge-4up-staple-bottom", "layout --set 0x1002=1 --set 0x10=3 --set 0x127=4 --set 0x108=3 --set 0x140=7"},
    {"duplex-short-edge-4up-staple-top", "layout --set 0x1002=1 --set 0x10=3 --set 0x127=4 --set 0x108=3 --set 0x140=3"},
    {"booklet-in-parts", "layout --set 0x141=2 --set 0x1BE=5"},
    {"booklet-whole", "layout --set 0x141=2 --set 0x1BE=0"},
    {"mixsize-a3-small-feed-short-edge", "mixsize --set 0x8=8 --set 0x531=1 --set 0x148=1"},
    {"mixsize-a3-small-feed-long-edge", "mixsize --set 0x8=8 --set 0x531=1 --set 0x148=2"},
    {"mixsize-a4-small-feed-short-edge", "mixsize --set 0x8=9 --set 0x7=2 --set 0x531=1 --set 0x148=1"},
    {"mixsize-a4-small-feed-long-edge", "mixsize --set 0x8=9 --set 0x7=2 --set 0x531=1 --set 0x148=2"},
};

// Two pictures drawn in one run differ in a pixel (their drawing has no text to vary).
bool Differ(const fs::path& a, const fs::path& b) {
  png_uint_32 width = 0, otherWidth = 0;
  const std::vector<png_byte> one = ReadPng(a.string(), &width);
  const std::vector<png_byte> other = ReadPng(b.string(), &otherWidth);
  return one != other;
}

TEST_F(GoldenPictures, PreviewsShowWhatWillPrint) {
  const fs::path out = fs::path(root()) / "previews";
  fs::create_directories(out);
  if (UpdatingGoldens()) fs::remove_all(kGolden / "previews");
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --bpp 24 --picture ";
  for (const Preview& p : kPreviews) {
    const fs::path made = out / (std::string(p.name) + ".png");
    const Outcome run = Kvtui(module + p.settings + " --png " + made.string());
    ASSERT_EQ(run.status, 0) << p.name << ": " << run.output;
    ExpectPictureLikeGolden(made.string(), (kGolden / "previews" / made.filename()).string());
  }
  for (size_t i = 0; i + 1 < std::size(kPreviews); i += 2) {
    EXPECT_TRUE(Differ(out / (std::string(kPreviews[i].name) + ".png"), out / (std::string(kPreviews[i + 1].name) + ".png")))
        << kPreviews[i].name << " and " << kPreviews[i + 1].name << " look alike";
  }
  std::ofstream(root() + "/order.ui") << "open 520\nselect 1351 \"4 pages\"\nselect 1007 \"Down, right\"\nsnap page\nok\n";
  const Outcome sheet = Kvtui(std::string(kColour) + " --script " + root() + "/order.ui --out " + out.string());
  ASSERT_EQ(sheet.status, 0) << sheet.output;
  ExpectLikeGolden(out / "order-page.png", kGolden / "previews" / "paper-page-4up-down-right.png");
}

}  // namespace
}  // namespace kvt::test

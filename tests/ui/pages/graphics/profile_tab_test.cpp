// The colour profile tab over a sheet of the colour model, with profiles of Debian's colord-data: an
// RGB monitor profile is taken, a printer-class CMYK one and a missing file are refused with their
// messages, a stored profile that is gone or unterminated is dropped when the tab opens, a path
// too long for its ANSI form is refused without being checked; the image combo's entries and the
// defaults button.
#include "pages/graphics/profile_tab.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/path_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ui_test {
namespace {

using kvt::test::ShownMessageBoxes;

constexpr LONG kProfileTab = 27;
constexpr int kProfileTemplate = 507;
constexpr LONG kMonitorCombo = 1081, kImageCombo = 1082, kDefaults = 1090;
const UiWndInfo kProfileWindow = {kProfileTab, &uiCtlInfoICCProfile, nullptr};
constexpr DDMID kMonitorOn = 0x517, kMonitorPath = 0x728, kImageOn = 0x518, kImageStandard = 0x519, kImagePath = 0x729;
constexpr DDMID kProfileKind = 0x11E;
constexpr LONG kProfileFiles = 2;  // the kind whose combos choose files
constexpr char kColordSrgb[] = "/usr/share/color/icc/colord/sRGB.icc";
constexpr char16_t kMonitorProfile[] = u"C:\\Color\\sRGB.icc";
constexpr char16_t kPrinterProfile[] = u"C:\\Color\\Press.icc";
constexpr char16_t kGoneProfile[] = u"C:\\Color\\Gone.icc";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileTabTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (!std::filesystem::exists(kColordSrgb)) GTEST_SKIP() << "colord-data is not installed";
    const std::string srgb = ReadBytes(kColordSrgb);
    ASSERT_GE(srgb.size(), 132u);
    WriteHostFile(kvt::HostPath(kMonitorProfile), srgb);
    // The same profile as a printer's CMYK profile.
    std::string press = srgb;
    press.replace(12, 8, "prtrCMYK");
    WriteHostFile(kvt::HostPath(kPrinterProfile), press);
    MakeSheet({&kProfileWindow});
  }
  void Open() {
    page_ = OpenPage(kProfileTab, UI_WND_CHILDTAB, kProfileTemplate, true);
    ASSERT_NE(page_, nullptr);
  }
  std::u16string StoredPath() {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(kMonitorPath, table_->current.devmode, table_->current.printerData, &type, &size, &value),
              DdmOk);
    return value != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(value)) : u"";
  }
  void StorePath(const std::u16string& path, DDMID item = kMonitorPath) {
    const WCHAR* data = path.c_str();
    ASSERT_EQ(ddm_SetValue(item, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                           static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)), &data),
              DdmOk);
  }
  HWND page_ = nullptr;
};

TEST_F(ProfileTabTest, ChosenProfilesAreCheckedBeforeTheyAreTaken) {
  Open();
  MsgInfo info = Context(page_, kProfileTab);
  struct Case {
    std::u16string path;
    bool taken;
    std::u16string message;  // empty: none
  };
  const std::u16string tooLong = u"C:\\Color\\" + std::u16string(130, u'x') + u".icc";
  const Case cases[] = {
      {kPrinterProfile, false, u"The file is not a colour profile that the printer can use."},
      {kGoneProfile, false, u"The colour profile cannot be opened:\nGone.icc"},
      // Refused for its length, never cut and checked as another file.
      {tooLong, false, u"The path of the profile is too long. Choose a file with a shorter path."},
      {kMonitorProfile, true, u""},
  };
  for (const Case& c : cases) {
    kvt::test::ResetMessageBoxes();
    EXPECT_EQ(uiDspPro_CheckFileNameMonitor(&info, c.path.c_str(), 0, 0), c.taken ? TRUE : FALSE);
    const auto boxes = ShownMessageBoxes();
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, u"Printer Settings");
      EXPECT_NE(boxes[0].flags & MB_ICONWARNING, 0u);
    }
    if (!c.taken) {
      EXPECT_EQ(Value(kMonitorOn), 0) << "nothing changes";
      EXPECT_EQ(StoredPath(), u"");
    }
  }
  EXPECT_EQ(Value(kMonitorOn), 1);
  EXPECT_EQ(StoredPath(), kMonitorProfile);
  uiFreeMsgInfo(&info);
}

TEST_F(ProfileTabTest, AStoredProfileThatIsGoneIsDroppedWhenTheTabOpens) {
  SetValue(kMonitorOn, 1);
  StorePath(kGoneProfile);
  Open();
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The colour profile cannot be opened:\nGone.icc");
  EXPECT_EQ(Value(kMonitorOn), 0);
  EXPECT_EQ(StoredPath(), u"");
  HWND combo = GetDlgItem(page_, kMonitorCombo);
  EXPECT_EQ(kvt::test::Lines(combo), std::vector<std::u16string>{u"(no profile)"});
  EXPECT_EQ(kvt::test::Selection(combo), 0);
}

TEST_F(ProfileTabTest, AStoredUsableProfileIsShownAndChosen) {
  SetValue(kMonitorOn, 1);
  StorePath(kMonitorProfile);
  Open();
  EXPECT_TRUE(ShownMessageBoxes().empty());
  HWND combo = GetDlgItem(page_, kMonitorCombo);
  EXPECT_EQ(kvt::test::Lines(combo), (std::vector<std::u16string>{u"(no profile)", u"sRGB.icc"}));
  EXPECT_EQ(kvt::test::Selection(combo), 1);
  EXPECT_EQ(Value(kMonitorOn), 1);
}

TEST_F(ProfileTabTest, AnUnterminatedStoredPathIsRefusedWithinItsItem) {
  // An application's devmode: the path item filled to its last byte without a terminator.
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  ASSERT_EQ(ddm_GetValue(kMonitorPath, table_->current.devmode, table_->current.printerData, &type, &size, &value),
            DdmOk);
  auto* text = reinterpret_cast<WCHAR*>(value);
  for (size_t i = 0; i < 129; ++i) text[i] = u'A';
  SetValue(kMonitorOn, 1);
  MsgInfo info = Context(nullptr, kProfileTab);
  info.devmode = table_->current.devmode;
  info.printerData = table_->current.printerData;
  std::u16string path = u"kept";
  EXPECT_FALSE(uiDspPro_ReadPath(&info, kMonitorPath, &path));
  EXPECT_EQ(path, u"kept");
  Open();
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The path of the profile is too long. Choose a file with a shorter path.");
  EXPECT_EQ(StoredPath(), u"") << "the unusable path is dropped";
  EXPECT_EQ(Value(kMonitorOn), 0);
}

// The image combo: the standard profile, none, or the stored file, each entry writing its two flags;
// the defaults button puts both combos back on their first entry.
TEST_F(ProfileTabTest, TheImageCombosEntriesWriteTheirFlagsAndDefaultsChooseTheFirst) {
  SetValue(kProfileKind, kProfileFiles);
  SetValue(kMonitorOn, 1);
  StorePath(kMonitorProfile);
  SetValue(kImageOn, 1);
  SetValue(kImageStandard, 0);
  StorePath(kMonitorProfile, kImagePath);
  Open();
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page_, SW_SHOW);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  HWND image = GetDlgItem(page_, kImageCombo);
  EXPECT_EQ(kvt::test::Lines(image),
            (std::vector<std::u16string>{u"(standard profile)", u"(no profile)", u"sRGB.icc"}));
  EXPECT_EQ(kvt::test::Selection(image), 2);
  struct Case {
    int entry;
    LONG on, standard;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 1}, Case{2, 1, 0}}) {
    kvt::test::Select(image, c.entry);
    EXPECT_EQ(Value(kImageOn), c.on) << "entry " << c.entry;
    EXPECT_EQ(Value(kImageStandard), c.standard) << "entry " << c.entry;
  }
  // Choosing the file entry again keeps it chosen while the entry is made anew.
  EXPECT_EQ(kvt::test::Selection(image), 2);
  kvt::test::Click(GetDlgItem(page_, kDefaults));
  EXPECT_EQ(kvt::test::Selection(image), 0);
  EXPECT_EQ(kvt::test::Selection(GetDlgItem(page_, kMonitorCombo)), 0);
  EXPECT_EQ(Value(kMonitorOn), 0);
  EXPECT_EQ(Value(kImageOn), 1);
  EXPECT_EQ(Value(kImageStandard), 1);
}

}  // namespace
}  // namespace ui_test

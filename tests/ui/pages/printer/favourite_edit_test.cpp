// The edit dialog of the favourites as a user works in it: base favourites can only be moved, a
// user favourite moved, renamed or deleted; OK stores the order and names, a delete is stored at once.
#include "favourite_fixture.h"
#include "core/devmode/ddm_access.h"
#include "favourites/fav_edit_dialog.h"
#include "framework/window_records.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/path_map.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr WORD kMine = 9;
const UiWndInfo kEditWindow = {kEditDialogNo, &uiCtlInfoUed, nullptr};

class FavouriteEditTest : public FavouritePageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenSheet({&uiWndInfoOutput, &kEditWindow});
    ASSERT_TRUE(fav_OpenFavoriteList(table_->current.devmode, table_->current.printerData, ui_.ddd, all_, area_));
    // A user favourite after the base favourites.
    DWORD user = kFavoriteUser;
    ASSERT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, kMine, table_->current.devmode, u"Mine", u"", &user));
    std::vector<WORD> indexes = Stored();
    indexes.push_back(kMine);
    indexes.push_back(0);
    ASSERT_TRUE(SaveCurrentUserUserInfo(all_, ui_.ddd, indexes.data(), static_cast<LONG>(indexes.size())));
    uiUedFreeUserSelWorkArea(&area_);
    area_ = uiUedAllocUserSelWorkArea();
    ui_.userSelWorkArea = area_;
    ASSERT_TRUE(fav_OpenFavoriteList(table_->current.devmode, table_->current.printerData, ui_.ddd, all_, area_));
    ShowWindow(frame_, SW_SHOW);
    dialog_ = OpenPage(kEditDialogNo, UI_WND_CHILDDLG, kEditTemplate, true);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
  }
  std::vector<WORD> Stored() {
    const LONG capacity = fav_GetCapacity(ui_.ddd);
    std::vector<WORD> list(static_cast<size_t>(capacity) + 1, 0);
    LoadCurrentUserUserInfo(all_, ui_.ddd, list.data(), capacity);
    list.resize(static_cast<size_t>(std::find(list.begin(), list.end(), 0) - list.begin()));
    return list;
  }
  HWND Control(LONG id) { return GetDlgItem(dialog_, id); }
  // The dialog's picture with "Mine" selected: landscape, three copies and 1200 dpi, so that the
  // paper and graphics branches are expanded.
  void ExpectTreeGolden(const char* name) {
    const DWORD landscape = 2, copies = 3, resolution = 769;
    ASSERT_EQ(ddm_SetValue(0x0007, table_->current.devmode, nullptr, DdmTypeI16, 2, &landscape), DdmOk);
    ASSERT_EQ(ddm_SetValue(0x000C, table_->current.devmode, nullptr, DdmTypeI16, 2, &copies), DdmOk);
    ASSERT_EQ(ddm_SetValue(0x010F, table_->current.devmode, nullptr, DdmTypeU16, 2, &resolution), DdmOk);
    DWORD user = kFavoriteUser;
    ASSERT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, kMine, table_->current.devmode, nullptr, nullptr, &user));
    Pick(4);
    ExpectGoldenPicture(dialog_, name);
    kvt::test::Click(Control(1091));
  }
  void Pick(int line) { kvt::test::Select(Control(kUedList), line); }

  HWND dialog_ = nullptr;
};

TEST_F(FavouriteEditTest, ABaseFavouriteCanOnlyBeMoved) {
  Pick(0);  // "Default"
  for (LONG id : {kUedName, kUedComment, kUedDelete, kUedWrite, kUedUp}) {
    EXPECT_FALSE(kvt::test::Enabled(Control(id))) << id;
  }
  EXPECT_TRUE(kvt::test::Enabled(Control(kUedDown)));
  Pick(4);  // "Mine", the last
  EXPECT_EQ(kvt::test::Text(Control(kUedName)), u"Mine");
  for (LONG id : {kUedName, kUedComment, kUedDelete, kUedUp}) EXPECT_TRUE(kvt::test::Enabled(Control(id))) << id;
  EXPECT_FALSE(kvt::test::Enabled(Control(kUedDown)));
  kvt::test::Click(Control(kDialogOk));
}

// The tree shows the selected favourite: the default one without any "*", a landscape favourite
// with "*" on the orientation's lines only.
TEST_F(FavouriteEditTest, TheTreeMarksWhatDiffersFromTheDefaults) {
  HWND tree = Control(1759);
  Pick(0);
  const std::vector<std::u16string> defaults = kvt::test::Lines(tree);
  ASSERT_FALSE(defaults.empty());
  for (const auto& line : defaults) EXPECT_NE(line.front(), u'*') << std::string(line.begin(), line.end());
  const DWORD landscape = 2;
  ASSERT_EQ(ddm_SetValue(0x0007, table_->current.devmode, nullptr, DdmTypeI16, 2, &landscape), DdmOk);
  DWORD user = kFavoriteUser;
  ASSERT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, kMine, table_->current.devmode, nullptr, nullptr, &user));
  Pick(4);
  const std::vector<std::u16string> mine = kvt::test::Lines(tree);
  EXPECT_NE(std::find(mine.begin(), mine.end(), u"*Orientation : Landscape"), mine.end());
  // The orientation shows wherever the tree lists it (also as the large paper's of mixed sizes).
  for (const auto& line : mine) {
    if (line.front() == u'*') {
      EXPECT_EQ(line, u"*Orientation : Landscape") << std::string(line.begin(), line.end());
    }
  }
  kvt::test::Click(Control(1091));
}

// The dialog as the user sees it: the favourites with their icons, a user favourite selected, its
// settings tree with the branch of what differs expanded.
TEST_F(FavouriteEditTest, TheDialogMatchesItsGoldenPicture) { ExpectTreeGolden("favourite_edit"); }

// On a monochrome model the graphics branch lists the monochrome settings.
class FavouriteEditMonoTest : public FavouriteEditTest {
 protected:
  std::u16string Model() override {
    return InstallModelVariant(u"MONO", [](YAML::Node& source) { source["printer_info"]["color_device"] = 1; });
  }
};

TEST_F(FavouriteEditMonoTest, TheDialogMatchesItsGoldenPicture) { ExpectTreeGolden("favourite_edit_mono"); }

// A file read through the read button adds a favourite at the end; named like another, it is
// selected with warning 4717 so that the user renames it.
TEST_F(FavouriteEditTest, AFileNamedLikeAListedFavouriteAsksForAnotherName) {
  Pick(4);
  ASSERT_TRUE(local_saveUserSelFile(dialog_, ui_.ddd, kMine, u"C:\\mine.fav"));
  kvt::test::ResetMessageBoxes();
  kvt::test::QueueFileDialogAnswer({true, u"C:\\mine.fav", 0});
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Control(kUedRead));
  EXPECT_EQ(SendMessageW(Control(kUedList), LB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(kvt::test::Selection(Control(kUedList)), 5);
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Favourites: a favourite named Mine already exists. Choose another name.");
  EXPECT_EQ(kvt::test::Focused(), Control(kUedName));
  kvt::test::Click(Control(1091));
}

// The write button offers the favourite's name, without the characters a file name may not hold,
// in the model's favourites folder (made first); a file that cannot be written shows 4716 and
// leaves nothing behind. The default file name item is emptied again after the dialog.
TEST_F(FavouriteEditTest, WritingOffersTheNameAsAFileInTheFavouritesFolder) {
  Pick(4);
  auto* mine = reinterpret_cast<UedAllList*>(SendMessageW(Control(kUedList), LB_GETITEMDATA, 4, 0));
  lstrcpynW(mine->name, u"Q3/Q4: \"plan\"?", 34);
  const struct {
    const char16_t* path;
    bool written;
  } cases[] = {{u"C:\\KVT\\Favorites\\plan.fav", true}, {u"C:\\KVT\\Favorites\\no folder\\plan.fav", false}};
  for (const auto& c : cases) {
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    kvt::test::QueueFileDialogAnswer({true, c.path, 0});
    kvt::test::Click(Control(kUedWrite));
    const auto dialogs = kvt::test::ShownFileDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_TRUE(dialogs.back().save);
    EXPECT_EQ(dialogs.back().initialFile, u"Q3Q4 plan");
    EXPECT_EQ(dialogs.back().initialDir, u"C:\\KVT\\Favorites");
    EXPECT_EQ(std::filesystem::exists(kvt::HostPath(c.path)), c.written);
    EXPECT_EQ(kvt::test::ShownMessageBoxes().size(), c.written ? 0u : 1u);
    DWORD type = 0, size = 0;
    ULONG_PTR name = 0;
    ASSERT_EQ(ddm_GetValue(0x0177, table_->current.devmode, table_->current.printerData, &type, &size, &name), DdmOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(name)), u"");
  }
  // Read back, the file gives the favourite as the dialog showed it.
  kvt::test::QueueFileDialogAnswer({true, cases[0].path, 0});
  kvt::test::Click(Control(kUedRead));
  ASSERT_EQ(SendMessageW(Control(kUedList), LB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(kvt::test::Text(Control(kUedName)), u"Mine");
  kvt::test::Click(Control(1091));
}

// A read favourite whose settings break the model's rules (secure printing without a user) is
// listed only when the user accepts the corrected settings of message 4720.
TEST_F(FavouriteEditTest, ReadSettingsThatConflictAreCorrectedOnlyWithConsent) {
  const DWORD secure = 1;
  ASSERT_EQ(ddm_SetValue(0x014E, table_->current.devmode, nullptr, DdmTypeByte, 1, &secure), DdmOk);
  DWORD user = kFavoriteUser;
  ASSERT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, kMine, table_->current.devmode, nullptr, nullptr, &user));
  Pick(4);
  ASSERT_TRUE(local_saveUserSelFile(dialog_, ui_.ddd, kMine, u"C:\\secure.fav"));
  for (const int answer : {IDCANCEL, IDOK}) {
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({answer, IDOK});
    kvt::test::QueueFileDialogAnswer({true, u"C:\\secure.fav", 0});
    kvt::test::Click(Control(kUedRead));
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), answer == IDOK ? 2u : 1u);  // a listed favourite asks for another name
    EXPECT_EQ(boxes[0].text, u"Favourites: the settings of Mine conflict:\n\nJob type: Normal print\n\n"
                             u"Press OK to store the corrected settings.");
    EXPECT_EQ(SendMessageW(Control(kUedList), LB_GETCOUNT, 0, 0), answer == IDOK ? 6 : 5);
  }
  const auto* added = reinterpret_cast<const UedAllList*>(SendMessageW(Control(kUedList), LB_GETITEMDATA, 5, 0));
  EXPECT_EQ(StoredValue(added->index, 0x014E), 0);  // normal printing
  kvt::test::Click(Control(1091));
}

TEST_F(FavouriteEditTest, OkStoresTheNewOrderAndNames) {
  const std::vector<WORD> before = Stored();
  Pick(4);
  kvt::test::Click(Control(kUedUp));
  kvt::test::Click(Control(kUedUp));
  kvt::test::Focus(Control(kUedName));
  SetDlgItemTextW(dialog_, kUedName, u"Ours");
  kvt::test::Focus(Control(kUedComment));
  EXPECT_EQ(Stored(), before);  // nothing stored before OK
  kvt::test::Click(Control(kDialogOk));
  const std::vector<WORD> after = Stored();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[2], kMine);
  WCHAR name[kFavNameChars + 1] = {};
  ASSERT_TRUE(LoadCurrentUserUserSel(all_, ui_.ddd, nullptr, nullptr, kMine, nullptr, name, nullptr, nullptr,
                                     fav_GetCapacity(ui_.ddd)));
  EXPECT_EQ(std::u16string(name), u"Ours");
  EXPECT_EQ(std::u16string(fav_InfoAt(area_, 2)->name), u"Ours");
}

// Enter in the list presses OK: what the list shows is stored, every favourite of it kept.
TEST_F(FavouriteEditTest, EnterInTheListStoresTheListAsOkDoes) {
  const std::vector<WORD> before = Stored();
  Pick(4);
  kvt::test::Click(Control(kUedUp));
  kvt::test::Key(Control(kUedList), VK_RETURN);
  std::vector<WORD> expected = before;
  std::swap(expected[3], expected[4]);
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(fav_InfoAt(area_, 3)->index, kMine);
  EXPECT_EQ(fav_InfoAt(area_, 5), nullptr);
}

TEST_F(FavouriteEditTest, DeletingAsksAndStoresAtOnce) {
  Pick(4);
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL});
  kvt::test::Click(Control(kUedDelete));
  const std::vector<WORD> kept = Stored();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), kMine), 1);
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Control(kUedDelete));
  const std::vector<WORD> stored = Stored();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), kMine), 0);
  EXPECT_EQ(SendMessageW(Control(kUedList), LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(kvt::test::Selection(Control(kUedList)), 0);  // the favourite with index 1
  kvt::test::Click(Control(1091));
}

}  // namespace
}  // namespace ui_test

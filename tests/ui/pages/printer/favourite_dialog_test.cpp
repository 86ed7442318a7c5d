// The favourites as the edit dialog reaches them: the sheet's work area through its UI data, a
// favourite written to an export file from the dialog's edits and read back into a new entry at a
// free index, and a refused file that shows message 4716 and changes nothing.
#include "core/devmode/ddm_access.h"
#include "framework/window_records.h"
#include "favourite_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "platform/win/path_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr char16_t kFile[] = u"C:\\exported.fav";

class FavouriteDialogTest : public FavouritePageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenSheet({&uiWndInfoOutput});
    dialog_ = OpenPage(kEditDialogNo, UI_WND_CHILDDLG, kEditTemplate);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    HWND list = GetDlgItem(dialog_, kUedList);
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      auto* entry = reinterpret_cast<UedAllList*>(SendMessageW(list, LB_GETITEMDATA, i, 0));
      GlobalFree(entry->comment);
      GlobalFree(entry);
    }
    FavouritePageTest::TearDown();
  }
  UedAllList* Entry(int line) {
    return reinterpret_cast<UedAllList*>(SendDlgItemMessageW(dialog_, kUedList, LB_GETITEMDATA, line, 0));
  }
  LRESULT Lines() { return SendDlgItemMessageW(dialog_, kUedList, LB_GETCOUNT, 0, 0); }

  HWND dialog_ = nullptr;
};

TEST_F(FavouriteDialogTest, TheWorkAreaIsReachedThroughTheSheetAndFreedAtItsEnd) {
  EXPECT_EQ(uiGetUserSelWorkAreabyHDlg(dialog_), area_);
  EXPECT_EQ(uiGetUserSelWorkAreabyUiData(&ui_), area_);
  EXPECT_EQ(uiGetUserSelWorkAreabyUiData(nullptr), nullptr);
  EXPECT_FALSE(uiSetUserSelWorkArea(nullptr, area_));
  uiUedCloseUserSel(&ui_, table_->current.devmode);
  EXPECT_EQ(ui_.userSelWorkArea, nullptr);
  uiUedCloseUserSel(&ui_, table_->current.devmode);  // a second close has nothing to do
}

// The selected favourite's settings (the work area's edit copy), name and comment as the edits show
// them go to the file; reading it twice lists two new favourites at different free indexes.
TEST_F(FavouriteDialogTest, AFavouriteWrittenFromTheDialogIsReadBackIntoANewEntry) {
  // Favourite 1, the reference the file is written against, listed alone.
  DWORD base = kFavoriteBase;
  ASSERT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, 1, table_->current.devmode, u"Default", u"", &base));
  const WORD listed[] = {1, 0};
  ASSERT_TRUE(SaveCurrentUserUserInfo(all_, ui_.ddd, listed, 2));
  area_->editDevmode = dmCreateKVTDEVMODE(kDevmodeKindLong);
  ASSERT_NE(area_->editDevmode, nullptr);
  std::memcpy(area_->editDevmode, table_->current.devmode, kDevmodeLongSize);
  const DWORD copies = 7;
  ASSERT_EQ(ddm_SetValue(kCopies, area_->editDevmode, nullptr, DdmTypeI16, 2, &copies), DdmOk);
  SetDlgItemTextW(dialog_, kUedName, u"Seven copies");
  SetDlgItemTextW(dialog_, kUedComment, u"For the team\r\nmeeting");
  ASSERT_TRUE(local_saveUserSelFile(dialog_, ui_.ddd, 1, kFile));

  ASSERT_TRUE(uiDspUed_CheckFile(dialog_, kFile));
  ASSERT_TRUE(uiDspUed_CheckFile(dialog_, kFile));
  ASSERT_EQ(Lines(), 2);
  const UedAllList* first = Entry(0);
  const UedAllList* second = Entry(1);
  EXPECT_EQ(std::u16string(first->name), u"Seven copies");
  EXPECT_EQ(std::u16string(first->comment), u"For the team\r\nmeeting");
  EXPECT_EQ(first->flag, 1u);
  EXPECT_NE(first->index, 0u);
  EXPECT_NE(first->index, second->index);
  // The stored favourite holds the dialog's settings.
  EXPECT_EQ(StoredValue(first->index, kCopies), 7);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

// A file that is not a favourites file, or none at all: message 4716 names it and nothing is listed.
TEST_F(FavouriteDialogTest, ARefusedFileShowsItsPathAndListsNothing) {
  std::ofstream(kvt::HostPath(kFile)) << "[Header]\nModel Name=Another model\n";
  for (const char16_t* path : {kFile, u"C:\\missing.fav"}) {
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    EXPECT_FALSE(uiDspUed_CheckFile(dialog_, path));
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The favourites file " + std::u16string(path) + u" cannot be read or written.");
    EXPECT_EQ(boxes[0].caption, u"Favourites");
  }
  EXPECT_EQ(Lines(), 0);
}

}  // namespace
}  // namespace ui_test

// The folder a file button's dialog starts in, as the fax module finds it: the stored folder while
// it exists, then the default-folder string, then the model's default of the default-folder item,
// then the initial name's folder.
#include <gtest/gtest.h>

#include "core/devmode/ddm_access.h"
#include "core/zolt/fax_records.h"
#include "framework/button_control.h"
#include "framework/msg_info_access.h"
#include "framework/page_fixture.h"
#include "framework/page_tables.h"
#include "framework/ui_accessors.h"
#include "framework/window_records.h"
#include "platform/user/common_dialogs.h"
#include "platform/win/file.h"

#include <string>

namespace ui_test {
namespace {

constexpr LONG kFolderPageNo = 0;
constexpr int kFolderPageTemplate = 4000;
constexpr DDMID kStoredFolderItem = 0x0707, kInitialNameItem = 0x0726;  // text items standing in for a folder and a name
constexpr DDMID kFavouritesFolderItem = 0x9016;                // the model's default: C:\KVT\Favorites
constexpr LONG kColourFolderString = 470;                  // c:\windows\system32\spool\drivers\color

class FileButtonFolderTest : public PageTest {
 protected:
  void TearDown() override {
    delete static_cast<FaxAddressData*>(ui_.faxSendDefault);  // the send page's default record
    ui_.faxSendDefault = nullptr;
    uiData_FreeFaxAdrListInfo(&ui_);
    PageTest::TearDown();
  }
  void SetText(DDMID id, const std::u16string& text) {
    const WCHAR* data = text.c_str();
    ASSERT_EQ(ddm_SetValue(id, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                           static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)), &data),
              DdmOk);
  }
  // The folder the dialog of such a record starts in.
  std::u16string StartsIn(HWND page, LONG defaultString, DDMID defaultItem) {
    const UiOpenFileTbl table = {UI_ID_NONE, UI_ID_NONE, 0,          0,          0,          0,
                                 UI_ID_NONE, UI_ID_NONE, kInitialNameItem,  defaultString, defaultItem, UI_ID_NONE,
                                 static_cast<DWORD>(-1), UI_ID_NONE, nullptr, kStoredFolderItem, 0, 0, 0, nullptr, nullptr, 0};
    kvt::test::QueueFileDialogAnswer({false, u"", 0});
    MsgInfo info = Context(page, kFolderPageNo, WM_COMMAND);
    EXPECT_EQ(uiButtonOpenFileDialog(&info, &uiWndInfoBase.controls->rows[1], &table, UI_BTN_OPENFILE, nullptr), 2);
    uiFreeMsgInfo(&info);
    return kvt::test::ShownFileDialogs().empty() ? u"<none>" : kvt::test::ShownFileDialogs().back().initialDir;
  }
};

TEST_F(FileButtonFolderTest, TheDialogStartsInTheFirstFolderThatAnswers) {
  MakeSheet({&uiWndInfoBase});
  HWND page = OpenPage(kFolderPageNo, UI_WND_ROOT, kFolderPageTemplate, true);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Stored", nullptr));
  SetText(kInitialNameItem, u"C:\\Forms\\letter.zfd");
  SetText(kStoredFolderItem, u"C:\\Stored");
  EXPECT_EQ(StartsIn(page, kColourFolderString, kFavouritesFolderItem), u"C:\\Stored");
  SetText(kStoredFolderItem, u"C:\\Gone");
  EXPECT_EQ(StartsIn(page, kColourFolderString, kFavouritesFolderItem), u"c:\\windows\\system32\\spool\\drivers\\color");
  EXPECT_EQ(StartsIn(page, 9999, kFavouritesFolderItem), u"");  // a string that does not load
  EXPECT_EQ(StartsIn(page, UI_ID_NONE, kFavouritesFolderItem), u"C:\\KVT\\Favorites");
  EXPECT_EQ(StartsIn(page, UI_ID_NONE, 0), u"C:\\Forms");
}

}  // namespace
}  // namespace ui_test

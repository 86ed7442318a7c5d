/*
 * Checks how a message context is filled from a window and how it keeps its list of changed ids.
 * The first test puts a settings table in the dialog's DWLP_USER slot, where uiInitMsgInfo finds
 * the devmode and the permission. The second needs no window and hands over heap lists, which the
 * context then frees.
 */
#include "framework/msg_info.h"

#include "platform/res/data_module.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"

#include "ui/framework/leak_checked_test.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

class MsgInfoTest : public LeakCheckedTest {
 protected:
  // GPTR zeroes the block and one entry more than the ids is allocated, so the list ends in 0: {8,
  // 262} is stored as 8, 262, 0. It comes from GlobalAlloc because the context that receives it
  // also frees it.
  static DDMID* NewList(std::initializer_list<DDMID> ids) {
    auto* list = static_cast<DDMID*>(GlobalAlloc(GPTR, (ids.size() + 1) * sizeof(DDMID)));
    DDMID* p = list;
    for (DDMID id : ids) *p++ = id;
    return list;
  }
};

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(MsgInfoTest, TheContextReadsTheWindowsTableAndSheet) {
  HMODULE module = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(module, nullptr);
  HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(510), nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  UiData uiData{};
  uiData.permission = TRUE;
  UiSettingData source{};
  ASSERT_TRUE(uiSetDat_AllocSettingData(&source));
  UiLParamTbl* table = uiLParamMakeLParamTbl(nullptr, &uiData, &source, nullptr);
  ASSERT_NE(table, nullptr);
  // The dialog was created with a parameter of 0 and its procedure stores nothing, so the table is
  // put in place by hand.
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(table));

  MsgInfo info;
  ASSERT_TRUE(uiInitMsgInfo(&info, dialog, nullptr, 8, WM_INITDIALOG, UI_WND_CHILDDLG));
  EXPECT_EQ(info.permission, TRUE);
  EXPECT_EQ(info.devmode, table->current.devmode);
  EXPECT_EQ(info.windowKind, UI_WND_CHILDDLG);
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  ASSERT_TRUE(uiGetDdmPrtData(&info, &devmode, &printerData));
  EXPECT_EQ(printerData, table->current.printerData);

  // A window without a table gives a context without settings.
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
  // The same context is filled again, so the settings of the first call must be overwritten and
  // not merely left alone.
  ASSERT_TRUE(uiInitMsgInfo(&info, dialog, nullptr, 8, WM_INITDIALOG, UI_WND_CHILDDLG));
  EXPECT_EQ(info.devmode, nullptr);
  EXPECT_EQ(info.permission, FALSE);
  EXPECT_FALSE(uiInitMsgInfo(nullptr, dialog, nullptr, 8, WM_INITDIALOG, UI_WND_CHILDDLG));
  EXPECT_EQ(uiGetDialogButtonKind(nullptr), -1);

  DestroyWindow(dialog);
  uiLParamDeleteLParamTbl(&table);
  uiSetDat_FreeSettingData(&source);
  // The dialog was made from this module's template, so the module is released last.
  kvt::res::FreeDataModule(module);
}

TEST_F(MsgInfoTest, AReplacedChangedIdListIsFreed) {
  MsgInfo info;
  ASSERT_TRUE(uiInitMsgInfo(&info, nullptr, nullptr, 1, WM_COMMAND, UI_WND_ROOT));
  uiSetChangedID(&info, NewList({8, 262}));
  EXPECT_TRUE(uiSearchChangedId(&info, 262));
  EXPECT_FALSE(uiSearchChangedId(&info, 9));
  DDMID* second = NewList({271});
  uiSetUpDateMsgInfo(&info, TRUE, second, nullptr);  // the first list goes
  // Freeing here would leave the context pointing at released memory, which the next search would
  // read.
  uiSetUpDateMsgInfo(&info, TRUE, second, nullptr);  // the same list stays
  EXPECT_TRUE(uiSearchChangedId(&info, 271));
  EXPECT_FALSE(uiSearchChangedId(&info, 8));
  uiFreeMsgInfo(&info);
  EXPECT_EQ(info.changedIds, nullptr);
}

}  // namespace

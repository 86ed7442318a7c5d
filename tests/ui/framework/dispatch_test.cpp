/*
 * Exercises the way a window message travels to its handlers. A message, with its notification
 * code for WM_NOTIFY, becomes a slot number, and the slot together with the window kind yields a
 * default function, which a page may replace with its own. The last test sends one message across
 * a table of control rows, whose shared handler logs the ids it was called for in g_called, so
 * that log is cleared before each run.
 */
#include "framework/dispatch.h"

#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Dispatch, MessagesMapToSlotsNotificationsByTheirWholeCode) {
  NMHDR header{};
  struct Case {
    UINT message;
    const NMHDR* notify;
    UINT code;
    int slot;
  } cases[] = {
      {WM_COMMAND, nullptr, 0, 0},
      {WM_INITDIALOG, nullptr, 0, 1},
      {WM_NOTIFY, &header, static_cast<UINT>(PSN_SETACTIVE), 2},
      {WM_NOTIFY, &header, static_cast<UINT>(PSN_APPLY), 5},
      {WM_NOTIFY, &header, static_cast<UINT>(TCN_SELCHANGE), 7},
      {WM_NOTIFY, &header, static_cast<UINT>(PSN_QUERYCANCEL), -1},
      {WM_NOTIFY, &header, static_cast<UINT>(PSN_SETACTIVE) & 0xFFFF, -1},  // only the low word agrees
      {WM_NOTIFY, nullptr, 0, -1},
      {WM_PAINT, nullptr, 0, 18},
      {UIMSG_GETDLGNO, nullptr, 0, 21},
      {UIMSG_DISPLAYCONSTMSG, nullptr, 0, 24},
      {UIMSG_OKCHECK, nullptr, 0, -1},
      {WM_TIMER, nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    // The notify cases share one header, so the code must be in place before either lookup reads
    // it through lParam. PSN_SETACTIVE is 0xFFFFFF38, so its masked case carries 0xFF38 and must
    // find no slot.
    header.code = c.code;
    const auto lParam = reinterpret_cast<LPARAM>(c.notify);
    EXPECT_EQ(local_GetMsgIndex(c.message, lParam), c.slot) << std::hex << c.message << " " << c.code;
    UiMsgFunc function = nullptr;
    int slot = -1;
    EXPECT_EQ(uiMsg_GetMsgFncTemplete(c.message, 0, lParam, UI_WND_CHILDDLG, &function, &slot), c.slot >= 0);
    EXPECT_FALSE(uiMsg_GetMsgFncTemplete(c.message, 0, lParam, 2, &function, &slot));  // no such window kind
  }
  UiMsgFunc function = nullptr;
  int slot = -1;
  ASSERT_TRUE(uiMsg_GetMsgFncTemplete(UIMSG_GETDLGNO, 0, 0, UI_WND_ROOT, &function, &slot));
  EXPECT_EQ(function, uiMsg_GetDlgNo);
  // A slot can exist without a default handler: the lookup succeeds yet overwrites the earlier
  // function with null, so callers must test both.
  ASSERT_TRUE(uiMsg_GetMsgFncTemplete(WM_ERASEBKGND, 0, 0, UI_WND_ROOT, &function, &slot));
  EXPECT_EQ(function, nullptr);
}

INT_PTR OwnErase(HWND, UINT, WPARAM, LPARAM, LONG, DspPrpInfo*) { return 7; }

TEST(Dispatch, APageReplacesOnlyTheSlotItNames) {
  UiMsgFunc function = nullptr;
  // The two slot numbers differ, 14 against 19, so the call succeeds but leaves the output
  // untouched. Equal numbers hand over the page's function, while slot 25 or a null output is
  // refused.
  EXPECT_TRUE(uiMsg_ReplaceMsgFnc(OwnErase, 14, &function, 19));
  EXPECT_EQ(function, nullptr);
  EXPECT_TRUE(uiMsg_ReplaceMsgFnc(OwnErase, 14, &function, 14));
  EXPECT_EQ(function, OwnErase);
  EXPECT_FALSE(uiMsg_ReplaceMsgFnc(OwnErase, 25, &function, 25));
  EXPECT_FALSE(uiMsg_ReplaceMsgFnc(OwnErase, 14, nullptr, 14));

  LONG number = UI_DLGNO_NONE;
  EXPECT_EQ(uiMsg_GetDlgNo(nullptr, UIMSG_GETDLGNO, 0, reinterpret_cast<LPARAM>(&number), 13, nullptr), 0);
  EXPECT_EQ(number, 13);
  // Without a place for the number the message still counts as handled and returns 0; a different
  // message returns 1.
  EXPECT_EQ(uiMsg_GetDlgNo(nullptr, UIMSG_GETDLGNO, 0, 0, 13, nullptr), 0);
  EXPECT_EQ(uiMsg_GetDlgNo(nullptr, WM_PAINT, 0, reinterpret_cast<LPARAM>(&number), 2, nullptr), 1);
}

std::vector<LONG> g_called;

// The row's param points to the answer to give, and null means the neutral 0. The fan-out must
// fill in info->message itself, because the test passes a zeroed info.
int Answer(MsgInfo* info, UINT message, WPARAM, LPARAM, const UiControlTbl* row, const void* param) {
  EXPECT_EQ(info->message, message);
  g_called.push_back(row->controlId);
  return param == nullptr ? 0 : *static_cast<const int*>(param);
}

TEST(Dispatch, FanOutStopsAtTheFirstRefusalOfAnOkCheck) {
  static const int kRefuse = 1, kOther = 5;
  const UiControlTbl rows[] = {
      {1001, 0, nullptr, UI_CTL_CUSTOM, 0, Answer, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
      {1002, 0, nullptr, UI_CTL_PICTURE, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},  // no handler
      {1003, 0, nullptr, UI_CTL_EDIT, 0, Answer, &kRefuse, UI_ID_NONE, UI_ID_NONE, nullptr},
      {UI_ID_NONE, 0, nullptr, UI_CTL_CUSTOM, 0, Answer, &kOther, UI_ID_NONE, UI_ID_NONE, nullptr},
  };
  MsgInfo info{};
  g_called.clear();
  // Row 1001 answers 0 and the walk goes on, 1002 has nothing to call, and 1003 answers 1, which
  // ends it before the last row.
  EXPECT_EQ(uiAllControl(&info, UIMSG_OKCHECK, 0, 0, rows, 4, 0), 1);
  EXPECT_EQ(g_called, (std::vector<LONG>{1001, 1003}));
  g_called.clear();
  EXPECT_EQ(uiAllControl(&info, UIMSG_CANCEL, 0, 0, rows, 4, 0), 5);  // the last answer that is not neutral
  EXPECT_EQ(g_called, (std::vector<LONG>{1001, 1003, UI_ID_NONE}));
  EXPECT_EQ(info.common, nullptr);
  EXPECT_EQ(uiSearchControlFunc(UI_CTL_PICTURE), nullptr);
  EXPECT_EQ(uiSearchControlFunc(99), nullptr);
}

}  // namespace

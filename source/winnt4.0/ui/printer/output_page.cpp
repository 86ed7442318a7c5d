/*
 * Runs the output page by taking the framework's function for each message and letting the paper
 * page's set-up and tray-tip code stand in before the call.
 */
#include "printer/output_page.h"

#include "pages/paper/paper_page.h"

namespace {

constexpr LONG kOutputPage = 2;

}  // namespace

INT_PTR uiOutSetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // The same tray tips as on the paper page.
  return uiPapSetActive(dialog, message, wParam, lParam, dialogNo, prp);
}

INT_PTR CALLBACK uiDlgOutput(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_ROOT, &function, &slot)) return FALSE;
  // Both replacements need the slot found by the lookup above and must come before `function` is
  // called.
  uiMsg_ReplaceMsgFnc(uiPapInitDialog, UI_SLOT_INITDIALOG, &function, slot);
  uiMsg_ReplaceMsgFnc(uiOutSetActive, UI_SLOT_SETACTIVE, &function, slot);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kOutputPage, UI_WND_ROOT, function);
}

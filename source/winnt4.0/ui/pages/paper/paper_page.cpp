/*
 * Runs the paper page's messages through the framework's root dispatch, with its own functions for
 * opening and activation. Opening creates the tray tooltip that activation later refreshes.
 */
#include "pages/paper/paper_page.h"

#include "framework/lifecycle.h"
#include "framework/page_tables.h"
#include "framework/tooltips.h"
#include "core/util/resource_service.h"

namespace {

constexpr LONG kPaperPage = 1;

}  // namespace

INT_PTR uiPapInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // The standard opening runs first and its result is returned unchanged; a tooltip that cannot be
  // made does not stop the page from opening.
  const INT_PTR result = uiMsg_InitDialogRoot(dialog, message, wParam, lParam, dialogNo, prp);
  if (uiCreateToolTip(dialog)) {
    const UiData* data = uiGetUiData(dialog);
    if (data != nullptr && data->trayToolTip != nullptr) {
      uiAddtooltoToolTip(dialog, *data->trayToolTip, resource_get_hInstance());
    }
  }
  return result;
}

INT_PTR uiPapSetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // Tips are refreshed before the standard activation, and skipped when there is no context.
  if (prp != nullptr && prp->info != nullptr) uiSettooltoToolTip(prp->info, dialog);
  return uiMsg_SetActive(dialog, message, wParam, lParam, dialogNo, prp);
}

INT_PTR CALLBACK uiDlgPaper(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_ROOT, &function, &slot)) return FALSE;
  // Both calls receive the slot found for this message, so one lookup serves both replacements.
  uiMsg_ReplaceMsgFnc(uiPapInitDialog, UI_SLOT_INITDIALOG, &function, slot);
  uiMsg_ReplaceMsgFnc(uiPapSetActive, UI_SLOT_SETACTIVE, &function, slot);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kPaperPage, UI_WND_ROOT, function);
}

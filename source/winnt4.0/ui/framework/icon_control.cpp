/*
 * Shows the icon of the current choice by putting a window procedure in front of the control's
 * own. Activation sizes the control and stores its procedure in the keep list under UI_KEEP_ICON;
 * uiIconSelectDispProc looks that record up for each message and sets the icon before a paint.
 * Show and palette messages realise the choice's palette and invalidate the control, which leads
 * to that paint. Apply or reset puts the old procedure back and frees the record.
 */
#include "framework/icon_control.h"

#include "framework/dispatch.h"
#include "framework/keep_data.h"
#include "framework/page_tables.h"
#include "framework/control_common.h"
#include "framework/simple_controls.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

namespace {

// The control's own window procedure while the icon procedure stands in front of it.
struct KeptProcedure {
  WNDPROC procedure;
};

// The record is found by dialog, control ID and keep key, the same values used to add and delete
// it. Null means the icon procedure is not installed.
KeptProcedure* Kept(HWND dialog, LONG controlId) {
  return static_cast<KeptProcedure*>(uiTabGetCtlKeepDataX(UI_KEEP_ICON, dialog, controlId, uiTabKeepKey(dialog)));
}

// The icon of the shown item's selected choice, set before the control paints.
LRESULT CALLBACK uiIconSelectDispProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(control);
  const auto controlId = static_cast<LONG>(GetWindowLongPtrW(control, GWLP_ID));
  KeptProcedure* kept = Kept(dialog, controlId);
  if (message == WM_SHOWWINDOW || kept == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  if (message == WM_PAINT) {
    // Windows passes only the control's handle, so the row is found again through the dialog's
    // number and the control ID.
    LONG dialogNo = UI_DLGNO_NONE;
    SendMessageW(dialog, UIMSG_GETDLGNO, 0, reinterpret_cast<LPARAM>(&dialogNo));
    if (const UiControlTbl* row = uiSameIdTbl(dialog, dialogNo, controlId); row != nullptr) {
      const LONG selected = uiTabGetDspSelItemPosByShowPos(dialog, row);
      HICON icon = cdmGetIconHandle(uiGetNowSelInfo(dialog, row), selected);
      // Calls the kept procedure directly, so the message does not pass through this one again.
      // Without an icon the control keeps the one it has.
      if (icon != nullptr) CallWindowProcW(kept->procedure, control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
  }
  return CallWindowProcW(kept->procedure, control, message, wParam, lParam);
}

// Sizes the control so that its client area holds exactly one system-size icon.
void FitSystemIcon(HWND control) {
  RECT window{}, client{};
  if (!GetWindowRect(control, &window) || !GetClientRect(control, &client)) return;
  // Frame and border are what the window has beyond its client area: 40 wide with a client of 36
  // leaves 4, so a 32-pixel icon needs a width of 36.
  const int frameX = (window.right - window.left) - (client.right - client.left);
  const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
  SetWindowPos(control, nullptr, 0, 0, GetSystemMetrics(SM_CXICON) + frameX, GetSystemMetrics(SM_CYICON) + frameY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void uiIconInit(MsgInfo* info, const UiControlTbl* row, const UiIconParam* param) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  // A later activation must stop here: the control's procedure would then be uiIconSelectDispProc
  // itself, and keeping it as the original would make it call itself without end.
  if (control == nullptr || Kept(info->dialog, row->controlId) != nullptr) return;
  // The first choice stands for the item: if it has no icon, the control keeps its size and its
  // procedure.
  if (cdmGetIconHandle(uiGetNowSelInfo(info->dialog, row), 0) == nullptr) return;
  FitSystemIcon(control);
  if (param->subclass != 1) return;
  auto* kept = static_cast<KeptProcedure*>(GlobalAlloc(GPTR, sizeof(KeptProcedure)));
  if (kept == nullptr) return;
  kept->procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
  // The record is added before the procedure is switched, because uiIconSelectDispProc falls back
  // to DefWindowProcW when it finds none. If adding fails, the record still belongs to this
  // function.
  if (uiTabAddCtlKeepDataX(UI_KEEP_ICON, info->dialog, row->controlId, uiTabKeepKey(info->dialog), kept) != 0) {
    GlobalFree(kept);
    return;
  }
  SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&uiIconSelectDispProc));
}

// Puts the control's own procedure back and forgets it.
void uiIconEnd(MsgInfo* info, const UiControlTbl* row) {
  KeptProcedure* kept = Kept(info->dialog, row->controlId);
  if (kept == nullptr) return;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  // The procedure goes back before the record is deleted, the reverse of uiIconInit, so the icon
  // procedure is not left in place without its record.
  if (control != nullptr) SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(kept->procedure));
  uiTabDelCtlKeepDataX(UI_KEEP_ICON, info->dialog, row->controlId, uiTabKeepKey(info->dialog));
  GlobalFree(kept);
}

// Maps the palette of the shown item's selected choice into the system palette through the
// control's DC; the number of colours that took.
UINT uiIconRealizePalette(HWND dialog, const UiControlTbl* row) {
  HWND control = GetDlgItem(dialog, row->controlId);
  HPALETTE palette = cdmGetPaletteHandle(uiGetNowSelInfo(dialog, row), uiTabGetDspSelItemPosByShowPos(dialog, row));
  if (control == nullptr || palette == nullptr) return 0;
  HDC dc = GetDC(control);
  if (dc == nullptr) return 0;
  HPALETTE before = SelectPalette(dc, palette, FALSE);
  const UINT realized = RealizePalette(dc);
  // The former palette is selected again so that ours is not left in the DC when it is released.
  if (before != nullptr) SelectPalette(dc, before, FALSE);
  ReleaseDC(control, dc);
  return realized == GDI_ERROR ? 0 : realized;
}

void uiIconShow(MsgInfo* info, const UiControlTbl* row, const UiIconParam* param) {
  uiIconRealizePalette(info->dialog, row);
  // Bit 0 of skipState overrides bit 0 of applyState; IconPrintArea has both clear, so it does not
  // apply the constraint state here.
  if ((param->applyState & 1) != 0 && (param->skipState & 1) == 0) {
    SHORT action = 0;
    uiCheckFuncConst(info->dialog, row, &action);
  }
  InvalidateRect(GetDlgItem(info->dialog, row->controlId), nullptr, TRUE);
}

}  // namespace

const UiIconParam IconPrintArea = {1, 0, 0};

int uiIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* icon = static_cast<const UiIconParam*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || icon == nullptr) return 0;
  // For WM_PALETTECHANGED wParam is the window that caused the change. Answering a change made by
  // this control would realise the palette again and could go on without end.
  if (message == WM_QUERYNEWPALETTE ||
      (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) != GetDlgItem(info->dialog, row->controlId))) {
    // Another window took the system palette, or this page gets it back: realise ours again.
    const UINT realized = uiIconRealizePalette(info->dialog, row);
    if (realized != 0) uiIconShow(info, row, icon);
    return static_cast<int>(realized);
  }
  const UINT code = uiNotifyCode(message, lParam);
  // Stands apart from the chain below so that an activation can also be handled as a show message,
  // after the control has been prepared.
  if (code == static_cast<UINT>(PSN_SETACTIVE)) uiIconInit(info, row, icon);
  if (uiIsShowMessage(message, lParam)) {
    uiIconShow(info, row, icon);
  } else if (code == static_cast<UINT>(PSN_APPLY) || code == static_cast<UINT>(PSN_RESET)) {
    uiIconEnd(info, row);
  } else if (message == UIMSG_GETCTLPARAM) {
    if (lParam == 0) return 1;
    *reinterpret_cast<const void**>(lParam) = icon;
  }
  return 0;
}

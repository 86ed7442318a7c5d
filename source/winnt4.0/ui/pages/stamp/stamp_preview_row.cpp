/*
 * Draws the stamp preview by taking over the window procedure of a static control. The row handler
 * installs uiStampDraw at WM_INITDIALOG and later only requests repaints. The drawing itself
 * happens in WM_PAINT, from the settings of the parent dialog. Both functions share the saved and
 * the replacing procedure through the sheet's UiData, so the handler must have run before the
 * first paint.
 */
#include "pages/stamp/stamp_preview_row.h"

#include "core/ui_services/ui_data.h"
#include "core/util/resource_service.h"
#include "framework/lparam_table.h"
#include "framework/simple_controls.h"
#include "picture_builders.h"
#include "picture_settings.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"

int uiStampPreview(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 0;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  UiData* ui = uiGetUiData(info->dialog);
  if (control == nullptr || ui == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    // Saved before the control is subclassed and only while empty. Reading it from a control
    // already subclassed would store uiStampDraw itself, which would then forward messages to
    // itself without end.
    if (ui->stampWindowProc == nullptr) {
      ui->stampWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    }
    if (ui->stampPaintProc == nullptr) ui->stampPaintProc = &uiStampDraw;
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui->stampPaintProc));
  } else if (uiIsShowMessage(message, lParam)) {
    kvt::preview::bmp_SendWmPaintMsg(info->dialog, row->controlId);
  }
  return 0;
}

LRESULT CALLBACK uiStampDraw(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(control);
  UiData* ui = dialog != nullptr ? uiGetUiData(dialog) : nullptr;
  if (ui == nullptr) return 0;
  if (message == WM_PAINT) {
    // Read from the control's parent, so the page and the editor each show their own current
    // settings.
    const auto* table = reinterpret_cast<const UiLParamTbl*>(GetWindowLongPtrW(dialog, DWLP_USER));
    HMODULE module = resource_get_hInstance();
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(control, &paint);
    kvt::preview::StampSettings settings{};
    RECT client{};
    if (dc != nullptr && table != nullptr && module != nullptr && GetClientRect(control, &client) &&
        kvt::preview::GetStampSettings(module, {ui, table->current.devmode, table->current.printerData}, settings) ==
            kvt::preview::BmpResult::kDone) {
      kvt::preview::uiStampDrawInto(module, control, dc, client, settings);
    }
    // Each BeginPaint needs its EndPaint, also when the settings could not be read and nothing was
    // drawn.
    EndPaint(control, &paint);
    // The control is painted and validated: the static's own painting would only cover the picture.
    return 0;
  }
  if (ui->stampWindowProc == nullptr) return 0;
  return CallWindowProcW(ui->stampWindowProc, control, message, wParam, lParam);
}

/*
 * Draws preview pictures in dialog controls by subclassing them. bmp_SubclassPictureControl saves
 * the control's former window procedure in the UiData found through the dialog and installs the
 * paint procedure. On WM_PAINT that procedure draws from the dialog's current settings, and then
 * hands the message, like others, to the saved procedure.
 */
#include "framework/picture_control.h"

#include "picture_builders.h"
#include "picture_paint.h"

#include "core/ui_services/ui_data.h"
#include "core/util/resource_service.h"
#include "framework/lparam_table.h"
#include "platform/user/dialog.h"

namespace kvt::preview {
namespace {

// The settings the dialog shows now: the current copy of its window table; none without one.
PictureSource CurrentSettings(HWND dialog, UiData* ui) {
  // DWLP_USER must hold the window's table or null; with null the source has no devmode, and the
  // caller then passes an empty builder.
  const auto* table = reinterpret_cast<const UiLParamTbl*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (table == nullptr || table->current.devmode == nullptr || table->current.printerData == nullptr) {
    return {ui, nullptr, nullptr};
  }
  return {ui, table->current.devmode, table->current.printerData};
}

}  // namespace

LRESULT CALLBACK bmp_ControlPaintProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(control);
  const int controlId = GetDlgCtrlID(control);
  HMODULE module = resource_get_hInstance();
  UiData* ui = dialog != nullptr ? uiGetUiData(dialog) : nullptr;
  if (dialog == nullptr || controlId == 0 || module == nullptr || ui == nullptr) return 0;
  if (message == WM_PAINT) {
    const PictureSource source = CurrentSettings(dialog, ui);
    const auto picture = PictureForControl(controlId);
    LayerBuilder builder;
    if (source.devmode != nullptr && picture) {
      // Captures locals by reference, so the builder must not be kept or run after this block
      // ends.
      builder = [&](UiPalette& palette, UiLayer& layer) {
        return bmp_MakeLayerForControl(module, control, controlId, source, palette, layer);
      };
    }
    bmp_PaintControl(module, control, builder, picture ? picture->mode : DrawMode{});
  }
  if (ui->pictureWindowProc == nullptr) return 0;
  return CallWindowProcW(ui->pictureWindowProc, control, message, wParam, lParam);
}

BmpResult bmp_SubclassPictureControl(HWND dialog, int controlId) {
  if (!PictureForControl(controlId)) return BmpResult::kBadArgument;
  HWND control = dialog != nullptr ? GetDlgItem(dialog, controlId) : nullptr;
  UiData* ui = dialog != nullptr ? uiGetUiData(dialog) : nullptr;
  if (control == nullptr || ui == nullptr) return BmpResult::kDrawFailed;
  // Saved only once: reading it again from a subclassed control would store bmp_ControlPaintProc
  // itself, and CallWindowProcW would recurse without end. Controls sharing this UiData therefore
  // need the same original procedure.
  if (ui->pictureWindowProc == nullptr) {
    ui->pictureWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
  }
  if (ui->picturePaintProc == nullptr) ui->picturePaintProc = &bmp_ControlPaintProc;
  // Comes last, so the first message routed here already finds pictureWindowProc set.
  SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui->picturePaintProc));
  return BmpResult::kDone;
}

}  // namespace kvt::preview

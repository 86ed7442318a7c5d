/*
 * Routes a picture control to the builder for its kind and asks controls to repaint. The kind
 * comes from the table behind PictureForControl, so the control IDs are not repeated here. Kinds
 * that need settings have them read first, and a failed read is returned without calling the
 * builder. Palette and layer belong to the caller and are only passed through.
 */
#include "picture_builders.h"

#include "picture_paint.h"
#include "single_pictures.h"

#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace kvt::preview {

BmpResult bmp_MakeLayerForControl(HMODULE module, HWND window, int controlId, const PictureSource& source,
                                  UiPalette& palette, UiLayer& layer) {
  const auto picture = PictureForControl(controlId);
  if (!picture) return BmpResult::kDrawFailed;
  switch (picture->kind) {
    case PictureKind::kSingleBitmap: return local_MakeLayerSingleBmp(module, window, controlId, palette, layer);
    case PictureKind::kLayout: return bmp_MakeLayerLayout(module, module, window, source, palette, layer);
    case PictureKind::kHardware: return bmp_MakeLayerHardware(window, controlId, source, palette, layer);
    case PictureKind::kModelLogo: {
      // The logo bytes live in this local until the builder returns. Without UI data the vector is
      // empty, and the builder is still called.
      const std::vector<BYTE> logo = ReadModelLogo(source.ui != nullptr ? source.ui->ddd : nullptr);
      return local_MakeLayerModelLogo(window, logo, palette, layer);
    }
    case PictureKind::kColorAdjustment: {
      LccSettings settings{};
      const BmpResult read = GetLccSettings(source, settings);
      if (read != BmpResult::kDone) return read;
      return bmp_MakeLayerLCC(window, source.ui != nullptr ? source.ui->lccWork : nullptr, settings, palette, layer);
    }
    case PictureKind::kGraphics: {
      GraphicsSettings settings{};
      const BmpResult read = GetGraphicsSettings(source, settings);
      return read != BmpResult::kDone ? read : bmp_MakeLayerGraphics(module, window, settings, palette, layer);
    }
    case PictureKind::kMixedSize: return bmp_MakeLayerMixsizeLayout(module, window, source, palette, layer);
    case PictureKind::kNone: return BmpResult::kDrawFailed;
  }
  // Reached only by a kind value outside the enumerators, as each case returns.
  return BmpResult::kDrawFailed;
}

BmpResult bmp_SendWmPaintMsg(HWND dialog, int controlId) {
  HWND control = dialog != nullptr ? GetDlgItem(dialog, controlId) : nullptr;
  if (control == nullptr) return BmpResult::kDrawFailed;
  // This only marks the area invalid. kDone therefore means that a repaint is due, not that the
  // picture has been drawn.
  return InvalidateRect(control, nullptr, FALSE) ? BmpResult::kDone : BmpResult::kDrawFailed;
}

}  // namespace kvt::preview

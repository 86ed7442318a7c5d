/*
 * Fills a layer with the single bitmap of a one-bitmap control or with the model's logo. A fixed
 * table gives the bitmap ID for a control; the logo comes as DIB bytes from the caller. Both
 * builders draw nothing themselves: they hand the handle to the layer and answer the loader's
 * status.
 */
#include "single_pictures.h"

#include "bmp_load.h"

#include <algorithm>
#include <array>

namespace kvt::preview {
namespace {

struct StatBmp {
  int controlId;
  WORD bitmapId;
};

// uiStatBmpPaperSize, Arrow, OutPaperSize, DigitalX, EditArrow, AddArrow, FaxtoolArrow,
// SenderEditArrow, SenderRegArrow.
constexpr std::array<StatBmp, 9> kStatBmps = {{{1105, 5135}, {1761, 5136}, {1762, 5137}, {3841, 5064}, {4026, 5062},
                                               {4027, 5063}, {4028, 5063}, {4308, 5062}, {4309, 5063}}};

}  // namespace

std::optional<WORD> SingleBitmapId(int controlId) {
  const auto found = std::find_if(kStatBmps.begin(), kStatBmps.end(),
                                  [&](const StatBmp& row) { return row.controlId == controlId; });
  if (found == kStatBmps.end()) return std::nullopt;
  return found->bitmapId;
}

BmpResult local_MakeLayerSingleBmp(HMODULE module, HWND window, int controlId, UiPalette& palette, UiLayer& layer) {
  const auto id = SingleBitmapId(controlId);
  // A control without a row, such as 1106, ends here with the layer and palette unchanged.
  if (!id) return BmpResult::kDrawFailed;
  HBITMAP bitmap = nullptr;
  const BmpResult loaded = bmp_LoadBitmap(module, window, *id, palette, &bitmap);
  // Whatever handle the load left goes to the layer, which deletes it later; a null one adds no
  // part, so the status can be returned without cleanup.
  layer.Add(bitmap, 0, 0);
  return loaded;
}

BmpResult local_MakeLayerModelLogo(HWND window, std::span<const BYTE> logo, UiPalette& palette, UiLayer& layer) {
  if (logo.empty()) return BmpResult::kDrawFailed;
  HBITMAP bitmap = nullptr;
  const BmpResult made = bmp_CreateDIBitmap(window, logo.data(), logo.size(), palette, &bitmap);
  layer.Add(bitmap, 0, 0);
  return made;
}

}  // namespace kvt::preview

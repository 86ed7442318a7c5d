#include "bmp_draw.h"

#include "bmp_load.h"

namespace kvt::preview {
namespace {

// The background brush; the pattern bitmap is loaded through the picture's palette.
HBRUSH MakeBackground(HMODULE module, HWND window, HPALETTE palette, Background background) {
  if (background == Background::kPlain) return CreateSolidBrush(kButtonFace);
  UiPalette borrowed;
  borrowed.Reset(palette);
  HBITMAP pattern = nullptr;
  const BmpResult loaded = bmp_LoadBitmap(module, window, kPatternBitmapId, borrowed, &pattern);
  // The caller keeps the picture's palette; one made here for the pattern alone goes with it.
  if (borrowed.Get() == palette) borrowed.Release();
  if (loaded != BmpResult::kDone) return nullptr;
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  return brush;
}

bool DrawInto(HMODULE module, HWND window, HDC dc, const RECT& area, const UiLayer& layer, HPALETTE palette,
              DrawMode mode) {
  if (mode.clear) {
    HBRUSH brush = MakeBackground(module, window, palette, mode.background);
    if (brush == nullptr) return false;
    const bool filled = FillRect(dc, &area, brush) != 0;
    DeleteObject(brush);
    if (!filled) return false;
  }
  for (const UiLayerPart& part : layer.Parts()) {
    if (!bmp_DrawParts(dc, part, mode.offScreen)) return false;
  }
  return true;
}

// Composes in a memory bitmap of right x bottom and copies the rectangle to the same place of the
// target, so that the picture lands where direct drawing would put it.
bool DrawOffScreen(HMODULE module, HWND window, HDC target, const RECT& area, const UiLayer& layer,
                   HPALETTE palette, DrawMode mode) {
  HDC memory = CreateCompatibleDC(target);
  HBITMAP surface = CreateCompatibleBitmap(target, area.right, area.bottom);
  bool ok = memory != nullptr && surface != nullptr;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, surface);
    HPALETTE oldPalette = palette != nullptr ? SelectPalette(memory, palette, FALSE) : nullptr;
    ok = DrawInto(module, window, memory, area, layer, palette, mode) &&
         BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
                area.top, SRCCOPY) != 0;
    if (oldPalette != nullptr) SelectPalette(memory, oldPalette, FALSE);
    SelectObject(memory, old);
  }
  if (surface != nullptr) DeleteObject(surface);
  if (memory != nullptr) DeleteDC(memory);
  return ok;
}

}  // namespace

BmpResult bmp_DrawLayerOnSpecifiedDC(HMODULE module, HWND window, HDC dc, const RECT& area, const UiLayer& layer,
                                     HPALETTE palette, DrawMode mode) {
  if (dc == nullptr || (module == nullptr && mode.clear && mode.background == Background::kPatterned)) {
    return BmpResult::kBadArgument;
  }
  if (area.right <= area.left || area.bottom <= area.top) return BmpResult::kBadArgument;
  HPALETTE oldPalette = nullptr;
  if (palette != nullptr) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    if (oldPalette == nullptr) return BmpResult::kDrawFailed;
  }
  const bool ok = mode.offScreen ? DrawOffScreen(module, window, dc, area, layer, palette, mode)
                                 : DrawInto(module, window, dc, area, layer, palette, mode);
  if (oldPalette != nullptr) SelectPalette(dc, oldPalette, FALSE);
  return ok ? BmpResult::kDone : BmpResult::kDrawFailed;
}

}  // namespace kvt::preview

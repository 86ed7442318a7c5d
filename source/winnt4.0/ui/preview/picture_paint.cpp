/*
 * Maps control IDs to a picture kind and draw mode, and runs the paint cycle for such a control.
 * The caller looks up the mode and supplies a builder; bmp_PaintControl has it fill a fresh layer
 * and palette, then draws them in that mode. Nothing is cached, so each paint builds the picture
 * again.
 */
#include "picture_paint.h"

#include "platform/user/window.h"

#include <algorithm>
#include <array>

namespace kvt::preview {
namespace {

constexpr DrawMode kMaskedPlain{true, true, Background::kPlain};
constexpr DrawMode kMaskedPatterned{true, true, Background::kPatterned};
constexpr DrawMode kDirect{false, false, Background::kPlain};

struct ControlRow {
  int controlId;
  PictureKind kind;
  DrawMode mode;
};

// The array size must match the number of rows. A size too large would add zeroed rows, which
// match control ID 0 as a single bitmap.
constexpr std::array<ControlRow, 21> kControls = {{
    {1105, PictureKind::kSingleBitmap, kMaskedPlain},     {1761, PictureKind::kSingleBitmap, kMaskedPlain},
    {1762, PictureKind::kSingleBitmap, kMaskedPlain},     {3841, PictureKind::kSingleBitmap, kMaskedPlain},
    {4026, PictureKind::kSingleBitmap, kMaskedPlain},     {4027, PictureKind::kSingleBitmap, kMaskedPlain},
    {4028, PictureKind::kSingleBitmap, kMaskedPlain},     {4308, PictureKind::kSingleBitmap, kMaskedPlain},
    {4309, PictureKind::kSingleBitmap, kMaskedPlain},     {1186, PictureKind::kLayout, kMaskedPatterned},
    {1212, PictureKind::kLayout, kMaskedPatterned},       {1340, PictureKind::kLayout, kMaskedPatterned},
    {1534, PictureKind::kLayout, kMaskedPatterned},       {1556, PictureKind::kLayout, kMaskedPatterned},
    {1187, PictureKind::kHardware, kMaskedPlain},         {1310, PictureKind::kHardware, kMaskedPlain},
    {1217, PictureKind::kModelLogo, kMaskedPlain},        {1282, PictureKind::kColorAdjustment, kDirect},
    {1285, PictureKind::kGraphics, kDirect},              {1527, PictureKind::kMixedSize, kMaskedPatterned},
    {1766, PictureKind::kNone, kDirect},
}};

}  // namespace

std::optional<PictureControl> PictureForControl(int controlId) {
  const auto found = std::find_if(kControls.begin(), kControls.end(),
                                  [&](const ControlRow& row) { return row.controlId == controlId; });
  // Nothing found differs from kNone: 1766 is in the table and yields a PictureControl, an
  // unlisted ID yields none.
  if (found == kControls.end()) return std::nullopt;
  return PictureControl{found->kind, found->mode};
}

BmpResult bmp_PaintControl(HMODULE module, HWND control, const LayerBuilder& builder, DrawMode mode) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(control, &paint);
  // This answer stands when there is no device context or the builder is empty.
  BmpResult result = BmpResult::kDrawFailed;
  if (dc != nullptr && builder) {
    // Layer and palette are destroyed at the end of this block, while the device context from
    // BeginPaint is still valid.
    UiPalette palette;
    UiLayer layer;
    result = builder(palette, layer);
    RECT client{};
    if (result == BmpResult::kDone && GetClientRect(control, &client)) {
      result = bmp_DrawLayerOnSpecifiedDC(module, control, dc, client, layer, palette.Get(), mode);
    }
  }
  // Needed on the failure paths as well, as each BeginPaint must be paired with an EndPaint.
  EndPaint(control, &paint);
  return result;
}

}  // namespace kvt::preview

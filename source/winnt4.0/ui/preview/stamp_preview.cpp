/*
 * Draws the stamp preview off screen and copies it to the target in one step. The settings become
 * a sixteen-colour palette and an ink, then the paper bitmap is drawn, then the text and frame of
 * each instance inside the paper area. Font and pen are first scaled from device dots to the paper
 * picture's pixels. A failing step stops the later ones, so the copy to the target happens only
 * for a complete picture.
 */
#include "stamp_preview.h"

#include "bmp_draw.h"
#include "bmp_load.h"

#include "core/stamps/stamp_placement.h"
#include "platform/user/window.h"

#include <algorithm>
#include <vector>

namespace kvt::preview {
namespace {

// Palette entry flag that asks GDI to give the colour its own free system palette slot instead of
// matching it to an existing one.
constexpr BYTE kNoCollapse = 0x04;
// The paper area's width stands for this many inches of the device.
constexpr double kPaperInches = 7.952756;
// 106 pixels for 7.952756 inches make about 13.3 pixels per inch of paper.
constexpr double kPaperPixels = 106.0;

BYTE Red(COLORREF c) { return static_cast<BYTE>(c); }
BYTE Green(COLORREF c) { return static_cast<BYTE>(c >> 8); }
BYTE Blue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// Moves each channel halfway to white: 0 becomes 128, 100 becomes 178 and 255 stays 255.
COLORREF Light(COLORREF c) {
  return RGB(128 + Red(c) / 2, 128 + Green(c) / 2, 128 + Blue(c) / 2);
}

COLORREF Grey(COLORREF c) {
  // The weights 85, 86 and 85 add up to 256, so the shift by 8 keeps white at 255 and black at 0.
  const int grey = ((Red(c) + Blue(c)) * 85 + Green(c) * 86) >> 8;
  return RGB(grey, grey, grey);
}

HPALETTE MakePalette(const std::array<COLORREF, 16>& colors) {
  // LOGPALETTE already contains one entry, so the block has room for one more than the sixteen
  // used.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    logical->palPalEntry[i] = {Red(colors[i]), Green(colors[i]), Blue(colors[i]), kNoCollapse};
  }
  return CreatePalette(logical);
}

// The frame of instance n, moved by the paper area's origin.
bool DrawFrame(HDC dc, const WaterMarkTransform& placement, std::int32_t n, int frameKind, PointF box, int pen,
               POINT origin) {
  std::vector<POINT> points;
  if (!GetFramePoint(frameKind, placement, box, pen, n, &points)) return false;
  for (POINT& p : points) p = {origin.x + p.x, origin.y + p.y};
  // A rectangle comes as four corners and can follow the rotation; an ellipse comes as two corners
  // of its bounding box.
  if (frameKind == kFrameRectangle) return Polygon(dc, points.data(), 4) != 0;
  return Ellipse(dc, points[0].x, points[0].y, points[1].x, points[1].y) != 0;
}

// The stamp's instances over the paper area of the memory context; false when a step fails.
bool DrawStamp(HDC dc, const StampSettings& s, const StampPaper& paper, COLORREF ink) {
  const auto scaled = uiStamp_GetLogFontAndLogPen(s);
  if (!scaled) return true;  // no usable resolution: the paper alone
  HFONT font = CreateFontIndirectW(&scaled->font);
  HPEN pen = CreatePen(PS_SOLID, scaled->penWidth, ink);
  if (font == nullptr || pen == nullptr) {
    if (font != nullptr) DeleteObject(font);
    if (pen != nullptr) DeleteObject(pen);
    return false;
  }
  // The saved state lets RestoreDC take the font, pen and clip region out again before the objects
  // are deleted.
  const int saved = SaveDC(dc);
  SelectObject(dc, font);
  SelectObject(dc, pen);
  // Polygon and Ellipse fill with the current brush; a hollow one keeps the frame from covering
  // the text drawn before it.
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, ink);
  SetBkMode(dc, TRANSPARENT);
  const LPCWSTR text = s.text.c_str();
  const int length = static_cast<int>(s.text.size());
  RECT measured{0, 0, 0, 0};
  DrawTextW(dc, text, length, &measured, DT_CALCRECT | DT_NOCLIP);
  float w = static_cast<float>(measured.right - measured.left);
  const float h = static_cast<float>(measured.bottom - measured.top);
  // Italic text gets extra width for its slant: a height of 20 adds about 5.4, which widens the
  // box and the frame too.
  if (s.italic) w += h * 0.2679492f;
  // Cuts off tiles and large stamps that reach past the paper area.
  IntersectClipRect(dc, paper.area.left, paper.area.top, paper.area.right, paper.area.bottom);
  const int frameKind = s.frameKind == kFrameRectangle || s.frameKind == kFrameEllipse ? s.frameKind : kFrameNone;
  const PointF box = frameKind == kFrameNone ? PointF{w, h} : GetFrameBBoxSize(frameKind, w, h, scaled->penWidth);
  // Centres the text in the frame's box; without a frame the box is the text and the offset is 0.
  const PointF textOffset{(box.x - w) / 2, (box.y - h) / 2};
  const PointF area{static_cast<float>(paper.area.right - paper.area.left),
                    static_cast<float>(paper.area.bottom - paper.area.top)};
  WaterMarkTransform placement{};
  // The setting is in tenths of a degree and the placement takes whole degrees, so 455 becomes 45,
  // while the font keeps the tenths.
  const LONG count = wml_create_wmc(&area, &box, static_cast<SHORT>(s.angle / 10), frameKind,
                                    s.repeat ? WORD{0} : static_cast<WORD>(s.positionCode), &placement);
  const POINT origin{paper.area.left, paper.area.top};
  bool ok = true;
  for (LONG i = 0; ok && i < count; ++i) {
    PointF at{};
    ok = wml_transPos(&placement, &textOffset, i, &at) == 0 &&
         TextOutW(dc, origin.x + static_cast<int>(at.x), origin.y + static_cast<int>(at.y), text, length) != 0;
    if (ok && frameKind != kFrameNone) ok = DrawFrame(dc, placement, i, frameKind, box, scaled->penWidth, origin);
  }
  // Must come before the deletions, since GDI objects should not be deleted while selected in a
  // device context.
  RestoreDC(dc, saved);
  DeleteObject(font);
  DeleteObject(pen);
  return ok;
}

// The paper bitmap gets a palette and layer of its own, both released on return, so the stamp's
// palette is not replaced by the bitmap's.
bool DrawPaper(HMODULE module, HWND window, HDC dc, const RECT& client, const StampPaper& paper) {
  UiPalette palette;
  HBITMAP bitmap = nullptr;
  if (bmp_LoadBitmap(module, window, paper.bitmapId, palette, &bitmap) != BmpResult::kDone) return false;
  UiLayer layer;
  layer.Add(bitmap, paper.bitmapAt.x, paper.bitmapAt.y);
  return bmp_DrawLayerOnSpecifiedDC(module, window, dc, client, layer, palette.Get(),
                                    DrawMode{true, true, Background::kPlain}) == BmpResult::kDone;
}

}  // namespace

// Any orientation but 1 takes the landscape sheet. In both, the area starts two pixels right of
// and below the bitmap's corner; its sides are 106 and 151 pixels, swapped between the two.
StampPaper StampPaperFor(std::int32_t orientation) {
  if (orientation == 1) return {530, {40, 5}, {42, 7, 42 + 106, 7 + 151}};
  return {529, {5, 40}, {7, 42, 7 + 151, 42 + 106}};
}

std::array<COLORREF, 16> StampColors(const StampSettings& s) {
  std::array<COLORREF, 16> colors{};
  std::copy(s.tableColors.begin(), s.tableColors.end(), colors.begin());
  colors[7] = s.color & 0xFFFFFF;
  // Entry i + 8 is the light form of entry i, so the stamp colour in 7 has its light form in 15.
  // Grey runs last and thus covers both halves.
  for (std::size_t i = 0; i < 8; ++i) colors[i + 8] = Light(colors[i]);
  if (s.grey) std::transform(colors.begin(), colors.end(), colors.begin(), Grey);
  return colors;
}

std::optional<ScaledStampFont> uiStamp_GetLogFontAndLogPen(const StampSettings& s) {
  if (s.resolution <= 0) return std::nullopt;
  // At 600 dots per inch the scale is about 0.0222: a 72-point font is 600 dots high, which gives
  // 13 pixels after truncation.
  const double scale = kPaperPixels / (s.resolution * kPaperInches);
  const int heightDots = MulDiv(s.sizePoints, s.resolution, 72);
  ScaledStampFont scaled{s.font, 1};
  // A negative height asks GDI for the character height without internal leading; the floor of 4
  // pixels keeps small stamps from vanishing.
  scaled.font.lfHeight = -std::max(static_cast<LONG>(heightDots * scale), LONG{4});
  // A width of 0 stays 0, which lets GDI choose the width from the font's own proportions.
  scaled.font.lfWidth = static_cast<LONG>(MulDiv(s.width, s.resolution, 72) * scale);
  scaled.font.lfEscapement = s.angle;
  scaled.font.lfOrientation = s.angle;
  scaled.font.lfWeight = s.weight;
  scaled.font.lfItalic = s.italic ? 1 : 0;
  // Ends the face name inside its array even when the stored font fills all of it.
  scaled.font.lfFaceName[LF_FACESIZE - 1] = u'\0';
  scaled.penWidth = std::max(static_cast<int>(heightDots * scale * 0.06), 1);
  return scaled;
}

BmpResult uiStampDrawInto(HMODULE module, HWND window, HDC target, const RECT& client, const StampSettings& s) {
  if (module == nullptr || target == nullptr) return BmpResult::kBadArgument;
  if (client.right <= client.left || client.bottom <= client.top) return BmpResult::kBadArgument;
  const auto colors = StampColors(s);
  UiPalette palette;
  palette.Reset(MakePalette(colors));
  if (palette.Get() == nullptr) return BmpResult::kNoMemory;
  const COLORREF entry = colors[s.light ? 15 : 7];
  // PALETTERGB makes GDI look the ink up in the selected palette, which holds exactly this entry.
  const COLORREF ink = PALETTERGB(Red(entry), Green(entry), Blue(entry));
  const StampPaper paper = StampPaperFor(s.orientation);
  HDC memory = CreateCompatibleDC(target);
  // Sized to the right and bottom edges, not to the width and height, so the client coordinates
  // serve unchanged in the memory context and in the copy.
  HBITMAP surface = CreateCompatibleBitmap(target, client.right, client.bottom);
  bool ok = memory != nullptr && surface != nullptr;
  if (ok) {
    HPALETTE oldTarget = SelectPalette(target, palette.Get(), FALSE);
    HPALETTE oldMemory = SelectPalette(memory, palette.Get(), FALSE);
    RealizePalette(memory);
    HGDIOBJ oldSurface = SelectObject(memory, surface);
    ok = DrawPaper(module, window, memory, client, paper);
    if (ok && !s.name.empty() && !s.text.empty()) ok = DrawStamp(memory, s, paper, ink);
    if (ok) {
      ok = BitBlt(target, client.left, client.top, client.right - client.left, client.bottom - client.top, memory,
                  client.left, client.top, SRCCOPY) != 0;
    }
    // The surface and both palettes are deselected first: the surface is deleted just below and
    // the palette when the function returns.
    SelectObject(memory, oldSurface);
    if (oldMemory != nullptr) SelectPalette(memory, oldMemory, FALSE);
    if (oldTarget != nullptr) SelectPalette(target, oldTarget, FALSE);
  }
  if (surface != nullptr) DeleteObject(surface);
  if (memory != nullptr) DeleteDC(memory);
  return ok ? BmpResult::kDone : BmpResult::kDrawFailed;
}

}  // namespace kvt::preview

// Raster calls: pattern and block transfers, rectangles filled with a brush, single pixels, icons.
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/draw_record.h"

#include <unordered_map>

using namespace kvt::gdi;

namespace {

// The surface rectangle of a logical one, corners put in order.
RECT SurfaceRect(const Canvas& canvas, const RECT& r) {
  // Reversed corners are legal input, so {10, 5, 2, 8} at a zero origin becomes {2, 5, 10, 8}.
  // Fill and FrameRect rely on left and top being the smaller edges.
  const RECT s = canvas.ToSurface(r);
  return {std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right), std::max(s.top, s.bottom)};
}

// A hollow brush leaves the surface untouched. A pattern is looked up by surface position rather
// than by offset within the rectangle, so a pixel's pattern cell does not depend on which
// rectangle covers it.
void Fill(Canvas& canvas, const RECT& surface, const BrushPaint& paint) {
  if (paint.hollow) return;
  if (paint.pattern.empty()) {
    canvas.FillVisible(surface, paint.solid);
    return;
  }
  canvas.ForEach(surface, [&](LONG x, LONG y, DWORD& d) { d = paint.At(x, y); });
}

// PatBlt, BitBlt and StretchBlt all end here. The lock is held for the whole transfer because both
// canvases and the source bitmap's address are used until StretchOnto returns.
BOOL Blt(HDC dc, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth, int srcHeight,
         DWORD rop) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return FALSE;
  const POINT at = canvas.ToSurface(x, y);
  // This test comes before the source DC is looked up, so a raster operation without a source
  // succeeds even when the source handle is null.
  if (!RopUsesSource(rop)) {
    StretchOnto(canvas, at.x, at.y, width, height, nullptr, 0, 0, 0, 0, rop);
    return TRUE;
  }
  Canvas from(source);
  if (!from.ok()) return FALSE;
  // The transfer is recorded once both DCs have proved valid, in the caller's logical coordinates
  // rather than the surface ones used for the copy.
  NoteDrawnBitmap(dc, POINT{x, y}, width, height, source, rop);
  const POINT s = from.ToSurface(srcX, srcY);
  // The background colour comes from the source DC's state, not from the destination's.
  const BltSource src{&from.bitmap(), ResolveColor(from.state(), from.state().bkColor)};
  StretchOnto(canvas, at.x, at.y, width, height, &src, s.x, s.y, srcWidth, srcHeight, rop);
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // PatBlt has no source DC to offer, so SRCCOPY is refused here while PATCOPY and DSTINVERT go
  // on.
  if (RopUsesSource(rop)) return FALSE;
  return Blt(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int srcX, int srcY, DWORD rop) {
  // The destination size doubles as the source size, which makes the transfer one to one.
  return Blt(dc, x, y, width, height, source, srcX, srcY, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop) {
  return Blt(dc, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, rop);
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Guard guard(Lock());
  Canvas canvas(dc);
  // The brush handle is checked before painting, so a stale one returns 0 with no pixel changed.
  if (!canvas.ok() || rect == nullptr || Find<Brush>(brush) == nullptr) return 0;
  Fill(canvas, SurfaceRect(canvas, *rect), PaintOf(canvas, brush));
  return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok() || rect == nullptr || Find<Brush>(brush) == nullptr) return 0;
  const RECT r = SurfaceRect(canvas, *rect);
  // An empty rectangle counts as success but must stop here: with left and right both 5, the left
  // strip below would still paint column 5.
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  const BrushPaint paint = PaintOf(canvas, brush);
  // Four one-pixel strips lie inside the rectangle: {2, 2, 10, 6} paints rows 2 and 5 and columns
  // 2 and 9. The corners are painted twice with the same paint, which changes nothing.
  Fill(canvas, {r.left, r.top, r.right, r.top + 1}, paint);
  Fill(canvas, {r.left, r.bottom - 1, r.right, r.bottom}, paint);
  Fill(canvas, {r.left, r.top, r.left + 1, r.bottom}, paint);
  Fill(canvas, {r.right - 1, r.top, r.right, r.bottom}, paint);
  return 1;
}

BOOL WINAPI InvertRect(HDC dc, const RECT* rect) {
  if (rect == nullptr) return FALSE;
  // DSTINVERT needs neither source nor brush, and a second call on the same rectangle restores the
  // pixels.
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return CLR_INVALID;
  const POINT p = canvas.ToSurface(x, y);
  // Visibility is tested before At touches the pixel, so a point that is clipped away or off the
  // bitmap reports CLR_INVALID.
  if (!canvas.Visible(p.x, p.y)) return CLR_INVALID;
  const DWORD value = canvas.Value(color);
  canvas.At(p.x, p.y) = value;
  // The result is decoded from the stored value, so it can differ from the requested colour when
  // the bitmap cannot hold that colour exactly.
  return ColorRefOfRgb(ColorOfValue(canvas.bitmap(), value));
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return CLR_INVALID;
  const POINT p = canvas.ToSurface(x, y);
  if (!canvas.Visible(p.x, p.y)) return CLR_INVALID;
  // The stored value goes through the same decoding as in SetPixel, so both report a pixel alike.
  return ColorRefOfRgb(ColorOfValue(canvas.bitmap(), canvas.At(p.x, p.y)));
}

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  Guard guard(Lock());
  const Icon* found = Find<Icon>(icon);
  Canvas canvas(dc);
  // DI_NORMAL is DI_MASK and DI_IMAGE together, so either bit is enough to draw and neither is a
  // failure.
  if (found == nullptr || !canvas.ok() || (flags & DI_NORMAL) == 0) return FALSE;
  // The record holds the picture's own size, even when the icon is drawn stretched.
  NoteDrawnIcon(dc, POINT{x, y}, icon, found->picture.width, found->picture.height);
  const kvt::test::IconPicture& picture = found->picture;
  // A width or height of zero or less falls back to the picture's own, each independently of the
  // other.
  const LONG w = width > 0 ? width : picture.width, h = height > 0 ? height : picture.height;
  const POINT at = canvas.ToSurface(x, y);
  const bool useMask = (flags & DI_MASK) != 0, useImage = (flags & DI_IMAGE) != 0;
  // Converted colours are kept for this call, so each distinct colour is converted once however
  // many pixels use it.
  std::unordered_map<DWORD, DWORD> values;
  auto valueOf = [&](DWORD rgb) {
    auto [it, added] = values.try_emplace(rgb, 0);
    if (added) it->second = ValueOfColor(canvas.bitmap(), rgb);
    return it->second;
  };
  // The AND mask clears the opaque pixels, then the colour image is XORed on.
  canvas.ForEach(RECT{at.x, at.y, at.x + w, at.y + h}, [&](LONG px, LONG py, DWORD& d) {
    // Nearest-pixel scaling rounds down: a 32-pixel picture drawn 64 wide maps offset 63 to 63 *
    // 32 / 64 = 31, the last column. Offsets stay below w and h, so the index stays within the
    // picture.
    const size_t k = static_cast<size_t>((py - at.y) * picture.height / h) * picture.width +
                     static_cast<size_t>((px - at.x) * picture.width / w);
    // With both flags an opaque pixel is zeroed and then takes the image value, while a
    // transparent one is XORed with it and stays unchanged where that value is 0. The mask alone
    // only blackens opaque pixels to 0, and the image alone overwrites.
    if (useMask && !picture.transparent[k]) d = 0;
    if (useImage) d = useMask ? d ^ valueOf(picture.color[k]) : valueOf(picture.color[k]);
  });
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

}  // extern "C"

// DIB sections and the calls that move pixels between DIBs and bitmaps or contexts.
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dib.h"
#include "platform/res/module_registry.h"

#include <cstring>
#include <unordered_map>

using namespace kvt::gdi;

namespace {

// The whole DIB as a 32-bit colour bitmap.
std::optional<Bitmap> DecodeDib(const DibView& dib, const void* bits, const Palette* palette) {
  // The missing bits are reported here, so StretchDIBits needs no check of its own.
  if (bits == nullptr) return std::nullopt;
  Bitmap picture = MakeBitmap(dib.width, dib.height, 32);
  const std::vector<DWORD> colors = DibColors(dib, palette);
  // Rows go straight into the picture, top row first, so the result is top-down whichever way the
  // DIB is stored. This needs MakeBitmap's pixels to lie row after row with no padding.
  for (LONG y = 0; y < dib.height; ++y) ReadDibRow(dib, bits, y, colors, &picture.pixels[static_cast<size_t>(y) * dib.width]);
  return picture;
}

// The colour table GetDIBits hands back for a depth: the bitmap's own when it has that depth, else
// the display's table for it (at 8 bits the system palette, which holds black and white).
std::vector<DWORD> ReadBackTable(const Bitmap& bitmap, WORD bitCount) {
  // Keeps a bitmap's own table so that pixel values can be copied across unchanged when the depths
  // agree.
  if (bitmap.bitsPixel == bitCount && !bitmap.colors.empty()) return bitmap.colors;
  return DeviceColorTable(bitCount);
}

// The picture row (from the top) that DIB scan line `line` holds; scan lines count from the bottom
// in a bottom-up DIB.
LONG PictureRow(const DibView& dib, LONG line) { return dib.topDown ? line : dib.height - 1 - line; }

}  // namespace

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before any check, so each failing path leaves the caller with a null pointer.
  if (bits != nullptr) *bits = nullptr;
  auto dib = ViewDib(info, usage);
  // Sections backed by a caller's file mapping are refused; the memory is always allocated here.
  if (!dib || section != nullptr) return nullptr;
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  // Palette indices mean nothing without a context to supply the palette. With DIB_RGB_COLORS the
  // context may be missing.
  if (usage == DIB_PAL_COLORS && context == nullptr) return nullptr;
  const Palette* palette = context != nullptr ? FindPalette(context->state.palette) : nullptr;
  Bitmap bitmap = MakeBitmap(dib->width, dib->height, dib->bitCount);
  // An uncompressed 16-bit DIB stores five bits per colour, so the bitmap is marked as 5-5-5.
  bitmap.rgb555 = dib->bitCount == 16;
  bitmap.colors.assign(dib->tableCount, 0);
  for (DWORD i = 0; i < dib->tableCount; ++i) bitmap.colors[i] = DibTableColor(*dib, palette, i);
  bitmap.dibStride = dib->stride;
  bitmap.dibTopDown = dib->topDown;
  // Rows are padded to four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12, so 10 rows need
  // 120.
  const size_t bytes = dib->stride * static_cast<size_t>(dib->height);
  bitmap.dibBits = std::make_unique<BYTE[]>(bytes);
  std::memset(bitmap.dibBits.get(), 0, bytes);
  // Taken before the bitmap is moved into the object table, which empties this local's dibBits.
  // The heap block itself does not move, so the address stays good for as long as the bitmap owns
  // it.
  void* memory = bitmap.dibBits.get();
  HBITMAP handle = static_cast<HBITMAP>(AddObject(std::move(bitmap)));
  if (bits != nullptr) *bits = memory;
  return handle;
}

// Works in stages: a zero bit count asks only for the shape, null bits only for the header and
// colour table, and otherwise the scan lines follow. The caller's header must match the bitmap's
// width and height, since nothing is scaled.
int WINAPI GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  Guard guard(Lock());
  Bitmap* bitmap = Find<Bitmap>(handle);
  if (Find<Dc>(dc) == nullptr || bitmap == nullptr || info == nullptr ||
      info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
    return 0;
  }
  // A DIB section's memory can be written by the caller at any time, so the pixels are refreshed
  // before they are read.
  LoadDib(*bitmap);
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the bitmap's shape is asked for.
    h.biWidth = bitmap->width;
    // A positive height describes a bottom-up DIB.
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = bitmap->bitsPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(bitmap->width, bitmap->bitsPixel) * bitmap->height);
    h.biClrUsed = 0;
    return bitmap->height;
  }
  const WORD bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return 0;
  if (h.biCompression != BI_RGB || h.biWidth != bitmap->width) return 0;
  const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (height != bitmap->height) return 0;
  const std::vector<DWORD> table = bitCount <= 8 ? ReadBackTable(*bitmap, bitCount) : std::vector<DWORD>{};
  // The table starts after biSize bytes, not after a fixed header size. Every entry of `table` is
  // written, so the caller's structure must have room for them all, even when bits is null.
  BYTE* tableOut = reinterpret_cast<BYTE*>(info) + h.biSize;
  for (size_t i = 0; i < table.size(); ++i) {
    if (usage == DIB_PAL_COLORS) {
      // The indices are simply 0, 1, 2 and so on, each entry naming its own position.
      const WORD index = static_cast<WORD>(i);
      std::memcpy(tableOut + i * sizeof(WORD), &index, sizeof index);
    } else {
      // RGBQUAD starts with blue: colour 0x112233 is stored as 0x33, 0x22, 0x11, then 0.
      const RGBQUAD q{static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8), static_cast<BYTE>(table[i] >> 16), 0};
      std::memcpy(tableOut + i * sizeof(RGBQUAD), &q, sizeof q);
    }
  }
  const size_t stride = DibStride(bitmap->width, bitCount);
  // The size of the whole image, even when fewer lines are asked for.
  h.biSizeImage = static_cast<DWORD>(stride * height);
  h.biClrUsed = 0;
  if (bits == nullptr) return height;
  DibView view;
  // PictureRow reads only the height and the direction, so the rest of this view stays at its
  // defaults.
  view.height = height;
  view.topDown = h.biHeight < 0;
  // With equal depths the values go out as they are. Matching by colour instead would merge table
  // entries that share a colour.
  const bool sameTable = bitCount == bitmap->bitsPixel && bitCount <= 8;
  std::unordered_map<DWORD, DWORD> nearest;  // colour to table index, looked up once per colour
  // The remembered pair starts as a true answer for colour 0; otherwise a first black pixel would
  // take the shortcut in indexOf to a wrong index. Above 8 bits the table is empty and indexOf is
  // not called.
  DWORD lastRgb = 0, lastIndex = table.empty() ? 0 : NearestIndex(table, 0);
  auto indexOf = [&](DWORD rgb) {
    // Neighbouring pixels often share a colour, so the last answer is tried before the map.
    if (rgb == lastRgb) return lastIndex;
    auto [it, added] = nearest.try_emplace(rgb, 0);
    if (added) it->second = NearestIndex(table, rgb);
    lastRgb = rgb;
    lastIndex = it->second;
    return lastIndex;
  };
  UINT done = 0;
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(height); ++line, ++done) {
    BYTE* row = static_cast<BYTE*>(bits) + static_cast<size_t>(line - start) * stride;
    // Leaves zeros in the padding after the last pixel.
    std::memset(row, 0, stride);
    const LONG y = PictureRow(view, static_cast<LONG>(line));
    for (LONG x = 0; x < bitmap->width; ++x) {
      const DWORD v = bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x];
      const DWORD rgb = ColorOfValue(*bitmap, v);
      // Values pass unchanged between equal depths, become the nearest table index up to 8 bits, a
      // 5-5-5 value at 16, and the plain colour above that.
      PutPackedValue(row, x, bitCount, sameTable ? v : bitCount <= 8 ? indexOf(rgb) : bitCount == 16 ? Value555Of(rgb) : rgb);
    }
  }
  return static_cast<int>(done);
}

int WINAPI SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage) {
  auto dib = ViewDib(info, usage);
  if (!dib || bits == nullptr) return 0;
  Guard guard(Lock());
  Bitmap* bitmap = Find<Bitmap>(handle);
  const Dc* context = Find<Dc>(dc);
  // The header describes the whole picture, even when only some of its lines are handed over, and
  // must match the bitmap exactly.
  if (bitmap == nullptr || dib->width != bitmap->width || dib->height != bitmap->height) return 0;
  if (usage == DIB_PAL_COLORS && context == nullptr) return 0;
  const Palette* palette = context != nullptr ? FindPalette(context->state.palette) : nullptr;
  // Lines outside the block must survive, so the section's current memory is taken in before the
  // change, and StoreDib follows once the new lines are in.
  LoadDib(*bitmap);
  // ReadDibRow counts rows from the top of the whole DIB; the caller's block starts at scan line `start`.
  std::vector<DWORD> row(static_cast<size_t>(dib->width));
  const std::vector<DWORD> colors = DibColors(*dib, palette);
  UINT done = 0;
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(dib->height); ++line, ++done) {
    const LONG y = PictureRow(*dib, static_cast<LONG>(line));
    const BYTE* rowBits = static_cast<const BYTE*>(bits) + static_cast<size_t>(line - start) * dib->stride;
    DibView one = *dib;
    // With a height of 1, row 0 is the first stored row in either direction (1 - 1 - 0 = 0), so
    // the direction is applied once, by PictureRow.
    one.height = 1;
    ReadDibRow(one, rowBits, 0, colors, row.data());
    for (LONG x = 0; x < dib->width; ++x) {
      // The bitmap may have another depth than the DIB, so each colour is turned into the bitmap's
      // own kind of value.
      bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x] = ValueOfColor(*bitmap, row[static_cast<size_t>(x)]);
    }
  }
  StoreDib(*bitmap);
  // A picture's bits locked from a bitmap resource make the bitmap that picture.
  if (const WORD resource = kvt::res::BitmapResourceHolding(bits); resource != 0) {
    bitmap->image = true;
    bitmap->resourceId = resource;
  }
  return static_cast<int>(done);
}

int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                         int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dib = ViewDib(info, usage);
  if (!dib) return 0;
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return 0;
  auto picture = DecodeDib(*dib, bits, FindPalette(canvas.state().palette));
  if (!picture) return 0;
  // A bottom-up DIB's source rectangle is measured from its lower-left corner.
  const LONG top = dib->topDown ? srcY : dib->height - srcY - srcHeight;
  // The destination is logical and must pass through the context's origins; the source rectangle
  // is in DIB pixels and does not.
  const POINT at = canvas.ToSurface(x, y);
  const BltSource source{&*picture, ResolveColor(canvas.state(), canvas.state().bkColor)};
  StretchOnto(canvas, at.x, at.y, width, height, &source, srcX, top, srcWidth, srcHeight, rop);
  return height < 0 ? -height : height;
}

// Draws a whole picture of which only some rows may be real, then puts back the target rows that
// had no source. The copy in `before` makes that possible without splitting the blit into bands.
int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dib = ViewDib(info, usage);
  if (!dib || bits == nullptr) return 0;
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return 0;
  // The caller's block holds scan lines [start, start + lines); lay it into a whole picture.
  Bitmap picture = MakeBitmap(dib->width, dib->height, 32);
  // Indexed by picture row from the top, not by scan line, to match the restore loop below.
  std::vector<bool> present(static_cast<size_t>(dib->height), false);
  DibView one = *dib;
  one.height = 1;
  const std::vector<DWORD> colors = DibColors(*dib, FindPalette(canvas.state().palette));
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(dib->height); ++line) {
    const LONG row = PictureRow(*dib, static_cast<LONG>(line));
    ReadDibRow(one, static_cast<const BYTE*>(bits) + static_cast<size_t>(line - start) * dib->stride, 0, colors,
               &picture.pixels[static_cast<size_t>(row) * dib->width]);
    present[static_cast<size_t>(row)] = true;
  }
  const LONG w = static_cast<LONG>(width), h = static_cast<LONG>(height);
  // Counted from the lower edge when bottom-up: height 100, srcY 0 and h 30 start at row 70 and
  // cover the bottom 30 rows.
  const LONG top = dib->topDown ? srcY : dib->height - srcY - h;
  const POINT at = canvas.ToSurface(x, y);
  const BltSource source{&picture, 0xFFFFFF};
  // Rows the caller did not hand over are left as they are.
  Bitmap& target = canvas.bitmap();
  // Must be taken before the blit, which overwrites rows with no source too.
  const std::vector<DWORD> before = target.pixels;
  StretchOnto(canvas, at.x, at.y, w, h, &source, srcX, top, w, h, SRCCOPY);
  for (LONG j = 0; j < h; ++j) {
    const LONG row = top + j;
    // Rows handed over keep what was drawn. Rows outside the picture count as missing, just like
    // those the block left out.
    if (row >= 0 && row < dib->height && present[static_cast<size_t>(row)]) continue;
    const LONG ty = at.y + j;
    if (ty < 0 || ty >= target.height) continue;
    for (LONG i = 0; i < w; ++i) {
      const LONG tx = at.x + i;
      // Destination columns can lie off the surface. Where the blit changed nothing, `before`
      // holds the same value and the write has no effect.
      if (tx >= 0 && tx < target.width) {
        const size_t k = static_cast<size_t>(ty) * target.width + tx;
        target.pixels[k] = before[k];
      }
    }
  }
  return static_cast<int>(lines);
}

}  // extern "C"

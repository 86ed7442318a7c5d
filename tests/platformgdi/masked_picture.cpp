/*
 * Draws bitmaps with magenta as the transparent colour, using raster operations. MakeMask turns
 * the part into a black and white mask in the target's own colour format. DrawMasked uses that
 * mask first to cut a hole in the target and then, inverted, to blacken the magenta of a working
 * copy, which it ORs into the hole. DrawLayer runs DrawMasked for a list of parts on an off-screen
 * surface and copies the result to its target once all parts have succeeded.
 */
#include "masked_picture.h"

#include <cstring>

namespace kvt::testgdi {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

bool SpecialBitCount(HDC dc) {
  // Selects the read-back route for 16 and 32 bits; other depths such as 8 and 24 go through a
  // one-bit bitmap.
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  return bits == 16 || bits == 32;
}

// Every pixel that is not white becomes black, through an 8-bit read-back of the bitmap.
bool ChangeToMonochrome(HDC dc, HBITMAP bitmap, int width, int height) {
  // The 256 entries after the header are needed because GetDIBits writes the 8-bit colour table
  // there.
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  // DIB rows are padded to four bytes: a width of 4 gives 4, a width of 5 gives 8.
  const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
  std::vector<BYTE> bits(stride * height);
  if (GetDIBits(dc, bitmap, 0, height, bits.data(), info, DIB_RGB_COLORS) != height) return false;
  // The indices are looked up in the returned table instead of assuming 0 and 255. Without both
  // entries the function fails and MakeMask discards its bitmap.
  int white = -1, black = -1;
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& q = info->bmiColors[i];
    const DWORD c = static_cast<DWORD>(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
    if (white < 0 && c == 0xFFFFFF) white = i;
    if (black < 0 && c == 0) black = i;
  }
  if (white < 0 || black < 0) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      BYTE& v = bits[static_cast<size_t>(y) * stride + x];
      if (v != white) v = static_cast<BYTE>(black);
    }
  }
  return SetDIBits(dc, bitmap, 0, height, bits.data(), info, DIB_RGB_COLORS) == height;
}

// A colour mask of the part's size, white exactly where the part is magenta.
HBITMAP MakeMask(HDC target, HBITMAP part, int width, int height) {
  HDC maskDc = CreateCompatibleDC(target);
  HDC partDc = CreateCompatibleDC(target);
  // Made compatible with the target, not maskDc: a new memory DC holds a monochrome bitmap and
  // would give a one-bit mask.
  HBITMAP mask = CreateCompatibleBitmap(target, width, height);
  HBITMAP oldMask = static_cast<HBITMAP>(SelectObject(maskDc, mask));
  HBITMAP oldPart = static_cast<HBITMAP>(SelectObject(partDc, part));
  HBRUSH magenta = CreateSolidBrush(kMagenta);
  RECT all{0, 0, width, height};
  FillRect(maskDc, &all, magenta);
  DeleteObject(magenta);
  // Inverted magenta is green, 0x00FF00. XOR with a magenta pixel gives 0xFFFFFF, while white
  // gives 0xFF00FF and red gives 0xFFFF00, so white marks exact matches.
  PatBlt(maskDc, 0, 0, width, height, DSTINVERT);
  BitBlt(maskDc, 0, 0, width, height, partDc, 0, 0, SRCINVERT);
  bool ok = true;
  // GetDIBits and SetDIBits need a bitmap that is not selected into a DC; the other branch selects
  // the mask again for its copies.
  SelectObject(maskDc, oldMask);
  if (SpecialBitCount(target)) {
    ok = ChangeToMonochrome(target, mask, width, height);
  } else {
    // Through a monochrome bitmap: only white (the background colour) becomes 1, and back.
    HDC monoDc = CreateCompatibleDC(target);
    HBITMAP mono = CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP oldMono = static_cast<HBITMAP>(SelectObject(monoDc, mono));
    SelectObject(maskDc, mask);
    SetBkColor(maskDc, RGB(255, 255, 255));
    BitBlt(monoDc, 0, 0, width, height, maskDc, 0, 0, SRCCOPY);
    SetTextColor(maskDc, RGB(0, 0, 0));
    SetBkColor(maskDc, RGB(255, 255, 255));
    BitBlt(maskDc, 0, 0, width, height, monoDc, 0, 0, SRCCOPY);
    SelectObject(maskDc, oldMask);
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
  }
  SelectObject(partDc, oldPart);
  DeleteDC(partDc);
  DeleteDC(maskDc);
  if (!ok) {
    DeleteObject(mask);
    return nullptr;
  }
  return mask;
}

}  // namespace

bool DrawMasked(HDC target, HBITMAP part, int x, int y) {
  BITMAP info{};
  if (GetObjectW(part, sizeof info, &info) == 0) return false;
  const int width = info.bmWidth, height = info.bmHeight;
  HBITMAP mask = MakeMask(target, part, width, height);
  if (mask == nullptr) return false;
  // A working copy of the part, so that the caller's bitmap keeps its magenta.
  HDC maskDc = CreateCompatibleDC(target);
  HDC partDc = CreateCompatibleDC(target);
  HDC copyDc = CreateCompatibleDC(target);
  HBITMAP copy = CreateCompatibleBitmap(target, width, height);
  HBITMAP oldMask = static_cast<HBITMAP>(SelectObject(maskDc, mask));
  HBITMAP oldPart = static_cast<HBITMAP>(SelectObject(partDc, part));
  HBITMAP oldCopy = static_cast<HBITMAP>(SelectObject(copyDc, copy));
  BitBlt(copyDc, 0, 0, width, height, partDc, 0, 0, SRCCOPY);
  // White mask pixels keep the target and black ones clear it. Over blue, a magenta pixel leaves
  // blue here, turns black in the copy, and blue OR black stays blue. A red pixel clears the
  // target to black, stays red in the copy, and the OR gives red.
  BitBlt(target, x, y, width, height, maskDc, 0, 0, SRCAND);
  PatBlt(maskDc, 0, 0, width, height, DSTINVERT);
  BitBlt(copyDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
  BitBlt(target, x, y, width, height, copyDc, 0, 0, SRCPAINT);
  SelectObject(maskDc, oldMask);
  SelectObject(partDc, oldPart);
  SelectObject(copyDc, oldCopy);
  DeleteDC(maskDc);
  DeleteDC(partDc);
  DeleteDC(copyDc);
  DeleteObject(copy);
  DeleteObject(mask);
  return true;
}

bool DrawLayer(HDC target, const RECT& area, HBRUSH background, const std::vector<PlacedPart>& parts) {
  HDC memory = CreateCompatibleDC(target);
  // Sized from the origin to the right and bottom edges, so parts keep the target's coordinates.
  // An area of (10, 5, 30, 25) needs a 30 x 25 surface, of which 20 x 20 is copied.
  HBITMAP surface = CreateCompatibleBitmap(target, area.right, area.bottom);
  HBITMAP old = static_cast<HBITMAP>(SelectObject(memory, surface));
  bool ok = FillRect(memory, &area, background) != 0;
  for (const PlacedPart& p : parts) {
    // After the first failure the remaining parts are skipped and the target stays as it was.
    if (ok) ok = DrawMasked(memory, p.bitmap, p.x, p.y);
  }
  if (ok) {
    ok = BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
                area.top, SRCCOPY) != 0;
  }
  SelectObject(memory, old);
  DeleteObject(surface);
  DeleteDC(memory);
  return ok;
}

}  // namespace kvt::testgdi

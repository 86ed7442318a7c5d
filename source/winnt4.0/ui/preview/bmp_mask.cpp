// Masked drawing of one part.
#include "bmp_draw.h"

#include <vector>

namespace kvt::preview {
namespace {

// The transparent colour; bmp_DrawMask XORs the part with its inverse, RGB(0, 255, 0).
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Every pixel that is not white becomes black, through an 8-bit read-back of the bitmap.
bool bmp_ChangeToMonochrome(HDC dc, HBITMAP bitmap, int width, int height) {
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  // DIB rows are padded to four bytes: a width of 5 takes 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  std::vector<BYTE> bits(stride * static_cast<std::size_t>(height));
  // Besides the pixels, GetDIBits fills the colour table behind the header; the loop below
  // searches it for the indices of white and black.
  if (GetDIBits(dc, bitmap, 0, height, bits.data(), info, DIB_RGB_COLORS) != height) return false;
  int white = -1, black = -1;
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& q = info->bmiColors[i];
    const DWORD c = static_cast<DWORD>(q.rgbRed) << 16 | static_cast<DWORD>(q.rgbGreen) << 8 | q.rgbBlue;
    if (white < 0 && c == 0xFFFFFF) white = i;
    if (black < 0 && c == 0) black = i;
  }
  if (white < 0 || black < 0) return false;
  for (BYTE& v : bits) {
    if (v != white) v = static_cast<BYTE>(black);
  }
  return SetDIBits(dc, bitmap, 0, height, bits.data(), info, DIB_RGB_COLORS) == height;
}

// Two colours through a monochrome bitmap: only white becomes 1, and back (1 white, 0 black).
bool TwoColoursThroughMonochrome(HDC target, HDC maskDc, int width, int height) {
  HDC monoDc = CreateCompatibleDC(target);
  HBITMAP mono = CreateBitmap(width, height, 1, 1, nullptr);
  bool ok = monoDc != nullptr && mono != nullptr;
  if (ok) {
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    // A colour-to-monochrome copy sets a bit to 1 where the source pixel equals the source
    // context's background colour, so white must be set before the copy.
    SetBkColor(maskDc, RGB(255, 255, 255));
    ok = BitBlt(monoDc, 0, 0, width, height, maskDc, 0, 0, SRCCOPY) != 0;
    // On the way back, 0 bits take the destination's text colour and 1 bits its background colour,
    // which is still white from above.
    SetTextColor(maskDc, RGB(0, 0, 0));
    ok = ok && BitBlt(maskDc, 0, 0, width, height, monoDc, 0, 0, SRCCOPY) != 0;
    SelectObject(monoDc, oldMono);
  }
  if (mono != nullptr) DeleteObject(mono);
  if (monoDc != nullptr) DeleteDC(monoDc);
  return ok;
}

// A colour mask of the part's size, white exactly where the part is magenta; null on failure.
HBITMAP bmp_DrawMask(HDC target, HDC partDc, int width, int height) {
  HDC maskDc = CreateCompatibleDC(target);
  // Compatible with the target, not with maskDc, whose initial bitmap is monochrome.
  HBITMAP mask = CreateCompatibleBitmap(target, width, height);
  HBRUSH magenta = CreateSolidBrush(kMagenta);
  bool ok = maskDc != nullptr && mask != nullptr && magenta != nullptr;
  if (ok) {
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    const RECT all{0, 0, width, height};
    // The fill and the inversion leave RGB(0, 255, 0) everywhere. XOR with a magenta part pixel
    // then gives RGB(255, 255, 255); a red one gives RGB(255, 255, 0), which the step after this
    // turns black.
    ok = FillRect(maskDc, &all, magenta) != 0 && PatBlt(maskDc, 0, 0, width, height, DSTINVERT) != 0 &&
         BitBlt(maskDc, 0, 0, width, height, partDc, 0, 0, SRCINVERT) != 0;
    if (ok && !bmp_IsSpecialBitCount(target)) ok = TwoColoursThroughMonochrome(target, maskDc, width, height);
    SelectObject(maskDc, oldMask);
    // GetDIBits and SetDIBits need the mask deselected, so this route runs after the SelectObject
    // above; the monochrome route blits through maskDc and has to run before it.
    if (ok && bmp_IsSpecialBitCount(target)) ok = bmp_ChangeToMonochrome(target, mask, width, height);
  }
  if (magenta != nullptr) DeleteObject(magenta);
  if (maskDc != nullptr) DeleteDC(maskDc);
  if (!ok && mask != nullptr) {
    DeleteObject(mask);
    mask = nullptr;
  }
  return mask;
}

// Works by AND, then OR. Under a magenta part pixel, a target pixel T stays T after AND with
// white, and T again after OR with black. Under a red one it becomes black after the AND and red
// after the OR. The mask is inverted in between, so that it blacks out the part's magenta before
// the OR.
bool DrawMasked(HDC target, HDC partDc, const UiLayerPart& part, int width, int height) {
  HBITMAP mask = bmp_DrawMask(target, partDc, width, height);
  if (mask == nullptr) return false;
  HDC maskDc = CreateCompatibleDC(target);
  bool ok = maskDc != nullptr;
  if (ok) {
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // The part's magenta turns black; the layer owns the bitmap and drops it after this paint.
    ok = BitBlt(target, part.x, part.y, width, height, maskDc, 0, 0, SRCAND) != 0 &&
         PatBlt(maskDc, 0, 0, width, height, DSTINVERT) != 0 &&
         BitBlt(partDc, 0, 0, width, height, maskDc, 0, 0, SRCAND) != 0 &&
         BitBlt(target, part.x, part.y, width, height, partDc, 0, 0, SRCPAINT) != 0;
    SelectObject(maskDc, oldMask);
    DeleteDC(maskDc);
  }
  DeleteObject(mask);
  return ok;
}

}  // namespace

bool bmp_IsSpecialBitCount(HDC dc) {
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  return bits == 16 || bits == 32;
}

// The size comes from the bitmap itself, so a part is drawn unscaled; a handle that GetObjectW
// cannot describe ends the draw before any context is made.
bool bmp_DrawParts(HDC target, const UiLayerPart& part, bool masked) {
  BITMAP info{};
  if (GetObjectW(part.bitmap, sizeof info, &info) == 0) return false;
  HDC partDc = CreateCompatibleDC(target);
  if (partDc == nullptr) return false;
  HGDIOBJ old = SelectObject(partDc, part.bitmap);
  const bool ok = masked ? DrawMasked(target, partDc, part, info.bmWidth, info.bmHeight)
                         : BitBlt(target, part.x, part.y, info.bmWidth, info.bmHeight, partDc, 0, 0, SRCCOPY) != 0;
  SelectObject(partDc, old);
  DeleteDC(partDc);
  return ok;
}

}  // namespace kvt::preview

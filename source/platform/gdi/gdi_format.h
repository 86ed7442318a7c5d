// Device values of a bitmap and the colours they stand for, per depth; the 8-bit system palette.
#pragma once

#include "platform/gdi/gdi_objects.h"

namespace kvt::gdi {

inline DWORD Rgb(BYTE red, BYTE green, BYTE blue) {
  return (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | blue;
}
inline DWORD RgbOfColorRef(COLORREF c) { return Rgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ColorRefOfRgb(DWORD rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// All bits a device value of that depth can hold.
DWORD ValueMask(const Bitmap& bitmap);
bool IsIndexed(WORD bitsPixel);

// The 256 colours of the display at 8 bits: the 20 static colours at both ends, a colour cube and a
// grey ramp between, laid out so that inverting an index gives the inverse colour.
const std::vector<DWORD>& SystemPalette();
// The colour table a compatible bitmap of that depth gets (empty above 8 bits).
std::vector<DWORD> DeviceColorTable(WORD bitsPixel);

DWORD ColorOfValue(const Bitmap& bitmap, DWORD value);
// The value of the nearest colour the bitmap can hold.
DWORD ValueOfColor(const Bitmap& bitmap, DWORD rgb);
// The first index of the table whose colour is nearest.
DWORD NearestIndex(const std::vector<DWORD>& table, DWORD rgb);

// Whether a bitmap of that size may be made: sides of 1 to 32768 pixels and at most 64 M pixels, so
// that a wrong size is refused rather than exhausting memory.
bool SizeFits(LONG width, LONG height);

// A bitmap of that size and depth, all values 0.
Bitmap MakeBitmap(LONG width, LONG height, WORD bitsPixel);

// The colour a COLORREF stands for in a context (palette indexes through its palette).
DWORD ResolveColor(const DcState& state, COLORREF color);

// Pixel x of a packed row: the stored value at 1 to 16 bits, 0x00RRGGBB at 24 and 32 bits.
DWORD PackedValue(const BYTE* row, LONG x, WORD bitCount);
void PutPackedValue(BYTE* row, LONG x, WORD bitCount, DWORD value);
// 5-5-5 words and colours.
DWORD RgbOf555(DWORD value);
DWORD Value555Of(DWORD rgb);

// Bytes of one DIB row (rows padded to 4 bytes).
size_t DibStride(LONG width, WORD bitCount);

// DIB sections: pixels from and back to the caller's memory.
void LoadDib(Bitmap& bitmap);
void StoreDib(Bitmap& bitmap);

}  // namespace kvt::gdi

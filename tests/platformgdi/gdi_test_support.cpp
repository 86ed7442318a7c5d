/*
 * Creates a DIB section, selects it into a memory context and lets tests read or write its pixels
 * straight in memory. The constructor works out the row stride and keeps the bitmap it displaces,
 * which the destructor puts back. Value and SetValue share one pixel layout per depth and expect
 * coordinates inside the canvas.
 */
#include "gdi_test_support.h"

#include <cstring>

namespace kvt::testgdi {

// Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives 12
// bytes.
DibCanvas::DibCanvas(int width, int height, int bits, const std::vector<DWORD>& colors)
    : width_(width), height_(height), bits_(bits), stride_((static_cast<size_t>(width) * bits + 31) / 32 * 4) {
  // There is room for 256 colours, as many as 8 bits can index; a longer list must not be passed.
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0,
                     static_cast<DWORD>(colors.size()), 0};
  for (size_t i = 0; i < colors.size(); ++i) {
    const RGBQUAD q{static_cast<BYTE>(colors[i]), static_cast<BYTE>(colors[i] >> 8), static_cast<BYTE>(colors[i] >> 16), 0};
    std::memcpy(block.data() + sizeof(BITMAPINFOHEADER) + i * sizeof q, &q, sizeof q);
  }
  void* memory = nullptr;
  bitmap_ = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &memory, nullptr, 0);
  memory_ = static_cast<BYTE*>(memory);
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, bitmap_);
}

DibCanvas::~DibCanvas() {
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

DWORD DibCanvas::Value(int x, int y) const {
  const BYTE* row = memory_ + static_cast<size_t>(y) * stride_;
  // Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1.
  switch (bits_) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
    case 8: return row[x];
    case 16: return static_cast<DWORD>(row[x * 2] | row[x * 2 + 1] << 8);
    case 24: return static_cast<DWORD>(row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16);
    default: return static_cast<DWORD>(row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16);
  }
}

void DibCanvas::SetValue(int x, int y, DWORD v) {
  BYTE* row = memory_ + static_cast<size_t>(y) * stride_;
  // At 1 and 4 bits, pixels share a byte, so the neighbours' bits are masked and kept.
  switch (bits_) {
    case 1: row[x / 8] = static_cast<BYTE>((row[x / 8] & ~(0x80 >> (x % 8))) | (v & 1) << (7 - x % 8)); break;
    case 4: row[x / 2] = static_cast<BYTE>(x % 2 == 0 ? (row[x / 2] & 0x0F) | (v & 0xF) << 4 : (row[x / 2] & 0xF0) | (v & 0xF)); break;
    case 8: row[x] = static_cast<BYTE>(v); break;
    case 16: row[x * 2] = static_cast<BYTE>(v); row[x * 2 + 1] = static_cast<BYTE>(v >> 8); break;
    case 24: row[x * 3] = static_cast<BYTE>(v); row[x * 3 + 1] = static_cast<BYTE>(v >> 8); row[x * 3 + 2] = static_cast<BYTE>(v >> 16); break;
    default: row[x * 4] = static_cast<BYTE>(v); row[x * 4 + 1] = static_cast<BYTE>(v >> 8); row[x * 4 + 2] = static_cast<BYTE>(v >> 16); break;
  }
}

}  // namespace kvt::testgdi

// Small helpers the GDI tests share: a memory context over a DIB section of a given depth.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

namespace kvt::testgdi {

// A DIB section (top-down) selected into its own memory context; the colour table, when the depth
// has one, is `colors` (0x00RRGGBB).
class DibCanvas {
 public:
  DibCanvas(int width, int height, int bits, const std::vector<DWORD>& colors = {});
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // The device value of pixel (x, y) as the DIB memory holds it.
  DWORD Value(int x, int y) const;
  void SetValue(int x, int y, DWORD value);
  int bits() const { return bits_; }

 private:
  int width_, height_, bits_;
  size_t stride_;
  BYTE* memory_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace kvt::testgdi

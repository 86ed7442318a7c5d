// A small 8-bit picture with a fixed 16-colour table, drawn with rectangles, lines and a 3x5 digit
// font, and written as a Windows bitmap file (BITMAPFILEHEADER, 40-byte header, colour table, rows)
// or as an image of an icon file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

enum Colour : uint8_t { Magenta, White, Black, LightGrey, Grey, DarkGrey, Red, Green, Blue, Cyan, Yellow };

// The colour-table ranges of the colour-adjustment sample, one per kind of object.
struct RampRange {
  int first, last;
  int size() const { return last - first + 1; }
};
inline constexpr RampRange kRampPhotographs{2, 97}, kRampText{98, 113}, kRampGraphics{114, 127};

class PictureCanvas {
 public:
  PictureCanvas(int width, int height, Colour background);

  int width() const { return width_; }
  int height() const { return height_; }
  Colour at(int x, int y) const;

  void Fill(int x, int y, int w, int h, Colour c);
  void Frame(int x, int y, int w, int h, Colour c);
  void DashedLine(int x0, int y0, int x1, int y1, Colour c);  // horizontal or vertical
  // Digits and dots in a 3x5 font on a white box; text that does not fit is cut at the edge.
  void Text(int x, int y, const std::string& text);

  // The colour-adjustment sample's 256-entry table instead of the 16 fixed colours: a spectrum for
  // photographs, dark colours for text, bright ones for graphics (the ranges below); entries 0 and 1
  // black and white, 128-255 unused greys.
  void UseColourRamp();
  void Set(int x, int y, uint8_t index);
  uint32_t colourCount() const;

  std::vector<uint8_t> BitmapFile() const;
  // The packed DIB of an icon image: the picture over its mask (magenta pixels transparent).
  std::vector<uint8_t> IconImage() const;

 private:
  int width_, height_;
  std::vector<uint8_t> InfoAndBits(int32_t headerHeight) const;

  std::vector<uint8_t> pixels_;  // top-down, one byte per pixel
  bool ramp_ = false;
};

// An icon file (.ico) of the given images, largest last.
std::vector<uint8_t> IconFile(const std::vector<PictureCanvas>& images);

}  // namespace resgen

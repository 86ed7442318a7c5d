// A small picture drawn with rectangles, lines, discs, triangles and a 3x5 digit font in any colour,
// written as an 8-bit Windows bitmap file (BITMAPFILEHEADER, 40-byte header, colour table, rows) or as
// an image of an icon file. The colour table holds the picture's own colours (at most 256), unless a
// fixed table is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

using Rgb = uint32_t;  // 0x00RRGGBB

constexpr Rgb kMagenta = 0xFF00FF;  // transparent in icons and masked pictures
constexpr Rgb kWhite = 0xFFFFFF, kBlack = 0x000000, kLightGrey = 0xC0C0C0, kGrey = 0xA0A0A0, kDarkGrey = 0x606060;
constexpr Rgb kRed = 0xE03030, kGreen = 0x30B030, kBlue = 0x3050E0, kCyan = 0x00C8C8, kYellow = 0xF0D000;
constexpr Rgb kOrange = 0xF08820, kNavy = 0x203070, kPaper = 0xFFFFFF, kShadow = 0x808080, kInk = 0x404040;

// A colour between a and b: t of 256 of the way to b.
Rgb Mix(Rgb a, Rgb b, int t);
// The grey a colour prints as (the same weights as a television's luminance).
Rgb Greyed(Rgb colour);

class PictureCanvas {
 public:
  PictureCanvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const;

  void Set(int x, int y, Rgb c);
  void Fill(int x, int y, int w, int h, Rgb c);
  void Frame(int x, int y, int w, int h, Rgb c);
  void Line(int x0, int y0, int x1, int y1, Rgb c);
  void DashedLine(int x0, int y0, int x1, int y1, Rgb c);  // horizontal or vertical
  void Disc(int cx, int cy, int radius, Rgb c);
  void Ring(int cx, int cy, int radius, Rgb c);
  void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c);
  // Digits in a 3x5 font, each scale pixels wide and high per font pixel; upside down when turned.
  void Digits(int x, int y, const std::string& text, Rgb c, int scale = 1, bool turned = false);
  static int DigitsWidth(const std::string& text, int scale = 1);
  // Turns the whole picture half round (upside down).
  void Turn();

  // The colour table to write instead of the picture's own colours; every pixel must be one of them.
  void UseColourTable(const std::vector<Rgb>& table);

  // Throws DescriptionError when the picture holds more than 256 colours, or a colour the fixed
  // table lacks.
  std::vector<uint8_t> BitmapFile() const;
  // The packed DIB of an icon image: the picture over its mask (magenta pixels transparent).
  std::vector<uint8_t> IconImage() const;
  uint32_t colourCount() const;

 private:
  std::vector<Rgb> Table() const;
  std::vector<uint8_t> InfoAndBits(int32_t headerHeight) const;

  int width_, height_;
  std::vector<Rgb> pixels_;  // top-down
  std::vector<Rgb> fixedTable_;
};

// An icon file (.ico) of the given images, largest last.
std::vector<uint8_t> IconFile(const std::vector<PictureCanvas>& images);

}  // namespace resgen

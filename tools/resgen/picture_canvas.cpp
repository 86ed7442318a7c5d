#include "picture_canvas.h"

#include <algorithm>

namespace resgen {
namespace {

constexpr uint8_t kColourTable[][3] = {  // red, green, blue
    {255, 0, 255}, {255, 255, 255}, {0, 0, 0},   {192, 192, 192}, {160, 160, 160}, {96, 96, 96},
    {224, 48, 48}, {48, 176, 48},   {48, 80, 224}, {0, 200, 200},  {240, 208, 0},   {0, 0, 0},
    {0, 0, 0},     {0, 0, 0},       {0, 0, 0},    {0, 0, 0}};
constexpr uint32_t kColours = sizeof(kColourTable) / sizeof(kColourTable[0]);

// 3x5 glyphs, one row per entry, bit 2 is the left column.
constexpr uint8_t kDigitFont[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2}};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A fully saturated colour at a point of the hue circle (0-359), at the given brightness.
void Hue(int degrees, uint8_t brightness, uint8_t (&rgb)[3]) {
  const int sector = degrees / 60, within = degrees % 60;
  const auto rising = static_cast<uint8_t>(brightness * within / 60);
  const auto falling = static_cast<uint8_t>(brightness - rising);
  const uint8_t table[6][3] = {{brightness, rising, 0},  {falling, brightness, 0}, {0, brightness, rising},
                               {0, falling, brightness}, {rising, 0, brightness},  {brightness, 0, falling}};
  std::copy(std::begin(table[sector]), std::end(table[sector]), rgb);
}

// The colour-adjustment sample's table entry.
void RampColour(int i, uint8_t (&rgb)[3]) {
  if (i >= kRampPhotographs.first && i <= kRampPhotographs.last) {
    Hue((i - kRampPhotographs.first) * 360 / kRampPhotographs.size(), 224, rgb);
  } else if (i >= kRampText.first && i <= kRampText.last) {
    Hue((i - kRampText.first) * 360 / kRampText.size(), 112, rgb);
  } else if (i >= kRampGraphics.first && i <= kRampGraphics.last) {
    Hue((i - kRampGraphics.first) * 360 / kRampGraphics.size(), 255, rgb);
  } else {
    const auto level = static_cast<uint8_t>(i == 1 ? 255 : i < 2 ? 0 : i);
    std::fill(std::begin(rgb), std::end(rgb), level);
  }
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

Colour PictureCanvas::at(int x, int y) const { return static_cast<Colour>(pixels_[static_cast<size_t>(y) * width_ + x]); }

void PictureCanvas::Fill(int x, int y, int w, int h, Colour c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) pixels_[static_cast<size_t>(row) * width_ + col] = c;
}

void PictureCanvas::Frame(int x, int y, int w, int h, Colour c) {
  Fill(x, y, w, 1, c);
  Fill(x, y + h - 1, w, 1, c);
  Fill(x, y, 1, h, c);
  Fill(x + w - 1, y, 1, h, c);
}

void PictureCanvas::DashedLine(int x0, int y0, int x1, int y1, Colour c) {
  if (y0 == y1) {
    for (int x = x0; x <= x1; ++x)
      if ((x - x0) % 4 < 2) Fill(x, y0, 1, 1, c);
  } else {
    for (int y = y0; y <= y1; ++y)
      if ((y - y0) % 4 < 2) Fill(x0, y, 1, 1, c);
  }
}

void PictureCanvas::Text(int x, int y, const std::string& text) {
  Fill(x, y, static_cast<int>(text.size()) * 4 + 1, 7, White);
  int pen = x + 1;
  for (char ch : text) {
    const int glyph = ch == '.' ? 10 : ch - '0';
    if (glyph < 0 || glyph > 10) continue;
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigitFont[glyph][row] & (4 >> col)) Fill(pen + col, y + 1 + row, 1, 1, Black);
    pen += 4;
  }
}

void PictureCanvas::UseColourRamp() { ramp_ = true; }

uint32_t PictureCanvas::colourCount() const { return ramp_ ? 256 : kColours; }

void PictureCanvas::Set(int x, int y, uint8_t index) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = index;
}

// BITMAPINFOHEADER, colour table and bottom-up rows.
std::vector<uint8_t> PictureCanvas::InfoAndBits(int32_t headerHeight) const {
  const uint32_t stride = (static_cast<uint32_t>(width_) + 3) & ~3u;
  const uint32_t colours = colourCount();
  const uint32_t bitsSize = stride * static_cast<uint32_t>(height_);
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width_));
  Put32(out, static_cast<uint32_t>(headerHeight));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, bitsSize);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, colours);
  Put32(out, colours);
  for (uint32_t i = 0; i < colours; ++i) {
    uint8_t rgb[3] = {kColourTable[i % kColours][0], kColourTable[i % kColours][1], kColourTable[i % kColours][2]};
    if (ramp_) RampColour(static_cast<int>(i), rgb);
    out.push_back(rgb[2]);
    out.push_back(rgb[1]);
    out.push_back(rgb[0]);
    out.push_back(0);
  }
  for (int row = height_; row-- > 0;) {
    const auto begin = pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
    out.insert(out.end(), begin, begin + width_);
    out.insert(out.end(), stride - static_cast<uint32_t>(width_), 0);
  }
  return out;
}

std::vector<uint8_t> PictureCanvas::BitmapFile() const {
  const std::vector<uint8_t> dib = InfoAndBits(height_);
  const uint32_t bitsOffset = 14 + 40 + colourCount() * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 14 + static_cast<uint32_t>(dib.size()));
  Put32(out, 0);
  Put32(out, bitsOffset);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

std::vector<uint8_t> PictureCanvas::IconImage() const {
  std::vector<uint8_t> out = InfoAndBits(height_ * 2);
  const uint32_t maskStride = ((static_cast<uint32_t>(width_) + 31) / 32) * 4;
  for (int row = height_; row-- > 0;) {
    std::vector<uint8_t> mask(maskStride, 0);
    for (int col = 0; col < width_; ++col)
      if (at(col, row) == Magenta) mask[static_cast<size_t>(col) / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

std::vector<uint8_t> IconFile(const std::vector<PictureCanvas>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(images.size()));
  std::vector<std::vector<uint8_t>> bodies;
  for (const PictureCanvas& image : images) bodies.push_back(image.IconImage());
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].width()));
    out.push_back(static_cast<uint8_t>(images[i].height()));
    out.push_back(static_cast<uint8_t>(images[i].colourCount() % 256));  // colour count; 0 stands for 256
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace resgen

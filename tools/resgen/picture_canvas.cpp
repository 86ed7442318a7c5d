/*
 * Holds a picture as one row-major array of colours, draws simple shapes and digits into it, and
 * serialises it as an 8-bit indexed bitmap or icon. Drawing goes through Set or Fill, which drop
 * whatever lies outside the canvas, so shapes may overlap its edges. For output, Table supplies
 * the colour table, InfoAndBits turns pixels into indexes into it, and BitmapFile or IconImage
 * adds what its container needs; IconFile joins several icon images. Magenta stays an ordinary
 * pixel colour until IconImage turns it into mask bits, so drawing must be finished before output.
 */
#include "picture_canvas.h"

#include "layout_description.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace resgen {
namespace {

// 3x5 glyphs of the digits, one row per entry, bit 2 is the left column.
constexpr uint8_t kDigitFont[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                       {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Writes the low 16 bits, low byte first whatever the host's byte order; higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

int Channel(Rgb c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

// Blends each channel separately: t = 0 gives a, t = 256 gives b. From 0 to 255 at t = 128 a
// channel becomes 255 * 128 / 256 = 127. The clamp keeps a t outside that range from spilling into
// neighbouring channels.
Rgb Mix(Rgb a, Rgb b, int t) {
  Rgb out = 0;
  for (int shift : {16, 8, 0}) {
    const int v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t / 256;
    out |= static_cast<Rgb>(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

// The weights add up to 256, so white stays 255. Pure red gives 255 * 77 / 256 = 76, and the
// multiplication copies that level into all three channels.
Rgb Greyed(Rgb colour) {
  const int level = (Channel(colour, 16) * 77 + Channel(colour, 8) * 150 + Channel(colour, 0) * 29) / 256;
  return static_cast<Rgb>(level) * 0x010101;
}

PictureCanvas::PictureCanvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

// Unlike Set, this doesn't check bounds; the caller must pass a position inside the canvas.
Rgb PictureCanvas::at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

void PictureCanvas::Set(int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Reversing the row-major array moves (x, y) to (width - 1 - x, height - 1 - y), which is a half
// turn.
void PictureCanvas::Turn() { std::reverse(pixels_.begin(), pixels_.end()); }

// Clips the rectangle once up front, so the loop can write without checks. The right and bottom
// ends are exclusive, and a zero or negative size draws nothing.
void PictureCanvas::Fill(int x, int y, int w, int h, Rgb c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) pixels_[static_cast<size_t>(row) * width_ + col] = c;
}

void PictureCanvas::Frame(int x, int y, int w, int h, Rgb c) {
  Fill(x, y, w, 1, c);
  Fill(x, y + h - 1, w, 1, c);
  Fill(x, y, 1, h, c);
  Fill(x + w - 1, y, 1, h, c);
}

// Bresenham's line for any direction, both ends included. From (0, 0) to (3, 1) the error starts
// at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
void PictureCanvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  for (int error = dx + dy;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    // Taken once before both tests, since the first one changes error and the second must still
    // judge the old value.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Two pixels on, two off: x from 0 to 5 sets 0, 1, 4 and 5. Unless y0 equals y1 the line is
// vertical at x0 and x1 is ignored. The ends must be in ascending order, or nothing is drawn.
void PictureCanvas::DashedLine(int x0, int y0, int x1, int y1, Rgb c) {
  if (y0 == y1) {
    for (int x = x0; x <= x1; ++x)
      if ((x - x0) % 4 < 2) Set(x, y0, c);
  } else {
    for (int y = y0; y <= y1; ++y)
      if ((y - y0) % 4 < 2) Set(x0, y, c);
  }
}

// The extra radius / 2 rounds the outline: radius 2 has the limit 5, which admits (2, 1) but not
// (2, 2).
void PictureCanvas::Disc(int cx, int cy, int radius, Rgb c) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius + radius / 2) Set(cx + x, cy + y, c);
}

void PictureCanvas::Ring(int cx, int cy, int radius, Rgb c) {
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      const int d = x * x + y * y;
      // The lower bound is the limit of a Disc one smaller, so the ring is about one pixel thick;
      // radius 3 keeps distances squared from 5 to 10.
      if (d <= radius * radius + radius / 2 && d >= (radius - 1) * (radius - 1) + (radius - 1) / 2) Set(cx + x, cy + y, c);
    }
  }
}

void PictureCanvas::Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c) {
  const int left = std::min({x0, x1, x2}), right = std::max({x0, x1, x2});
  const int top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
  const auto side = [](int ax, int ay, int bx, int by, int px, int py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y), d = side(x2, y2, x0, y0, x, y);
      // A point is inside when it lies on the same side of all three edges. Accepting both signs
      // makes the corner order irrelevant, and zero includes the edges themselves.
      if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) Set(x, y, c);
    }
  }
}

void PictureCanvas::Digits(int x, int y, const std::string& text, Rgb c, int scale, bool turned) {
  const int total = DigitsWidth(text, scale);
  int pen = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') continue;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if ((kDigitFont[ch - '0'][row] & (4 >> col)) == 0) continue;
        // Turned text is rotated by a half turn within the same box: for "12" at scale 1, total is
        // 7 and the first digit's left column lands at 7 - 1 - 0 = 6.
        const int px = turned ? total - scale - (pen + col * scale) : pen + col * scale;
        const int py = turned ? (4 - row) * scale : row * scale;
        Fill(x + px, y + py, scale, scale, c);
      }
    }
    pen += 4 * scale;
  }
}

// Three columns and a gap per character, less the last gap. Every character counts, even those
// Digits skips, and an empty text gives -scale.
int PictureCanvas::DigitsWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale - scale; }

// The order is kept, as the entries' positions become the pixel indexes. An empty table brings
// back the computed one.
void PictureCanvas::UseColourTable(const std::vector<Rgb>& table) { fixedTable_ = table; }

std::vector<Rgb> PictureCanvas::Table() const {
  if (!fixedTable_.empty()) return fixedTable_;
  std::vector<Rgb> table = pixels_;
  std::sort(table.begin(), table.end());
  table.erase(std::unique(table.begin(), table.end()), table.end());
  // The transparent colour is the table's first entry, whether the picture uses it or not.
  table.erase(std::remove(table.begin(), table.end(), kMagenta), table.end());
  table.insert(table.begin(), kMagenta);
  // Checked after magenta is added, which leaves room for 255 other colours.
  if (table.size() > 256) throw DescriptionError("a picture of " + std::to_string(table.size()) + " colours (at most 256)");
  return table;
}

uint32_t PictureCanvas::colourCount() const { return static_cast<uint32_t>(Table().size()); }

// BITMAPINFOHEADER, colour table and bottom-up rows of colour-table indexes.
std::vector<uint8_t> PictureCanvas::InfoAndBits(int32_t headerHeight) const {
  const std::vector<Rgb> table = Table();
  std::map<Rgb, uint8_t> index;
  for (size_t i = table.size(); i-- > 0;) index[table[i]] = static_cast<uint8_t>(i);  // the first entry of a colour wins
  // Rows are padded to a multiple of four bytes: a width of 17 takes 20.
  const uint32_t stride = (static_cast<uint32_t>(width_) + 3) & ~3u;
  const uint32_t bitsSize = stride * static_cast<uint32_t>(height_);
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width_));
  // The height declared here may differ from the rows written below: icons declare double, to
  // cover their mask.
  Put32(out, static_cast<uint32_t>(headerHeight));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, bitsSize);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, static_cast<uint32_t>(table.size()));
  Put32(out, static_cast<uint32_t>(table.size()));
  for (Rgb c : table) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(0);
  }
  for (int row = height_; row-- > 0;) {
    for (int col = 0; col < width_; ++col) {
      const auto found = index.find(at(col, row));
      if (found == index.end()) throw DescriptionError("a picture colour its colour table lacks");
      out.push_back(found->second);
    }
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
  // Transparent pixels are black in the colour image, so that the screen shows through them where the
  // mask keeps it.
  PictureCanvas image = *this;
  // The copy keeps a fixed colour table, which must then contain black if any pixel is
  // transparent, or InfoAndBits throws.
  std::replace(image.pixels_.begin(), image.pixels_.end(), kMagenta, kBlack);
  std::vector<uint8_t> out = image.InfoAndBits(height_ * 2);
  const uint32_t maskStride = ((static_cast<uint32_t>(width_) + 31) / 32) * 4;
  for (int row = height_; row-- > 0;) {
    std::vector<uint8_t> mask(maskStride, 0);
    for (int col = 0; col < width_; ++col)
      if (at(col, row) == kMagenta) mask[static_cast<size_t>(col) / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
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
  // Built before the directory, whose entries need each body's size and offset.
  for (const PictureCanvas& image : images) bodies.push_back(image.IconImage());
  // Offsets count from the start of the file: with two images the first body begins at 6 + 32 =
  // 38. Bodies must be appended in directory order for them to hold.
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

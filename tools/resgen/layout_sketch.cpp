#include "layout_sketch.h"

#include <functional>
#include <map>

namespace resgen {
namespace {

using Sketch = std::function<void(PictureCanvas&, const std::vector<uint32_t>&)>;

void Paper(PictureCanvas& c, const std::vector<uint32_t>&) {
  c.Fill(0, 0, c.width(), c.height(), White);
  c.Frame(0, 0, c.width(), c.height(), Black);
}

void Page(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  c.Fill(2, 2, c.width() - 4, c.height() - 4, LightGrey);
  c.Frame(2, 2, c.width() - 4, c.height() - 4, DarkGrey);
  const int lines = 2 + static_cast<int>(digits.front() % 4);
  for (int i = 0; i < lines; ++i) c.Fill(6, 6 + i * 5, c.width() - 12, 2, Black);
}

// Colour over the lower half of a page, so the page's own lines stay visible.
void ColourBands(PictureCanvas& c, const std::vector<uint32_t>&) {
  const int top = c.height() / 2;
  const int band = (c.height() - top - 4) / 3;
  c.Fill(4, top, c.width() - 8, band, Red);
  c.Fill(4, top + band, c.width() - 8, band, Green);
  c.Fill(4, top + 2 * band, c.width() - 8, band, Blue);
}

void Back(PictureCanvas& c, const std::vector<uint32_t>&) {
  c.Fill(0, 0, c.width(), c.height(), Grey);
  c.Frame(0, 0, c.width(), c.height(), DarkGrey);
}

void Background(PictureCanvas& c, const std::vector<uint32_t>&) {
  c.Frame(0, 0, c.width(), c.height(), DarkGrey);
  for (int y = 4; y < c.height() - 1; y += 4) c.Fill(1, y, c.width() - 2, 1, LightGrey);
}

void Staple(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  const uint32_t corner = digits.front() % 4;
  const int x = corner % 2 == 0 ? 3 : c.width() - 15;
  const int y = corner < 2 ? 3 : c.height() - 6;
  c.Fill(x, y, 12, 3, Black);
}

void Punch(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  const int holes = 2 + static_cast<int>(digits.size() > 1 ? digits[1] % 3 : 0);
  const bool left = digits.front() % 2 == 0;
  for (int i = 0; i < holes; ++i) c.Fill(left ? 3 : c.width() - 7, 10 + i * 10, 4, 4, Black);
}

void Booklet(PictureCanvas& c, const std::vector<uint32_t>&) {
  Paper(c, {});
  c.Fill(c.width() / 2, 0, 1, c.height(), DarkGrey);
}

void Poster(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  c.Fill(0, 0, c.width(), c.height(), digits.front() == 0 ? LightGrey : Yellow);
  c.Frame(0, 0, c.width(), c.height(), Black);
  const int parts = 2 + static_cast<int>(digits.size() > 2 ? digits[2] : 0);
  for (int i = 1; i < parts; ++i) {
    c.Fill(i * c.width() / parts, 0, 1, c.height(), DarkGrey);
    c.Fill(0, i * c.height() / parts, c.width(), 1, DarkGrey);
  }
}

void CutLine(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  const int parts = 2 + static_cast<int>(digits.back());
  for (int i = 1; i < parts; ++i) {
    c.DashedLine(i * c.width() / parts, 0, i * c.width() / parts, c.height() - 1, Red);
    c.DashedLine(0, i * c.height() / parts, c.width() - 1, i * c.height() / parts, Red);
  }
}

void Icon(PictureCanvas& c, const std::vector<uint32_t>& digits) {
  Paper(c, {});
  const Colour mark[] = {Cyan, Green, Blue, Red};
  c.Fill(4, 4, c.width() - 8, 6, mark[digits.front() % 4]);
}

const std::map<std::string, Sketch>& Sketches() {
  static const std::map<std::string, Sketch> sketches = {
      {"paper", Paper},    {"page", Page},       {"colour", ColourBands}, {"back", Back},
      {"background", Background}, {"staple", Staple}, {"punch", Punch},  {"booklet", Booklet},
      {"poster", Poster},  {"cutline", CutLine}, {"icon", Icon}};
  return sketches;
}

}  // namespace

bool IsKnownSketch(const std::string& sketch) { return Sketches().count(sketch) != 0; }

std::map<uint32_t, LayoutPicture> CollectLayoutPictures(const std::vector<LayoutTable>& tables) {
  std::map<uint32_t, LayoutPicture> pictures;
  for (const LayoutTable& table : tables) {
    if (!IsKnownSketch(table.sketch)) throw DescriptionError("table " + table.name + ": unknown sketch " + table.sketch);
    for (size_t row = 0; row < table.rows.size(); ++row) {
      const LayoutRow& r = table.rows[row];
      if (r.bitmapId == 0) continue;
      const auto [it, added] = pictures.emplace(r.bitmapId, LayoutPicture{&table, row});
      const Place& first = it->second.table->rows[it->second.row].place;
      if (!added && (first.width != r.place.width || first.height != r.place.height))
        throw DescriptionError("table " + table.name + ": picture " + std::to_string(r.bitmapId) + " is used at two sizes");
    }
  }
  return pictures;
}

PictureCanvas DrawLayoutSketch(const std::string& sketch, int width, int height, const std::vector<uint32_t>& digits) {
  PictureCanvas canvas(width, height, Magenta);
  Sketches().at(sketch)(canvas, digits);
  std::string dotted, plain;
  for (uint32_t d : digits) {
    dotted += (dotted.empty() ? "" : ".") + std::to_string(d);
    plain += std::to_string(d);
  }
  const bool dotsFit = static_cast<int>(dotted.size()) * 4 + 2 <= width;
  canvas.Text(1, height - 8, dotsFit ? dotted : plain);
  return canvas;
}

}  // namespace resgen

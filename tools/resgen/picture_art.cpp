#include "picture_art.h"

#include "layout_description.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace resgen {
namespace {

const std::string& Fact(const PictureFacts& facts, const std::string& key) {
  const auto found = facts.find(key);
  if (found == facts.end()) throw DescriptionError("a picture without its \"" + key + "\"");
  return found->second;
}

int Number(const PictureFacts& facts, const std::string& key) {
  const std::string& text = Fact(facts, key);
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    throw DescriptionError("\"" + key + "\" is no number: " + text);
  }
}

bool Is(const PictureFacts& facts, const std::string& key, const std::string& value) {
  const auto found = facts.find(key);
  return found != facts.end() && found->second == value;
}

// Drawing on a 16-unit grid, each unit `u` pixels: icons are designed once and drawn at 16 and 32.
struct Grid {
  PictureCanvas& c;
  int u;
  void Fill(int x, int y, int w, int h, Rgb colour) const { c.Fill(x * u, y * u, w * u, h * u, colour); }
  void Frame(int x, int y, int w, int h, Rgb colour) const {
    c.Fill(x * u, y * u, w * u, 1, colour);
    c.Fill(x * u, (y + h) * u - 1, w * u, 1, colour);
    c.Fill(x * u, y * u, 1, h * u, colour);
    c.Fill((x + w) * u - 1, y * u, 1, h * u, colour);
  }
  void Line(int x0, int y0, int x1, int y1, Rgb colour) const {
    for (int t = 0; t < u; ++t) c.Line(x0 * u + t, y0 * u, x1 * u + t, y1 * u, colour);
  }
  // A sheet of paper: white with a dark edge.
  void Sheet(int x, int y, int w, int h) const {
    Fill(x, y, w, h, kPaper);
    Frame(x, y, w, h, kInk);
  }
  // Text lines on a sheet, the last one short; turned: the page upside down (lines from the bottom,
  // short line first).
  void TextLines(int x, int y, int w, int h, bool turned = false) const {
    const int step = 2;
    const int count = std::max((h - 2) / step, 1);
    for (int i = 0; i < count; ++i) {
      const bool last = i == count - 1;
      const int lineY = turned ? y + h - 2 - i * step : y + 1 + i * step;
      const int length = last ? std::max((w - 2) / 2, 1) : w - 2;
      const int lineX = turned ? x + w - 1 - length : x + 1;
      c.Fill(lineX * u, lineY * u + u / 2, length * u, std::max(u / 2, 1), kDarkGrey);
    }
  }
  // A short arrow from (x0, y) to (x1, y) (or vertical), with a head at the end.
  void Arrow(int x0, int y0, int x1, int y1, Rgb colour) const {
    Line(x0, y0, x1, y1, colour);
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    c.Triangle(x1 * u + dx * 2 * u, y1 * u + dy * 2 * u, x1 * u - dy * 2 * u - dx * u, y1 * u + dx * 2 * u - dy * u,
               x1 * u + dy * 2 * u - dx * u, y1 * u - dx * 2 * u - dy * u, colour);
  }
};

// The sheet of a paper orientation, centred on the grid: 10 x 14 units portrait, 14 x 10 landscape.
struct SheetBox {
  int x, y, w, h;
};
SheetBox PaperBox(bool landscape) { return landscape ? SheetBox{1, 3, 14, 10} : SheetBox{3, 1, 10, 14}; }

bool Landscape(const PictureFacts& facts) {
  const std::string& paper = Fact(facts, "paper");
  if (paper != "portrait" && paper != "landscape") throw DescriptionError("paper is portrait or landscape, not " + paper);
  return paper == "landscape";
}

// ---- icons ----------------------------------------------------------------------------------------

// On and off of a switch: a box, with a green tick when on.
void Switch(const Grid& g, const PictureFacts& facts) {
  g.Fill(3, 3, 10, 10, kPaper);
  g.Frame(3, 3, 10, 10, kInk);
  if (Fact(facts, "state") != "on") return;
  const Rgb tick = 0x108010;
  for (int t = 0; t < 2; ++t) {
    g.c.Line(5 * g.u, (8 + t) * g.u, 7 * g.u, (10 + t) * g.u, tick);
    g.c.Line(7 * g.u, (10 + t) * g.u, 11 * g.u, (5 + t) * g.u, tick);
    g.c.Line(5 * g.u + 1, (8 + t) * g.u, 7 * g.u + 1, (10 + t) * g.u, tick);
    g.c.Line(7 * g.u + 1, (10 + t) * g.u, 11 * g.u + 1, (5 + t) * g.u, tick);
  }
}

// A warning: a yellow triangle with an exclamation mark.
void Warning(const Grid& g, const PictureFacts&) {
  g.c.Triangle(8 * g.u, 1 * g.u, 0, 15 * g.u - 1, 16 * g.u - 1, 15 * g.u - 1, kInk);
  g.c.Triangle(8 * g.u, 3 * g.u, 2 * g.u, 14 * g.u - 1, 14 * g.u, 14 * g.u - 1, kYellow);
  g.Fill(7, 6, 2, 4, kBlack);
  g.Fill(7, 11, 2, 2, kBlack);
}

// A conflict: a red disc with a white cross.
void Conflict(const Grid& g, const PictureFacts&) {
  const int r = 7 * g.u;
  g.c.Disc(8 * g.u, 8 * g.u, r, 0xA01010);
  g.c.Disc(8 * g.u, 8 * g.u, r - g.u, 0xE03030);
  for (int t = -g.u / 2; t <= g.u / 2; ++t) {
    g.c.Line(5 * g.u + t, 5 * g.u, 11 * g.u + t, 11 * g.u, kWhite);
    g.c.Line(11 * g.u + t, 5 * g.u, 5 * g.u + t, 11 * g.u, kWhite);
  }
}

// A sheet with a grey band at its binding edge; turned: the page printed upside down.
void Binding(const Grid& g, const PictureFacts& facts) {
  const SheetBox b = PaperBox(Landscape(facts));
  const std::string& edge = Fact(facts, "edge");
  const bool turned = Is(facts, "turned", "yes");
  g.Sheet(b.x, b.y, b.w, b.h);
  int x = b.x + 1, y = b.y + 1, w = b.w - 2, h = b.h - 2;
  if (edge == "left") {
    g.Fill(b.x + 1, b.y + 1, 2, b.h - 2, kGrey);
    x += 2;
    w -= 2;
  } else if (edge == "right") {
    g.Fill(b.x + b.w - 3, b.y + 1, 2, b.h - 2, kGrey);
    w -= 2;
  } else if (edge == "top") {
    g.Fill(b.x + 1, b.y + 1, b.w - 2, 2, kGrey);
    y += 2;
    h -= 2;
  } else if (edge == "bottom") {
    g.Fill(b.x + 1, b.y + b.h - 3, b.w - 2, 2, kGrey);
    h -= 2;
  } else if (edge != "none") {
    throw DescriptionError("edge is none, left, top, right or bottom, not " + edge);
  }
  g.TextLines(x, y, w, h, turned);
}

// A booklet: its cover with the spine at the left or right, or the open spread; the binding margin
// is a grey band beside the spine.
void BookletIcon(const Grid& g, const PictureFacts& facts) {
  const bool right = Fact(facts, "opens") == "right";
  const bool margin = Is(facts, "margin", "yes");
  if (Fact(facts, "view") == "cover") {
    g.Sheet(3, 1, 10, 14);
    g.Fill(right ? 11 : 3, 1, 2, 14, kNavy);
    if (margin) g.Fill(right ? 9 : 5, 2, 2, 12, kLightGrey);
    g.TextLines(right ? 4 : 7, 3, 5, 6);
    return;
  }
  g.Sheet(0, 3, 8, 10);
  g.Sheet(8, 3, 8, 10);
  if (margin) {
    g.Fill(6, 4, 2, 8, kLightGrey);
    g.Fill(8, 4, 2, 8, kLightGrey);
  }
  g.Fill(8, 3, 1, 10, kInk);
  const bool big = g.u > 1;
  g.c.Digits(2 * g.u, 6 * g.u, right ? "2" : "1", kInk, big ? 2 : 1);
  g.c.Digits(11 * g.u, 6 * g.u, right ? "1" : "2", kInk, big ? 2 : 1);
}

// Where the printed image sits on the sheet: a blue block at the centre or a corner.
void Position(const Grid& g, const PictureFacts& facts) {
  const SheetBox b = PaperBox(Landscape(facts));
  const bool turned = Is(facts, "turned", "yes");
  g.Sheet(b.x, b.y, b.w, b.h);
  const std::string& at = Fact(facts, "at");
  const int bw = b.w / 2, bh = b.h / 2;
  int x = b.x + (b.w - bw) / 2, y = b.y + (b.h - bh) / 2;
  if (at == "top-left" || at == "bottom-left") x = b.x + 1;
  if (at == "top-right" || at == "bottom-right") x = b.x + b.w - 1 - bw;
  if (at == "top-left" || at == "top-right") y = b.y + 1;
  if (at == "bottom-left" || at == "bottom-right") y = b.y + b.h - 1 - bh;
  if (at != "centre" && at != "top-left" && at != "top-right" && at != "bottom-left" && at != "bottom-right")
    throw DescriptionError("at is centre or a corner, not " + at);
  g.Fill(x, y, bw, bh, kBlue);
  g.Fill(turned ? x + bw - 2 : x + 1, turned ? y + bh - 2 : y + 1, 1, 1, kYellow);  // the image's top left
}

// Printing on both sides: one sheet, or two joined at the edge the sheet turns on (long edge: a
// book of two pages side by side for portrait; short edge: a calendar).
void Duplex(const Grid& g, const PictureFacts& facts) {
  const bool landscape = Landscape(facts);
  const std::string& edge = Fact(facts, "edge");
  if (edge == "none") {
    const SheetBox b = PaperBox(landscape);
    g.Sheet(b.x, b.y, b.w, b.h);
    g.TextLines(b.x + 1, b.y + 1, b.w - 2, b.h - 2);
    return;
  }
  const bool sideBySide = (edge == "long") != landscape;
  if (sideBySide) {
    const int w = landscape ? 8 : 7, h = landscape ? 6 : 10;
    const int top = (16 - h) / 2;
    g.Sheet(8 - w, top, w, h);
    g.Sheet(8, top, w, h);
    g.TextLines(8 - w + 1, top + 1, w - 2, h - 2);
    g.TextLines(9, top + 1, w - 2, h - 2);
    g.Fill(8, top, 1, h, kRed);
  } else {
    const int w = landscape ? 10 : 6, h = landscape ? 7 : 8;
    const int left = (16 - w) / 2;
    g.Sheet(left, 8 - h, w, h);
    g.Sheet(left, 8, w, h);
    g.TextLines(left + 1, 8 - h + 1, w - 2, h - 2);
    g.TextLines(left + 1, 9, w - 2, h - 2, true);
    g.Fill(left, 8, w, 1, kRed);
  }
}

// Pages per sheet: the sheet split into the pages it holds (the sheet turns for 2, 8 and 32 pages).
void Nup(const Grid& g, const PictureFacts& facts) {
  const int pages = Number(facts, "pages");
  const bool documentLandscape = Landscape(facts);
  const bool turnsSheet = pages == 2 || pages == 8 || pages == 32;
  const bool sheetLandscape = documentLandscape != turnsSheet;
  const SheetBox b = PaperBox(sheetLandscape);
  int columns = 1, rows = 1;
  switch (pages) {
    case 1: break;
    case 2: columns = sheetLandscape ? 2 : 1, rows = sheetLandscape ? 1 : 2; break;
    case 4: columns = rows = 2; break;
    case 8: columns = sheetLandscape ? 4 : 2, rows = sheetLandscape ? 2 : 4; break;
    case 16: columns = rows = 4; break;
    case 32: columns = sheetLandscape ? 8 : 4, rows = sheetLandscape ? 4 : 8; break;
    default: throw DescriptionError("pages is 1, 2, 4, 8, 16 or 32, not " + std::to_string(pages));
  }
  g.Sheet(b.x, b.y, b.w, b.h);
  const int px0 = b.x * g.u + 1, py0 = b.y * g.u + 1, pw = b.w * g.u - 2, ph = b.h * g.u - 2;
  for (int i = 1; i < columns; ++i) g.c.Fill(px0 + i * pw / columns, py0, 1, ph, kGrey);
  for (int i = 1; i < rows; ++i) g.c.Fill(px0, py0 + i * ph / rows, pw, 1, kGrey);
  // A line of text in each page that has room for one.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int x = px0 + column * pw / columns + 1, y = py0 + row * ph / rows + 1;
      const int w = pw / columns - 2, h = ph / rows - 2;
      if (w >= 3 && h >= 3) g.c.Fill(x, y + 1, w, std::max(g.u / 2, 1), kDarkGrey);
      if (w >= 3 && h >= 6) g.c.Fill(x, y + 3, w / 2 + 1, std::max(g.u / 2, 1), kDarkGrey);
    }
  }
}

// The order of the pages on the sheet, numbered.
void NupOrder(const Grid& g, const PictureFacts& facts) {
  const bool sheetLandscape = Landscape(facts);
  const std::string& order = Fact(facts, "order");
  // Page numbers of the cells in reading order of the cells.
  std::vector<std::string> numbers;
  int columns = 2, rows = 2;
  if (order == "left-to-right" || order == "right-to-left") {
    columns = sheetLandscape ? 2 : 1;
    rows = sheetLandscape ? 1 : 2;
    numbers = order == "left-to-right" ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{"2", "1"};
  } else if (order == "across") {
    numbers = {"1", "2", "3", "4"};
  } else if (order == "across-leftward") {
    numbers = {"2", "1", "4", "3"};
  } else if (order == "down") {
    numbers = {"1", "3", "2", "4"};
  } else if (order == "down-leftward") {
    numbers = {"3", "1", "4", "2"};
  } else {
    throw DescriptionError("unknown page order " + order);
  }
  const SheetBox b = PaperBox(sheetLandscape);
  g.Sheet(b.x, b.y, b.w, b.h);
  const int px0 = b.x * g.u, py0 = b.y * g.u, pw = b.w * g.u, ph = b.h * g.u;
  for (int i = 1; i < columns; ++i) g.c.Fill(px0 + i * pw / columns, py0 + 1, 1, ph - 2, kGrey);
  for (int i = 1; i < rows; ++i) g.c.Fill(px0 + 1, py0 + i * ph / rows, pw - 2, 1, kGrey);
  const int scale = g.u;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::string& n = numbers[static_cast<size_t>(row * columns + column)];
      const int x = px0 + column * pw / columns + (pw / columns - PictureCanvas::DigitsWidth(n, scale)) / 2;
      const int y = py0 + row * ph / rows + (ph / rows - 5 * scale) / 2;
      g.c.Digits(x, y, n, kNavy, scale);
    }
  }
}

// A colourful square (colour), its greys (greyscale), or split between both (automatic).
void ColourMode(const Grid& g, const PictureFacts& facts) {
  const std::string& mode = Fact(facts, "mode");
  const Rgb quarters[4] = {kRed, kYellow, kBlue, kGreen};
  for (int q = 0; q < 4; ++q) {
    const int x = 2 + (q % 2) * 6, y = 2 + (q / 2) * 6;
    const bool grey = mode == "greyscale" || (mode == "auto" && q >= 2);
    g.Fill(x, y, 6, 6, grey ? Greyed(quarters[q]) : quarters[q]);
  }
  g.Frame(2, 2, 12, 12, kInk);
  if (mode == "auto") g.Fill(2, 8, 12, 1, kInk);
}

// The colour conversion: off, photographs, vivid colours, business graphics or the screen's colours.
void Conversion(const Grid& g, const PictureFacts& facts) {
  const std::string& kind = Fact(facts, "kind");
  g.Sheet(1, 2, 14, 12);
  if (kind == "off") {
    g.Fill(3, 4, 10, 8, kLightGrey);
    g.Line(3, 11, 12, 4, kInk);
  } else if (kind == "photo") {
    g.Fill(2, 3, 12, 6, 0x80C0F0);
    g.Fill(2, 9, 12, 4, 0x40A040);
    g.c.Disc(11 * g.u, 5 * g.u, g.u + g.u / 2, kYellow);
  } else if (kind == "vivid") {
    const Rgb bands[4] = {0xFF2020, 0xFFD000, 0x20C020, 0x2040FF};
    for (int i = 0; i < 4; ++i) g.Fill(2 + i * 3, 3, 3, 10, bands[i]);
  } else if (kind == "graphics") {
    g.Fill(3, 9, 2, 3, kBlue);
    g.Fill(6, 6, 2, 6, kRed);
    g.Fill(9, 4, 2, 8, kGreen);
    g.Fill(2, 12, 12, 1, kInk);
  } else if (kind == "screen") {
    g.Fill(3, 4, 10, 7, kNavy);
    g.Fill(4, 5, 8, 5, 0x60A0F0);
    g.Fill(7, 11, 2, 1, kInk);
    g.Fill(5, 12, 6, 1, kInk);
  } else {
    throw DescriptionError("unknown colour conversion " + kind);
  }
}

// A poster of n by n sheets.
void Division(const Grid& g, const PictureFacts& facts) {
  const int n = Number(facts, "tiles");
  g.Sheet(2, 2, 12, 12);
  g.Fill(3, 3, 10, 10, 0x80C0F0);
  g.c.Disc(8 * g.u, 9 * g.u, 3 * g.u, kOrange);
  for (int i = 1; i < n; ++i) {
    g.c.DashedLine((2 * g.u) + i * 12 * g.u / n, 2 * g.u, (2 * g.u) + i * 12 * g.u / n, 14 * g.u - 1, kInk);
    g.c.DashedLine(2 * g.u, (2 * g.u) + i * 12 * g.u / n, 14 * g.u - 1, (2 * g.u) + i * 12 * g.u / n, kInk);
  }
}

// A staple: a short dark bar at (x, y) along or across an edge, or slanted at a corner.
void StapleMark(const Grid& g, int x, int y, bool vertical, bool slanted) {
  const int length = 3 * g.u;
  const int thick = std::max(g.u, 1);
  if (slanted) {
    for (int t = 0; t < thick; ++t) g.c.Line(x * g.u + t, y * g.u + length - 1, x * g.u + length - 1 + t, y * g.u, kBlack);
    return;
  }
  if (vertical) {
    g.c.Fill(x * g.u, y * g.u, thick, length, kBlack);
  } else {
    g.c.Fill(x * g.u, y * g.u, length, thick, kBlack);
  }
}

// Where the staples go: one at a corner, two along an edge, two on the fold; with mixed sizes a
// smaller sheet lies on the larger one.
void Staple(const Grid& g, const PictureFacts& facts) {
  const bool landscape = Landscape(facts);
  const std::string& at = Fact(facts, "at");
  const SheetBox b = PaperBox(landscape);
  const bool mixed = Is(facts, "mixed", "yes");
  g.Sheet(b.x, b.y, b.w, b.h);
  if (mixed) {
    g.Sheet(b.x, b.y, b.w * 2 / 3, b.h * 2 / 3);
  } else {
    g.TextLines(b.x + 1, b.y + 2, b.w - 2, b.h - 3);
  }
  const int left = b.x + 1, top = b.y + 1, right = b.x + b.w - 4, bottom = b.y + b.h - 4;
  const int middleY = b.y + b.h / 2, middleX = b.x + b.w / 2;
  if (at == "none") return;
  if (at == "top-left") return StapleMark(g, left, top, false, true);
  if (at == "top-right") return StapleMark(g, right, top, false, true);
  if (at == "bottom-left") return StapleMark(g, left, bottom, false, true);
  if (at == "bottom-right") return StapleMark(g, right, bottom, false, true);
  if (at == "left") {
    StapleMark(g, left, b.y + 2, true, false);
    return StapleMark(g, left, (mixed ? b.y + b.h * 2 / 3 : b.y + b.h) - 5, true, false);
  }
  if (at == "right") {
    StapleMark(g, b.x + b.w - 2, b.y + 2, true, false);
    return StapleMark(g, b.x + b.w - 2, b.y + b.h - 5, true, false);
  }
  if (at == "top") {
    StapleMark(g, b.x + 2, top, false, false);
    return StapleMark(g, (mixed ? b.x + b.w * 2 / 3 : b.x + b.w) - 5, top, false, false);
  }
  if (at == "fold") {
    g.Fill(middleX, b.y + 1, 1, b.h - 2, kGrey);
    StapleMark(g, middleX, b.y + 2, true, false);
    return StapleMark(g, middleX, middleY + 1, true, false);
  }
  throw DescriptionError("unknown staple position " + at);
}

// Punched holes along one edge: two, three or four; with mixed sizes a smaller sheet on the larger.
void Punch(const Grid& g, const PictureFacts& facts) {
  const bool landscape = Landscape(facts);
  const SheetBox b = PaperBox(landscape);
  g.Sheet(b.x, b.y, b.w, b.h);
  const std::string& at = Fact(facts, "at");
  if (Is(facts, "mixed", "yes")) g.Sheet(b.x, b.y + b.h / 3, b.w * 2 / 3, b.h * 2 / 3);
  if (at == "none") return g.TextLines(b.x + 1, b.y + 1, b.w - 2, b.h - 2);
  const int holes = Number(facts, "holes");
  const bool vertical = at == "left" || at == "right";
  const int along = vertical ? b.h : b.w;
  const int radius = std::max(g.u * 3 / 4, 1);
  for (int i = 0; i < holes; ++i) {
    const int offset = (along * g.u) * (2 * i + 1) / (2 * holes);
    int x = 0, y = 0;
    if (at == "left") x = (b.x + 1) * g.u + radius + 1, y = b.y * g.u + offset;
    else if (at == "right") x = (b.x + b.w - 1) * g.u - radius - 2, y = b.y * g.u + offset;
    else if (at == "top") x = b.x * g.u + offset, y = (b.y + 1) * g.u + radius + 1;
    else if (at == "bottom") x = b.x * g.u + offset, y = (b.y + b.h - 1) * g.u - radius - 2;
    else throw DescriptionError("unknown punch position " + at);
    g.c.Disc(x, y, radius, kInk);
  }
}

// The sheet seen from its edge after folding: in half, in a Z, in three (letter) or twice in parallel.
void Fold(const Grid& g, const PictureFacts& facts) {
  const std::string& kind = Fact(facts, "kind");
  std::vector<std::pair<int, int>> points;
  if (kind == "none") points = {{1, 8}, {15, 8}};
  else if (kind == "half") points = {{2, 4}, {13, 8}, {2, 12}};
  else if (kind == "z") points = {{2, 3}, {13, 6}, {2, 10}, {13, 13}};
  else if (kind == "letter") points = {{13, 4}, {2, 4}, {2, 12}, {11, 12}};
  else if (kind == "double") points = {{2, 2}, {13, 5}, {2, 9}, {13, 13}, {4, 13}};
  else throw DescriptionError("unknown fold " + kind);
  for (size_t i = 1; i < points.size(); ++i) g.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, kNavy);
}

// The paper loaded in a tray: a sheet of its orientation, solid enough to keep its shape when the
// tray list draws it at 12 pixels.
void Tray(const Grid& g, const PictureFacts& facts) {
  const SheetBox b = PaperBox(Landscape(facts));
  g.Fill(b.x, b.y, b.w, b.h, kInk);
  g.Fill(b.x + 1, b.y + 1, b.w - 2, b.h - 2, 0xD8ECFF);
  g.Fill(b.x + 2, b.y + 2, b.w - 4, 1, kNavy);
}

// A recipient's number: a fax machine, or a speed-dial card.
void Recipient(const Grid& g, const PictureFacts& facts) {
  if (Fact(facts, "kind") == "fax") {
    g.Sheet(4, 1, 8, 6);
    g.TextLines(5, 2, 6, 4);
    g.Fill(1, 6, 14, 8, kGrey);
    g.Frame(1, 6, 14, 8, kInk);
    g.Fill(3, 8, 4, 4, kInk);
    for (int i = 0; i < 3; ++i) g.Fill(9 + i * 2, 9, 1, 1, kWhite);
    for (int i = 0; i < 3; ++i) g.Fill(9 + i * 2, 11, 1, 1, kWhite);
    return;
  }
  g.Fill(1, 3, 14, 10, 0xFFF4C0);
  g.Frame(1, 3, 14, 10, kInk);
  g.c.Digits(3 * g.u, 5 * g.u, "12", kNavy, g.u);
}

// ---- bitmaps --------------------------------------------------------------------------------------

// A value of 0 to 255 of a level's place between thresholds of a 4 x 4 ordered dither.
int Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y % 4][x % 4] * 16 + 8;
}

// A colour brought to the steps the picture can show: with coarse halftones each channel on or
// off through a 4 x 4 dither; otherwise six levels per channel, dithered unless fine is smooth.
Rgb Halftone(Rgb colour, int x, int y, const std::string& fineness) {
  Rgb out = 0;
  for (int shift : {16, 8, 0}) {
    const int v = static_cast<int>((colour >> shift) & 0xFF);
    int level = 0;
    if (fineness == "coarse") {
      level = v > Bayer(x, y) ? 255 : 0;
    } else {
      const int step = 51;
      const int base = v / step * step;
      const int rest = (v - base) * 256 / step;
      level = std::min(base + ((fineness == "standard" ? rest > Bayer(x / 2, y / 2) : rest > Bayer(x, y)) ? step : 0), 255);
    }
    out |= static_cast<Rgb>(level) << shift;
  }
  return out;
}

// The colours of a variant of the photograph settings: vivid, soft, warm, cool, deep, light, dark.
Rgb Variant(Rgb colour, const std::string& variant) {
  const Rgb grey = Greyed(colour);
  if (variant == "natural") return colour;
  if (variant == "vivid") return Mix(grey, colour, 352);
  if (variant == "soft") return Mix(colour, 0xC0C0C0, 80);
  if (variant == "warm") return Mix(colour, 0xFF9040, 48);
  if (variant == "cool") return Mix(colour, 0x4080FF, 48);
  if (variant == "deep") return Mix(colour, Mix(grey, 0, 128), 64);
  if (variant == "light") return Mix(colour, kWhite, 72);
  if (variant == "dark") return Mix(colour, kBlack, 64);
  throw DescriptionError("unknown variant " + variant);
}

// The sample of the graphics page: a photograph (sky, sun, hills), lines of text and a bar chart,
// printed in colour, in grey or automatically (colour pictures, black text), with the halftone of
// the resolution and the colours of the photograph settings. Style photo gives the photograph the
// room, presentation the chart (under a single heading), text the lines; standard shares it out.
void GraphicsSample(PictureCanvas& c, const PictureFacts& facts) {
  const std::string& colour = Fact(facts, "colour");
  const std::string& style = Fact(facts, "style");
  const std::string fineness = facts.count("fineness") ? facts.at("fineness") : "fine";
  const std::string variant = facts.count("variant") ? facts.at("variant") : "natural";
  const int w = c.width(), h = c.height();
  const int split = style == "photo" ? w * 2 / 3 : style == "text" || style == "presentation" ? w / 3 : w / 2;
  // Where the chart's area begins: the lower half, or all below the heading for a presentation.
  const int chartTop = style == "presentation" ? 18 : h / 2;
  c.Fill(0, 0, w, h, kPaper);
  // The photograph.
  const auto photo = [&](int x, int y) -> Rgb {
    const int horizon = h * 3 / 5;
    const int hill = horizon - static_cast<int>(h / 10.0 * std::sin(x * 4.0 / std::max(split, 1)));
    const int sx = split * 2 / 3, sy = h / 4, sr = h / 8;
    if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= sr * sr) return 0xFFD040;
    if (y < hill) return Mix(0x3070D0, 0xC0E0FF, y * 256 / std::max(hill, 1));
    return Mix(0x50B040, 0x205818, (y - hill) * 256 / std::max(h - hill, 1));
  };
  const auto text = [&](int x, int y) -> Rgb {
    const int line = (y - 8) / 9, within = (y - 8) % 9;
    const int left = split + 8, right = w - 8 - (line % 3 == 2 ? (w - split) / 3 : 0);
    if (y < 8 || y >= chartTop || within > 2 || x < left || x >= right) return kPaper;
    return line == 0 ? 0xC02020 : 0x202020;  // a coloured heading, black lines
  };
  const auto chart = [&](int x, int y) -> Rgb {
    const int base = h - 8, left = split + 10, width = (w - split - 20) / 4;
    const Rgb bars[4] = {0xE04030, 0xF0B020, 0x30A050, 0x3060D0};
    if (y == base && x >= left - 2 && x < w - 8) return 0x202020;
    for (int i = 0; i < 4; ++i) {
      const int top = base - (h - chartTop - 14) * (i + 2) / 5;
      if (x >= left + i * width && x < left + i * width + width - 3 && y >= top && y < base) return bars[i];
    }
    return kPaper;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inPhoto = x < split - 2 && y >= 0;
      Rgb pixel = inPhoto ? photo(x, y) : y < chartTop ? text(x, y) : chart(x, y);
      if (inPhoto || pixel != kPaper) pixel = Variant(pixel, variant);
      const bool greyHere = colour == "grey" || (colour == "auto" && !inPhoto && y < chartTop);
      if (greyHere) pixel = Greyed(pixel);
      c.Set(x, y, Halftone(pixel, x, y, fineness));
    }
  }
  c.Frame(0, 0, w, h, kInk);
}

// The sample of the colour adjustments: a fixed colour table in ranges, entries 2-97 for the
// photograph, 98-113 for text and 114-127 for graphics, black and white (the paper) at 0 and 1, the
// rest greys no pixel uses. Every pixel takes the nearest colour of its object's range.
void ColourSample(PictureCanvas& c, const PictureFacts&) {
  std::vector<Rgb> table(256);
  table[0] = kBlack;
  table[1] = kWhite;
  // The photograph: 32 sky blues, 32 greens, 16 sun yellows, 16 browns.
  for (int i = 0; i < 32; ++i) table[static_cast<size_t>(2 + i)] = Mix(0x2060C8, 0xD8ECFF, i * 8);
  for (int i = 0; i < 32; ++i) table[static_cast<size_t>(34 + i)] = Mix(0x184810, 0x78D060, i * 8);
  for (int i = 0; i < 16; ++i) table[static_cast<size_t>(66 + i)] = Mix(0xF09020, 0xFFF080, i * 16);
  for (int i = 0; i < 16; ++i) table[static_cast<size_t>(82 + i)] = Mix(0x603018, 0xC08050, i * 16);
  // Text: dark inks and a red heading.
  for (int i = 0; i < 16; ++i) table[static_cast<size_t>(98 + i)] = i < 12 ? Mix(0x101010, 0x505060, i * 21) : Mix(0xB01818, 0xE04848, (i - 12) * 64);
  // Graphics: the bars and the chart's axis.
  const Rgb graphics[14] = {0xE04030, 0xF0B020, 0x30A050, 0x3060D0, 0x9040B0, 0x20B0C0, 0xF07090,
                            0xA06020, 0x80C040, 0x6080F0, 0xD0D040, 0x40D090, 0x303030, 0xB0B0B0};
  for (int i = 0; i < 14; ++i) table[static_cast<size_t>(114 + i)] = graphics[i];
  // Greys no pixel uses, each a little different so that no entry repeats another.
  for (int i = 128; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<Rgb>(0xF8F8F8 - (i - 128) * 0x010101);
  const auto nearest = [&](Rgb colour, int first, int last) {
    int best = first;
    long bestDistance = -1;
    for (int i = first; i <= last; ++i) {
      long distance = 0;
      for (int shift : {16, 8, 0}) {
        const long d = static_cast<long>((colour >> shift) & 0xFF) - static_cast<long>((table[static_cast<size_t>(i)] >> shift) & 0xFF);
        distance += d * d;
      }
      if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return table[static_cast<size_t>(best)];
  };
  const int w = c.width(), h = c.height(), split = w * 11 / 20;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgb pixel = table[1];  // the paper
      if (x < split) {
        const int horizon = h * 3 / 5 - x / 8;
        const int sx = split * 3 / 4, sy = h / 4, sr = h / 8;
        if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= sr * sr) {
          pixel = nearest(Mix(0xFFF080, 0xF0A030, ((x - sx) * (x - sx) + (y - sy) * (y - sy)) * 256 / (sr * sr + 1)), 66, 81);
        } else if (y < horizon) {
          pixel = nearest(Mix(0x2060C8, 0xD8ECFF, y * 256 / std::max(horizon, 1)), 2, 33);
        } else if (x > split / 5 && x < split / 5 + 6 && y < horizon + 12) {
          pixel = nearest(0x804020, 82, 97);  // a post
        } else {
          pixel = nearest(Mix(0x78D060, 0x184810, (y - horizon) * 256 / std::max(h - horizon, 1)), 34, 65);
        }
      } else if (y < h / 2) {
        const int line = (y - 6) / 8, within = (y - 6) % 8;
        const int right = w - 6 - (line % 3 == 2 ? (w - split) / 3 : 0);
        if (y >= 6 && within <= 2 && x >= split + 6 && x < right) pixel = line == 0 ? table[112] : table[static_cast<size_t>(98 + line % 4)];
      } else {
        const int base = h - 6, left = split + 8, width = (w - split - 16) / 4;
        if (y == base && x >= left - 2 && x < w - 6) pixel = table[126];
        for (int i = 0; i < 4; ++i) {
          const int top = base - (h / 2 - 12) * (i + 2) / 5;
          if (x >= left + i * width && x < left + i * width + width - 3 && y >= top && y < base) pixel = table[static_cast<size_t>(114 + i)];
        }
      }
      c.Set(x, y, pixel);
    }
  }
  c.UseColourTable(table);
}

// Paper for a preview to draw on: white, inside a thin frame and a shadow two pixels wide.
// The paper area is 2 pixels inside the picture's edge: a dark edge around it, the shadow below
// and to its right, the button face beyond.
void PreviewPaper(PictureCanvas& c, const PictureFacts&) {
  const int w = c.width(), h = c.height();
  c.Fill(0, 0, w, h, kLightGrey);
  c.Fill(3, 3, w - 3, h - 3, kShadow);
  c.Fill(1, 1, w - 3, h - 3, kPaper);
  c.Frame(1, 1, w - 3, h - 3, kInk);
}

// A cover sheet to print on: the paper, and for a saved form a grey border inside it.
void CoverPaper(PictureCanvas& c, const PictureFacts& facts) {
  PreviewPaper(c, facts);
  if (Fact(facts, "kind") == "form") c.Frame(6, 6, c.width() - 14, c.height() - 14, kGrey);
}

// An arrow on magenta, pointing left or right.
void ArrowPicture(PictureCanvas& c, const PictureFacts& facts) {
  const bool left = Fact(facts, "points") == "left";
  const int w = c.width(), h = c.height(), middle = h / 2;
  const int shaft = std::max(h / 8, 2);
  const int head = w / 3;
  const int tip = left ? 2 : w - 3, back = left ? w - 3 : 2, neck = left ? 2 + head : w - 3 - head;
  c.Fill(std::min(back, neck), middle - shaft, std::abs(neck - back) + 1, 2 * shaft, kBlue);
  c.Triangle(tip, middle, neck, middle - h / 3, neck, middle + h / 3, kBlue);
  c.Line(std::min(back, neck), middle - shaft, std::max(back, neck), middle - shaft, kNavy);
  c.Line(std::min(back, neck), middle + shaft - 1, std::max(back, neck), middle + shaft - 1, kNavy);
}

// A sheet on magenta: the paper the page is printed on.
void SheetPicture(PictureCanvas& c, const PictureFacts& facts) {
  const bool small = Is(facts, "size-class", "output");
  const int w = c.width(), h = c.height();
  const int sh = small ? h * 2 / 3 : h - 4, sw = sh * 3 / 4;
  const int x = (w - sw) / 2, y = (h - sh) / 2;
  c.Fill(x + 2, y + 2, sw, sh, kShadow);
  c.Fill(x, y, sw, sh, kPaper);
  c.Frame(x, y, sw, sh, kInk);
  for (int line = y + 3; line < y + sh - 3; line += 3) c.Fill(x + 2, line, sw - 4 - (line % 9 == 0 ? sw / 3 : 0), 1, kDarkGrey);
}

// A magnifying glass on magenta: the image enlarged by the device.
void Magnifier(PictureCanvas& c, const PictureFacts&) {
  const int w = c.width(), h = c.height();
  const int r = std::min(w, h) / 3, cx = w / 2 - 2, cy = h / 2 - 2;
  c.Disc(cx, cy, r, kInk);
  c.Disc(cx, cy, r - 2, 0xD8ECFF);
  for (int t = 0; t < 3; ++t) c.Line(cx + r - 2 + t, cy + r - 2, cx + r + 4 + t, cy + r + 4, kInk);
}

// The patterned background of the layout pictures: white with a fine grey dot pattern.
void Pattern(PictureCanvas& c, const PictureFacts&) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.Set(x, y, (x + y) % 2 == 0 ? kLightGrey : kWhite);
}

using IconDrawing = std::function<void(const Grid&, const PictureFacts&)>;
using BitmapDrawing = std::function<void(PictureCanvas&, const PictureFacts&)>;

const std::map<std::string, IconDrawing>& IconDrawings() {
  static const std::map<std::string, IconDrawing> drawings = {
      {"switch", Switch},         {"warning", Warning},  {"conflict", Conflict}, {"binding", Binding},     {"booklet", BookletIcon},
      {"position", Position},     {"duplex", Duplex},    {"nup", Nup},           {"nup-order", NupOrder},   {"colour-mode", ColourMode},
      {"conversion", Conversion}, {"division", Division}, {"staple", Staple},    {"punch", Punch},          {"fold", Fold},
      {"tray", Tray},             {"recipient", Recipient}};
  return drawings;
}

const std::map<std::string, BitmapDrawing>& BitmapDrawings() {
  static const std::map<std::string, BitmapDrawing> drawings = {
      {"graphics-sample", GraphicsSample}, {"colour-sample", ColourSample}, {"preview-paper", PreviewPaper},
      {"cover-paper", CoverPaper},         {"arrow", ArrowPicture},         {"sheet", SheetPicture},
      {"magnifier", Magnifier},            {"pattern", Pattern}};
  return drawings;
}

}  // namespace

bool IsKnownIconDrawing(const std::string& draw) { return IconDrawings().count(draw) != 0; }
bool IsKnownBitmapDrawing(const std::string& draw) { return BitmapDrawings().count(draw) != 0; }

PictureCanvas DrawIconArt(const std::string& draw, const PictureFacts& facts, int size) {
  PictureCanvas canvas(size, size, kMagenta);
  IconDrawings().at(draw)(Grid{canvas, size / 16}, facts);
  return canvas;
}

PictureCanvas DrawBitmapArt(const std::string& draw, const PictureFacts& facts, int width, int height) {
  const bool masked = draw == "arrow" || draw == "sheet" || draw == "magnifier";
  PictureCanvas canvas(width, height, masked ? kMagenta : kPaper);
  BitmapDrawings().at(draw)(canvas, facts);
  return canvas;
}

}  // namespace resgen

#include "layout_sketch.h"

#include <algorithm>
#include <functional>
#include <map>

namespace resgen {
namespace {

// The digits of the row that draws a picture, by name; a digit the table lacks reads as 0.
class Digits {
 public:
  Digits(const LayoutTable& table, const std::vector<uint32_t>& values) : table_(table), values_(values) {}
  uint32_t operator[](const std::string& name) const {
    for (size_t i = 0; i < table_.digits.size(); ++i)
      if (table_.digits[i].name == name) return values_[i];
    return 0;
  }
  bool Has(const std::string& name) const {
    return std::any_of(table_.digits.begin(), table_.digits.end(), [&](const Digit& d) { return d.name == name; });
  }

 private:
  const LayoutTable& table_;
  const std::vector<uint32_t>& values_;
};

using Sketch = std::function<void(PictureCanvas&, const Digits&)>;

constexpr Rgb kPageTint = 0xF4F4F4;

// The pages per sheet of a table whose N-up digit counts 4, 8, 16 (first digit 0, 1, 2 of the
// three-way tables) or 2, 4, 8, 16, 32 (five-way tables); other tables say how many pages they hold.
int PagesOf(const LayoutTable& table, const Digits& d) {
  for (const Digit& digit : table.digits) {
    if (digit.name != "N-up") continue;
    if (digit.base == 3) return 4 << d["N-up"];
    return 2 << d["N-up"];
  }
  return table.pages;
}

struct Cell {
  int x, y, w, h;
};

struct PageGrid {
  int columns, rows;
};

// The grid of the sheet as it is read: columns across the longer side.
PageGrid GridOf(int width, int height, int pages) {
  const bool wide = width >= height;
  switch (pages) {
    case 2: return wide ? PageGrid{2, 1} : PageGrid{1, 2};
    case 4: return {2, 2};
    case 8: return wide ? PageGrid{4, 2} : PageGrid{2, 4};
    case 16: return {4, 4};
    case 32: return wide ? PageGrid{8, 4} : PageGrid{4, 8};
    default: return {1, 1};
  }
}

// The cell (column, row from the top left) of the k-th page in the order: for two pages, digit 0 puts
// the first page in the left (or upper) cell and digit 1 in the other; for more, digit 0 runs right,
// then down; 1 down, then right; 2 left, then down; 3 down, then left.
std::pair<int, int> OrderCell(int pages, uint32_t order, const PageGrid& g, int k) {
  if (pages == 2) {
    const int at = order == 1 ? 1 - k : k;
    return g.columns == 2 ? std::pair{at, 0} : std::pair{0, at};
  }
  switch (order) {
    case 1: return {k / g.rows, k % g.rows};
    case 2: return {g.columns - 1 - k % g.columns, k / g.columns};
    case 3: return {g.columns - 1 - k / g.rows, k % g.rows};
    default: return {k % g.columns, k / g.columns};
  }
}

// The page cells of the sheet, the k-th page's first. Pages laid out for the other orientation (the
// N-up page orientation against the document's) keep their order in the grid of that orientation,
// which lies turned a quarter on the sheet as printed: clockwise for 2, 8 and 32 pages per sheet,
// anticlockwise for 4 and 16.
std::vector<Cell> Cells(int width, int height, int pages, uint32_t order, bool otherOrientation) {
  const PageGrid sheet = GridOf(width, height, pages);
  const PageGrid laid = otherOrientation ? PageGrid{sheet.rows, sheet.columns} : sheet;
  const bool clockwise = pages == 2 || pages == 8 || pages == 32;
  std::vector<Cell> cells;
  for (int k = 0; k < sheet.columns * sheet.rows; ++k) {
    auto [column, row] = OrderCell(pages, order, laid, k);
    if (otherOrientation) {
      const int c = column, r = row;
      column = clockwise ? r : sheet.columns - 1 - r;
      row = clockwise ? sheet.rows - 1 - c : c;
    }
    const int x0 = column * width / sheet.columns, x1 = (column + 1) * width / sheet.columns;
    const int y0 = row * height / sheet.rows, y1 = (row + 1) * height / sheet.rows;
    cells.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return cells;
}

// The cells of a page-image row: its pages in the order its digits name.
std::vector<Cell> CellsOf(const PictureCanvas& c, const LayoutTable& table, const Digits& d) {
  return Cells(c.width(), c.height(), PagesOf(table, d), d["N-up order"], d["N-up page orientation"] != 0);
}

// A page: tinted, edged, with its number (0: none) and text lines, upside down when turned.
void PageCell(PictureCanvas& c, const Cell& cell, int number, bool turned) {
  c.Fill(cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2, kPageTint);
  c.Frame(cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2, kGrey);
  const std::string n = number != 0 ? std::to_string(number) : "";
  const int scale = cell.h >= 40 ? 2 : 1;
  const int numberWidth = PictureCanvas::DigitsWidth(n, scale);
  if (number != 0 && cell.w >= numberWidth + 4 && cell.h >= 5 * scale + 6) {
    const int nx = cell.x + (cell.w - numberWidth) / 2;
    const int ny = turned ? cell.y + cell.h - 3 - 5 * scale : cell.y + 3;
    c.Digits(nx, ny, n, kNavy, scale, turned);
  }
  if (cell.w < 8 || cell.h < 12) return;
  const int top = cell.y + 5 + 5 * scale, bottom = cell.y + cell.h - 3;
  for (int y = top; y < bottom; y += 3) {
    const bool short_ = (y - top) % 9 == 6;
    const int length = short_ ? (cell.w - 6) / 2 : cell.w - 6;
    const int lineY = turned ? cell.y + cell.h - 1 - (y - cell.y) : y;
    c.Fill(turned ? cell.x + cell.w - 3 - length : cell.x + 3, lineY, length, 1, kDarkGrey);
  }
}

// The paper: white with a dark edge and a shadow.
void Paper(PictureCanvas& c, const LayoutTable&, const Digits&) {
  c.Fill(0, 0, c.width(), c.height(), kPaper);
  c.Frame(0, 0, c.width(), c.height(), kInk);
}

// The page images of the front: the pages of the N-up, numbered in their order (a table of many
// pages without an order digit leaves the numbering to the order line drawn over it).
void Pages(PictureCanvas& c, const LayoutTable& table, const Digits& d) {
  const bool turned = d["rotation"] != 0;
  const bool numbered = d.Has("N-up order") || PagesOf(table, d) == 1;
  const std::vector<Cell> cells = CellsOf(c, table, d);
  for (size_t i = 0; i < cells.size(); ++i) PageCell(c, cells[i], numbered ? static_cast<int>(i) + 1 : 0, turned);
}

// The order of many small pages: a line through their centres, from the first page on.
void PageOrder(PictureCanvas& c, const LayoutTable& table, const Digits& d) {
  const std::vector<Cell> cells = CellsOf(c, table, d);
  for (size_t i = 1; i < cells.size(); ++i) {
    const Cell& a = cells[i - 1];
    const Cell& b = cells[i];
    c.Line(a.x + a.w / 2, a.y + a.h / 2, b.x + b.w / 2, b.y + b.h / 2, kBlue);
  }
  c.Disc(cells.front().x + cells.front().w / 2, cells.front().y + cells.front().h / 2, 2, kBlue);
}

// Colour in the pages: a small colourful picture in each page, away from its number.
void Colour(PictureCanvas& c, const LayoutTable& table, const Digits& d) {
  const bool turned = d["rotation"] != 0;
  for (const Cell& cell : CellsOf(c, table, d)) {
    if (cell.w < 5 || cell.h < 5) {
      c.Fill(cell.x + 1, cell.y + 1, std::max(cell.w - 2, 1), std::max(cell.h - 2, 1), kRed);
      continue;
    }
    const int w = std::max((cell.w - 4) / 2, 2), h = std::max((cell.h - 4) / 3, 2);
    const int x = cell.x + cell.w - 2 - w, y = turned ? cell.y + 2 : cell.y + cell.h - 2 - h;
    c.Fill(x, y, w, h / 2 + 1, kRed);
    c.Fill(x, y + h / 2, w / 2 + 1, h - h / 2, kBlue);
    c.Fill(x + w / 2, y + h / 2, w - w / 2, h - h / 2, kGreen);
  }
}

// The back side of the sheet: the back paper lies behind the front, shown by the strip of it that
// reaches out at the top and the right (the rest is transparent); the page printed on it shows through
// the front as a dotted outline, offset the same way.
void BackPaper(PictureCanvas& c, const LayoutTable&, const Digits&) {
  const int strip = 8;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (y >= strip && x < c.width() - strip) continue;
      const bool edge = x == 0 || y == 0 || x == c.width() - 1 || y == c.height() - 1;
      c.Set(x, y, edge ? kGrey : (y % 3 == 1 && x > 2 && x < c.width() - 3 ? 0xE0E0E0 : kPaper));
    }
  }
}

// The binding edge of the back side is marked on its outline: the long edges of a portrait sheet are
// its left and right, of a landscape sheet its top and bottom; a staple or punch position on the far
// edge (digit 1) binds there.
void BackPage(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int w = c.width(), h = c.height();
  for (int x = 0; x < w; x += 2) {
    c.Set(x, 0, kDarkGrey);
    c.Set(x, h - 1, kDarkGrey);
  }
  for (int y = 0; y < h; y += 2) {
    c.Set(0, y, kDarkGrey);
    c.Set(w - 1, y, kDarkGrey);
  }
  const bool landscapeSheet = w > h;
  const bool sideEdge = (d["duplex edge"] == 0) != landscapeSheet;  // left or right, else top or bottom
  const bool far = d["staple or punch position"] != 0;
  if (sideEdge) {
    c.Fill(far ? w - 2 : 0, 4, 2, h - 8, kNavy);
  } else {
    c.Fill(4, far ? h - 2 : 0, w - 8, 2, kNavy);
  }
}

// Colour on the back: a dotted colour patch in the back page's corner.
void BackColour(PictureCanvas& c, const LayoutTable&, const Digits&) {
  for (int y = 3; y < 9; ++y)
    for (int x = c.width() - 10; x < c.width() - 3; ++x)
      if ((x + y) % 2 == 0) c.Set(x, y, y < 6 ? kRed : kBlue);
}

// A staple mark, placed by its row at the sheet's edge or corner. The staple position digit follows the
// model's staple choices going round the sheet as it shows: 0 two at the left, 1 one at the top left,
// 2 two at the top, 3 one at the top right, 4 two at the right, 5 one at the bottom right, 6 two at the
// bottom, 7 one at the bottom left, 8 two on the middle fold. A corner staple lies across its corner;
// a pair's picture is as long as the two staples are apart.
void Staples(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int w = c.width(), h = c.height();
  if (w > 8 || h > 8) {
    const bool vertical = h > w;
    for (int at : {0, (vertical ? h : w) - 7}) {
      c.Fill(vertical ? 3 : at, vertical ? at : 3, vertical ? 2 : 7, vertical ? 7 : 2, kBlack);
      c.Fill(vertical ? 5 : at, vertical ? at : 5, vertical ? 1 : 7, vertical ? 7 : 1, kDarkGrey);
    }
    return;
  }
  const uint32_t position = d["staple position"];
  const bool rising = position == 1 || position == 5;  // top left and bottom right
  for (int t = 0; t < 6; ++t) c.Fill(1 + t, rising ? 6 - t : 1 + t, 2, 2, kBlack);
}

// The staples of a booklet: two on its fold.
void BookletStaples(PictureCanvas& c, const LayoutTable&, const Digits&) {
  const int x = c.width() / 2 - 1;
  c.Fill(x, c.height() / 4 - 3, 2, 7, kBlack);
  c.Fill(x, c.height() * 3 / 4 - 4, 2, 7, kBlack);
}

// Punched holes: position 0 left, 1 top, 2 right, 3 bottom; the holes digit counts as the punch
// holes setting does: 0 two holes, 1 four, 2 three. The picture is square and serves portrait and
// landscape sheets, so the holes sit a little inside the edge.
void Holes(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  constexpr int kHoles[] = {2, 4, 3};
  const uint32_t position = d["punch position"];
  const int holes = kHoles[d["punch holes"] % 3];
  const int w = c.width(), h = c.height();
  for (int i = 0; i < holes; ++i) {
    const int along = (position % 2 == 0 ? h - 24 : w - 24) * (2 * i + 1) / (2 * holes) + 12;
    const int x = position == 0 ? 12 : position == 2 ? w - 13 : along;
    const int y = position == 1 ? 15 : position == 3 ? h - 16 : along;
    c.Disc(x, y, 2, kInk);
  }
}

// A booklet: the open spread, the fold in the middle, pages numbered in reading order.
void Booklet(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int w = c.width(), h = c.height();
  const bool right = d["booklet direction"] != 0;
  PageCell(c, {0, 0, w / 2, h}, right ? 2 : 1, false);
  PageCell(c, {w / 2, 0, w - w / 2, h}, right ? 1 : 2, false);
  c.Fill(w / 2, 0, 1, h, kInk);
}

// Reverse pages of a booklet: the spread's pages printed upside down.
void BookletTurned(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int w = c.width(), h = c.height();
  const bool right = d["booklet direction"] != 0;
  PageCell(c, {0, 0, w / 2, h}, right ? 2 : 1, true);
  PageCell(c, {w / 2, 0, w - w / 2, h}, right ? 1 : 2, true);
  c.Fill(w / 2, 0, 1, h, kInk);
}

// A poster: the page's picture split over n by n sheets (2, 3 or 4), in colour or grey; upside down
// when the rotation turns the document's pages.
void Poster(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int w = c.width(), h = c.height();
  const bool colour = d["colour"] != 0;
  const int n = static_cast<int>(d["poster division"]) + 2;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) c.Set(x, y, colour ? Mix(0x4080E0, 0xD0E8FF, y * 256 / h) : Mix(0x707070, 0xE8E8E8, y * 256 / h));
  c.Disc(w / 2, h * 3 / 5, std::min(w, h) / 4, colour ? kOrange : kGrey);
  c.Frame(0, 0, w, h, kInk);
  for (int i = 1; i < n; ++i) {
    c.Fill(i * w / n, 1, 1, h - 2, kPaper);
    c.Fill(1, i * h / n, w - 2, 1, kPaper);
  }
  if (d["rotation"] != 0) c.Turn();
}

// The cut lines of a poster: dashed red lines where the sheets meet.
void CutLines(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const int n = static_cast<int>(d["poster division"]) + 2;
  for (int i = 1; i < n; ++i) {
    c.DashedLine(i * c.width() / n, 0, i * c.width() / n, c.height() - 1, kRed);
    c.DashedLine(0, i * c.height() / n, c.width() - 1, i * c.height() / n, kRed);
  }
}

// The icon strip: a framed tile with one small drawing each.
void Tile(PictureCanvas& c) {
  c.Fill(0, 0, c.width(), c.height(), 0xF0F0F0);
  c.Frame(0, 0, c.width(), c.height(), kGrey);
}

// Whether a rotation setting (0-3) turns pages of the orientation half round: 1 turns landscape
// pages, 2 portrait pages, 3 all, as the print turns them.
bool TurnsHalfRound(uint32_t rotation, bool landscape) {
  return rotation == 3 || (rotation == 1 && landscape) || (rotation == 2 && !landscape);
}

// Direction: a portrait or landscape sheet with an arrow of the reading direction, upside down when
// the rotation turns the document's pages.
void Direction(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  const bool landscape = d["orientation"] == 1;
  const int w = landscape ? 22 : 16, h = landscape ? 16 : 22;
  const int x = (c.width() - w) / 2, y = (c.height() - h) / 2;
  c.Fill(x, y, w, h, kPaper);
  c.Frame(x, y, w, h, kInk);
  const int tipY = y + 3, cx = x + 5;
  c.Triangle(cx, tipY, cx - 3, tipY + 4, cx + 3, tipY + 4, kBlue);
  c.Fill(cx - 1, tipY + 4, 3, h - 10, kBlue);
  if (TurnsHalfRound(d["rotation"], landscape)) c.Turn();
}

// Collation: stacks of numbered sets (1 2 3, 1 2 3) or pages gathered (1 1, 2 2).
void Collation(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  const bool collated = d["collated"] != 0;
  const char* numbers[2][2] = {{"1", "1"}, {"2", "2"}};
  const char* sets[2][2] = {{"1", "2"}, {"1", "2"}};
  for (int stack = 0; stack < 2; ++stack) {
    for (int sheet = 1; sheet >= 0; --sheet) {
      const int x = 3 + stack * 13 + sheet * 3, y = 4 + sheet * 4;
      c.Fill(x, y, 9, 13, kPaper);
      c.Frame(x, y, 9, 13, kInk);
      c.Digits(x + 3, y + 4, collated ? sets[stack][sheet] : numbers[stack][sheet], kNavy);
    }
  }
}

// Added paper: the sheets of the stack, the front cover (and the banner sheet at the back) coloured
// when added.
void AddedPaper(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  const Rgb added[] = {kPaper, 0x80C0F0, 0xF0C040};
  for (int sheet = 3; sheet >= 0; --sheet) {
    Rgb fill = kPaper;
    if (sheet == 0) fill = added[d["added paper"] % 3];
    if (sheet == 3 && d.Has("banner sheet")) fill = added[d["banner sheet"] % 3];
    const int x = 4 + sheet * 3, y = 4 + sheet * 2;
    c.Fill(x, y, 14, 18, fill);
    c.Frame(x, y, 14, 18, kInk);
  }
}

// Merged images: a header line, a stamp and a form overlay on a page, each only when set.
void Merged(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  c.Fill(6, 3, 18, 24, kPaper);
  c.Frame(6, 3, 18, 24, kInk);
  if (d["header and footer"] != 0) {
    c.Fill(8, 5, 14, 2, kNavy);
    c.Fill(8, 23, 14, 2, kNavy);
  }
  if (d["stamp"] != 0) c.Ring(15, 15, 5, kRed);
  if (d["form overlay"] != 0) {
    c.Frame(8, 9, 14, 12, kGreen);
    c.Fill(8, 14, 14, 1, kGreen);
  }
}

// Mixed sizes: a small sheet on a large one, in the document's direction.
void MixedSizes(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  const bool landscape = d["orientation"] == 1;
  c.Fill(3, 3, landscape ? 24 : 18, landscape ? 18 : 24, kPaper);
  c.Frame(3, 3, landscape ? 24 : 18, landscape ? 18 : 24, kInk);
  c.Fill(3, 3, landscape ? 16 : 12, landscape ? 12 : 16, 0xD8ECFF);
  c.Frame(3, 3, landscape ? 16 : 12, landscape ? 12 : 16, kInk);
}

// Folding: the sheet seen from its edge, folded in half, in a Z, in three or twice; the side shows
// which way the first fold goes.
void Folding(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  Tile(c);
  std::vector<std::pair<int, int>> points;
  switch (d["folding kind"]) {
    case 0: points = {{5, 8}, {24, 15}, {5, 22}}; break;
    case 1: points = {{5, 5}, {24, 11}, {5, 17}, {24, 24}}; break;
    case 2: points = {{24, 7}, {5, 7}, {5, 22}, {21, 22}}; break;
    default: points = {{5, 5}, {24, 10}, {5, 15}, {24, 20}, {8, 25}}; break;
  }
  if (d["folding side"] != 0)
    for (auto& p : points) p.first = c.width() - 1 - p.first;
  for (size_t i = 1; i < points.size(); ++i) {
    c.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, kNavy);
    c.Line(points[i - 1].first + 1, points[i - 1].second, points[i].first + 1, points[i].second, kNavy);
  }
}

// Mixed sizes: the sheets of the stack as they lie. Without mixing there is the one sheet; with it
// the larger sheet lies below and the smaller one covers its upper half (the stack standing) or its
// left half (the stack lying). Whether the sheet below stands follows from the size index's flags: on
// large paper flag 6 (set when it lies), on small paper flag 5 (set when it lies, so that mixed the
// larger sheet stands). The papers' places follow flag 4 in the description.
bool StackStands(const Digits& d) {
  if (d["large"] != 0) return d["flag 6"] == 0;
  return (d["flag 5"] != 0) == (d["mixed"] != 0);
}

// The sheet below: white when it is the document's paper, tinted when it is the other size of a mix.
void LowerPaper(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const bool other = d["mixed"] != 0 && d["large"] == 0;
  c.Fill(0, 0, c.width(), c.height(), other ? 0xE4ECF4 : kPaper);
  c.Frame(0, 0, c.width(), c.height(), kInk);
}

// The sheet above: with mixing the smaller sheet on its half of the stack; without, only the sheet's
// edge, which leaves the page on it to be seen.
void UpperPaper(PictureCanvas& c, const LayoutTable& table, const Digits& d) {
  if (d["mixed"] != 0) Paper(c, table, d);
  else c.Frame(0, 0, c.width(), c.height(), kInk);
}

// The document's orientation: on large paper flag 6, on small paper flag 5 is set for landscape.
bool Landscape(const Digits& d) { return (d["large"] != 0 ? d["flag 6"] : d["flag 5"]) != 0; }

// The page on a sheet of the stack, standing or lying as that sheet does, upside down where the
// rotation turns the document's pages (all sheets of the stack alike, as they print).
Cell SheetPage(PictureCanvas& c, bool standing, const Digits& d) {
  const int w = standing ? (c.width() - 4) * 3 / 4 : c.width() - 4;
  const int h = standing ? c.height() - 4 : (c.height() - 4) * 3 / 4;
  const Cell cell{(c.width() - w) / 2, (c.height() - h) / 2, w, h};
  PageCell(c, cell, 1, TurnsHalfRound(d["rotation"], Landscape(d)));
  return cell;
}

// The page of the sheet below (the document's, or the only sheet's).
void SizeMark(PictureCanvas& c, const LayoutTable&, const Digits& d) { SheetPage(c, StackStands(d), d); }

// The page of the smaller sheet above, which lies when the stack stands, with a bar at the edge it
// is fed by (the small paper feed: flag 5 of large paper, flag 6 of small paper, set when the sheet
// is not fed short edge first, so that its long edge leads).
void UpperSizeMark(PictureCanvas& c, const LayoutTable&, const Digits& d) {
  const bool standing = !StackStands(d);
  const Cell page = SheetPage(c, standing, d);
  const bool longEdge = (d["large"] != 0 ? d["flag 5"] : d["flag 6"]) != 0;
  if (longEdge == standing) {
    c.Fill(page.x + 1, page.y + 1, 2, page.h - 2, kNavy);  // the left edge
  } else {
    c.Fill(page.x + 1, page.y + 1, page.w - 2, 2, kNavy);  // the top edge
  }
}

// The part of a large sheet that a smaller one covers: a grey area.
void Covered(PictureCanvas& c, const LayoutTable&, const Digits&) {
  c.Fill(1, 1, c.width() - 2, c.height() - 2, 0xDCDCDC);
}

// The edge of the smaller sheet on a lying stack of the document's large paper, drawn white over it.
void SheetEdge(PictureCanvas& c, const LayoutTable&, const Digits&) {
  c.Frame(0, 0, c.width(), c.height(), kPaper);
  c.Frame(1, 1, c.width() - 2, c.height() - 2, kPaper);
}

const std::map<std::string, std::function<void(PictureCanvas&, const LayoutTable&, const Digits&)>>& Sketches() {
  static const std::map<std::string, std::function<void(PictureCanvas&, const LayoutTable&, const Digits&)>> sketches = {
      {"paper", Paper},          {"page", Pages},           {"page-order", PageOrder},           {"colour", Colour},         {"back", BackPage},
      {"background", BackPaper}, {"back-colour", BackColour}, {"staple", Staples},       {"booklet-staple", BookletStaples},
      {"punch", Holes},     {"booklet", Booklet},       {"booklet-turned", BookletTurned},
      {"poster", Poster},        {"cutline", CutLines},     {"direction", Direction},   {"collation", Collation},
      {"added-paper", AddedPaper}, {"merged", Merged},      {"mixed-sizes", MixedSizes}, {"folding", Folding},
      {"size", SizeMark},        {"upper-size", UpperSizeMark}, {"covered", Covered}, {"lower-paper", LowerPaper},
      {"upper-paper", UpperPaper}, {"sheet-edge", SheetEdge}};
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

PictureCanvas DrawLayoutSketch(const LayoutTable& table, size_t row) {
  const Place& place = table.rows[row].place;
  PictureCanvas canvas(place.width, place.height, kMagenta);
  const std::vector<uint32_t> values = IndexDigits(table, row);
  Sketches().at(table.sketch)(canvas, table, Digits(table, values));
  return canvas;
}

}  // namespace resgen

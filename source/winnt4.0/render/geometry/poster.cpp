/*
 * Spreads one page over a grid of sheets and draws the trim marks on a sheet.
 * pstrJob_getLayoutParam enlarges the output paper to the whole grid, takes one page matrix for it
 * and records the tile size, while _pstrJob_getDirection fixes the order in which tiles are
 * visited. pstrJob_getPageXform then shifts that matrix for the n-th tile and only reads the
 * parameters, so tiles may be asked for in any order. pstrJob_drawPosterTonbo works apart from
 * these, writing to the PDEV's stream from its layout info.
 */
#include "winnt4.0/render/geometry/poster.h"

#include <algorithm>

#include "platform/engine/engine_draw.h"

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/drawing/devmode_value.h"
#include "winnt4.0/render/layout/page_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

constexpr int kPdlResolution = 72;
constexpr int kPosterDefaultResolution = 600;
constexpr int kMarkLength = 100;  // 10 mm in tenths of a millimetre
constexpr double kPenPoints = 0.25;
constexpr BYTE kPosterMixCopyPen = 13;

int Sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Where the traversal stands after n steps from the first tile.
void Walk(const PosterParam& p, LONG n, LONG* column, LONG* row) {
  // Retraces the order step by step, as a check on the direct formula in pstrJob_getPageXform.
  // With 3 columns and 2 rows, row by row from row 1, step 3 passes the last column and lands on
  // column 0, row 0. Rows may run either way; the column test fits a positive step, the one
  // _pstrJob_getDirection sets.
  LONG c = p.firstColumn, r = p.startRow;
  for (LONG i = 0; i < n; ++i) {
    if (p.rowFirst) {
      c += p.columnStep;
      if (c > p.lastColumn) {
        c = p.firstColumn;
        r += p.rowStep;
      }
    } else {
      r += p.rowStep;
      if ((p.rowStep > 0 && r > p.endRow) || (p.rowStep < 0 && r < p.endRow)) {
        r = p.startRow;
        c += p.columnStep;
      }
    }
  }
  *column = c;
  *row = r;
}

BOOL Line(KvtStream* s, LONG x0, LONG y0, LONG x1, LONG y1) {
  const POINTL end{x1, y1};
  return kvt_moveto(s, x0, y0) && kvt_lineto(s, &end, 1) && kvt_drawpath(s, 1);
}

}  // namespace

INT pstrJob_getLayoutParam(const stream::LayoutInfo* layout, PosterParam* out) {
  if (layout == nullptr || out == nullptr) return -1;
  const WORD columns = layout->posterColumns, rows = layout->posterRows;
  if (columns == 0 || rows == 0) return -1;
  // Works on a copy because the paper is enlarged below; the caller's layout keeps the single
  // sheet, from which the tile size is taken.
  stream::LayoutInfo whole = *layout;
  KvtPaperRecord& paper = whole.outputPaper;
  // The sums are made in 32 bits and checked before they are narrowed to WORD: a length of 4000
  // over 17 rows is 68000 and is refused. The offsets are added once per side of the whole grid,
  // not per tile: 2000 wide, 3 columns and an offset of 50 give 6100.
  const uint32_t width = uint32_t{paper.imageableWidth} * columns, length = uint32_t{paper.imageableLength} * rows;
  const uint32_t paperWidth = width + 2u * paper.xOffset, paperLength = length + 2u * paper.yOffset;
  if (paperWidth > 0xFFFF || paperLength > 0xFFFF) return -1;
  paper.imageableWidth = static_cast<WORD>(width);
  paper.imageableLength = static_cast<WORD>(length);
  paper.width = static_cast<WORD>(paperWidth);
  paper.length = static_cast<WORD>(paperLength);
  layout::Matrix m{};
  if (layout::SetPageMatrixByLayoutInfo(&m, &whole, 0, 0) != 0) return -1;
  PosterParam p{};
  const float values[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  std::copy(values, values + 6, p.matrix);
  // Tiles are measured at 72 units to the inch because pstrJob_getPageXform subtracts them
  // directly from the matrix's offsets.
  p.tileWidth = layout::DmmToDevice(layout->outputPaper.imageableWidth, kPdlResolution);
  p.tileHeight = layout::DmmToDevice(layout->outputPaper.imageableLength, kPdlResolution);
  p.columns = columns;
  p.rows = rows;
  if (_pstrJob_getDirection(&p) != 0) return -1;
  *out = p;
  return 0;
}

INT _pstrJob_getDirection(PosterParam* p) {
  const int s11 = Sign(p->matrix[0]), s12 = Sign(p->matrix[1]), s21 = Sign(p->matrix[2]), s22 = Sign(p->matrix[3]);
  // Each row of the matrix must have exactly one non-zero term, and the test is against exact
  // zero.
  if ((s11 != 0) == (s12 != 0) || (s21 != 0) == (s22 != 0)) return -1;  // not a multiple of 90 degrees
  if (p->columns == 0 || p->rows == 0) return -1;
  const SHORT lastColumn = static_cast<SHORT>(p->columns - 1), lastRow = static_cast<SHORT>(p->rows - 1);
  p->rowFirst = 1;
  p->firstColumn = 0;
  p->lastColumn = lastColumn;
  p->columnStep = 1;
  // By default tiles go row by row from the last row down to row 0, columns rising within a row.
  p->startRow = lastRow;
  p->endRow = 0;
  p->rowStep = -1;
  // Off-diagonal terms of the same sign, as in (0, 1, 1, 0), are a quarter turn with a reflection;
  // tiles then go column by column, rows rising from 0. Opposite signs, as in (0, 1, -1, 0), keep
  // the default order.
  if (s12 != 0 && s12 == s21 && !(s11 > 0 && s22 < 0)) {
    p->rowFirst = 0;
    p->startRow = 0;
    p->endRow = lastRow;
    p->rowStep = 1;
  }
  return 0;
}

INT pstrJob_getPageXform(float out[6], const PosterParam* p, LONG n) {
  if (out == nullptr || p == nullptr || p->columns == 0 || p->rows == 0) return -1;
  if (n < 0 || n >= LONG{p->columns} * p->rows) return -1;
  LONG column, row;
  // With 3 columns and 2 rows, row by row from row 1, tile 4 gives column 4 % 3 = 1 and row 1 - 4
  // / 3 = 0.
  if (p->rowFirst) {
    column = n % p->columns;
    row = p->startRow + (n / p->columns) * p->rowStep;
  } else {
    column = n / p->rows;
    row = p->startRow + (n % p->rows) * p->rowStep;
  }
  LONG walkedColumn, walkedRow;
  Walk(*p, n, &walkedColumn, &walkedRow);
  // Refuses parameters whose fields do not agree, such as a first column other than 0, before out
  // is written.
  if (column != walkedColumn || row != walkedRow || column < 0 || row < 0) return -1;
  std::copy(p->matrix, p->matrix + 6, out);
  // Moves the whole page back by the tiles before this one, so tile column 1 of width 500 lowers
  // the x offset by 500.
  out[4] -= static_cast<float>(column) * p->tileWidth;
  out[5] -= static_cast<float>(row) * p->tileHeight;
  return 0;
}

INT pstrJob_drawPosterTonbo(Pdev* pdev) {
  KvtStream* s = &pdev->stream;
  const stream::LayoutInfo& layout = pdev->layoutInfo;
  init_cgs(s);
  BOOL ok = pdl_initclip(s);
  const int rx = layout.resolutionX != 0 ? layout.resolutionX : kPosterDefaultResolution;
  const int ry = layout.resolutionY != 0 ? layout.resolutionY : kPosterDefaultResolution;
  LONG a = static_cast<LONG>(layout::DmmToDevice(layout.outputPaper.imageableWidth, rx));
  LONG b = static_cast<LONG>(layout::DmmToDevice(layout.outputPaper.imageableLength, ry));
  // Swapped after conversion, as each length needs its own axis's resolution; from here a is the
  // extent in x and b in y.
  if (layout.orientation == 1) std::swap(a, b);
  // At 600 dots per inch a quarter point is 2.08 pixels, giving a pen of 2 and an inset hx of
  // (2.08 + 1.999) / 2, cut to 2. The inset is at least half the pen, so the edge marks stay
  // within a by b.
  const LONG wx = static_cast<LONG>(kPenPoints * rx / kPdlResolution);
  const LONG wy = static_cast<LONG>(kPenPoints * ry / kPdlResolution);
  const LONG hx = static_cast<LONG>((kPenPoints * rx / kPdlResolution + 1.999) / 2);
  const LONG hy = static_cast<LONG>((kPenPoints * ry / kPdlResolution + 1.999) / 2);
  const LONG lx = static_cast<LONG>(layout::DmmToDevice(kMarkLength, rx));
  const LONG ly = static_cast<LONG>(layout::DmmToDevice(kMarkLength, ry));
  // The pen: thin, mitred, flat-ended, dashed 40/10 at 600 dots per inch, black.
  // A resolution of 0 would make a dash list of zeros, which draws nothing: it defaults as above.
  const DWORD item = DevmodeNumber(pdev, kItemXResolution);
  const LONG r = item != 0 ? static_cast<LONG>(item) : kPosterDefaultResolution;
  // Multiplied before dividing, so the integer division does not lose the ratio: 1200 gives 80 and
  // 20.
  const LONG dashes[2] = {r * 40 / 600, r * 10 / 600};
  ok = ok && kvt_setlinewidth(s, (wx + wy + 1) / 2) && kvt_setlinejoin(s, JOIN_MITER) &&
       kvt_setlinecap(s, ENDCAP_BUTT) && kvt_setlinestyle(s, kLineAlternate, 0, dashes, 2) &&
       kvt_setdrawmode(s, 1) && kvt_setropmode(s, 1, kPosterMixCopyPen) && kvt_setsolidcolor(s, 1, kTargetPen, 0);
  // The first eight lines form the four corners, two strokes running inwards from each; the last
  // four are centred on the edges.
  const LONG lines[12][4] = {
      {hx, b - hy, hx + lx, b - hy},         {hx, b - hy, hx, b - hy - ly},
      {hx, hy, hx + lx, hy},                 {hx, hy, hx, hy + ly},
      {a - hx, b - hy, a - hx - lx, b - hy}, {a - hx, b - hy, a - hx, b - hy - ly},
      {a - hx, hy, a - hx - lx, hy},         {a - hx, hy, a - hx, hy + ly},
      {a / 2 - lx / 2, b - hy, a / 2 + lx / 2, b - hy}, {a / 2 - lx / 2, hy, a / 2 + lx / 2, hy},
      {hx, b / 2 + ly / 2, hx, b / 2 - ly / 2},         {a - hx, b / 2 + ly / 2, a - hx, b / 2 - ly / 2},
  };
  INT result = ok ? 0 : -1;
  // -1 has all bits set, so one failure sticks in the result while the remaining lines are still
  // tried.
  for (const auto& l : lines) result |= Line(s, l[0], l[1], l[2], l[3]) ? 0 : -1;
  FLOATOBJ identity[6] = {1, 0, 0, 1, 0, 0};
  // There is no early return above, so the identity matrix and the closing init_cgs are issued
  // even after a mark has failed.
  if (!pdl_setcoordinate(s, identity)) result = -1;
  init_cgs(s);
  return result;
}

}  // namespace kvt::render

#include "winnt4.0/render/layout/page_matrix.h"

#include <algorithm>

namespace kvt::render::layout {

using stream::LayoutInfo;

namespace {

// Bound the axis values the layout reads so a damaged record cannot divide by zero.
int Clamp1(int v) { return v < 1 ? 1 : v; }

Matrix Translation(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }

// Step 4: the binding margin pushes (or, when shrinking, trims) the output imageable area.
void ApplyBindingMargin(const PageInfo& info, int face, PixelRect* r) {
  int side;
  int flip;
  switch (info.bindingSide) {
    case 1: side = 0; flip = 2; break;
    case 2: side = 3; flip = 2; break;
    case 3: side = 1; flip = 1; break;
    case 4: side = 2; flip = 1; break;
    default: return;
  }
  float margin = info.bindingMarginFront;
  if (face % 2 == 0 && info.binding != 0) {
    margin = info.bindingMarginBack;
    if (static_cast<int>(info.binding) == flip) side = 3 - side;
  }
  const bool shift = info.shrink == 0;
  float d;
  switch (side) {
    case 0:
      d = margin - r->left;
      if (d > 0) { r->left += d; if (shift) r->right += d; }
      break;
    case 2:
      d = margin - r->top;
      if (d > 0) { r->top += d; if (shift) r->bottom += d; }
      break;
    case 1:
      d = margin - (info.outputHeight - r->bottom);
      if (d > 0) { r->bottom -= d; if (shift) r->top -= d; }
      break;
    default:
      d = margin - (info.outputWidth - r->right);
      if (d > 0) { r->right -= d; if (shift) r->left -= d; }
      break;
  }
}

// Step 5: the print-position adjustment, whose axes follow the N-up orientation.
void ApplyPositionAdjust(const PageInfo& info, PixelRect* r) {
  bool p = info.nupOrientation == 0;
  if (info.nup == 2 || info.nup == 8 || info.nup == 32) p = !p;
  const float ax = info.positionAdjustX;
  const float ay = info.positionAdjustY;
  if (p) {
    r->left += ax; r->right += ax; r->top += ay; r->bottom += ay;
  } else {
    r->left -= ay; r->right -= ay; r->top += ax; r->bottom += ax;
  }
}

// Step 8: the turn that brings the input imageable area to the origin.
Matrix NupTurn(const PageInfo& info) {
  const PixelRect& a = info.inputImageable;
  if (info.nupOrientation == 0 && info.inputOrientation == 1) return {0, 1, -1, 0, a.bottom, -a.right};
  if (info.nupOrientation == 1 && info.inputOrientation == 0) return {0, -1, 1, 0, -a.top, a.left};
  return {1, 0, 0, 1, -a.left, -a.bottom};
}

float NupRatio(const PageInfo& info, float cellWidth, float cellHeight) {
  if (info.zoom != 0) return 1.0f;
  const PixelRect& a = info.inputImageable;
  const float w = a.right - a.left;
  const float h = a.bottom - a.top;
  const float a1 = info.inputOrientation == 0 ? h : w;
  const float a2 = info.inputOrientation == 0 ? w : h;
  const bool same = info.nupOrientation == info.nupTurned;
  const float c1 = same ? cellHeight : cellWidth;
  const float c2 = same ? cellWidth : cellHeight;
  if (a1 <= 0 || a2 <= 0) return 1.0f;
  return std::min(c1 / a1, c2 / a2);
}

}  // namespace

Matrix BaseMatrix() { return {1, 0, 0, 1, 0, 0}; }

Matrix Product(const Matrix& a, const Matrix& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21,        a.m11 * b.m12 + a.m12 * b.m22,
          a.m21 * b.m11 + a.m22 * b.m21,        a.m21 * b.m12 + a.m22 * b.m22,
          a.dx * b.m11 + a.dy * b.m21 + b.dx,   a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

void Apply(const Matrix& m, float x, float y, float* outX, float* outY) {
  *outX = x * m.m11 + y * m.m21 + m.dx;
  *outY = x * m.m12 + y * m.m22 + m.dy;
}

float DmmToDevice(int value, int resolution) {
  if (resolution == 0) return 0.0f;
  return static_cast<float>(value) * static_cast<float>(resolution) / 254.0f;
}

PageInfo MakePageInfo(const LayoutInfo& l) {
  const int rx = l.resolutionX;
  const int ry = l.resolutionY;
  auto x = [rx](int v) { return DmmToDevice(v, rx); };
  auto y = [ry](int v) { return DmmToDevice(v, ry); };
  const bool o = l.orientation == 1;
  const auto& in = l.inputPaper;
  const auto& out = l.outputPaper;
  PageInfo p{};
  p.orientation = l.orientation;
  p.inputWidth = x(o ? in.length : in.width);
  p.inputHeight = y(o ? in.width : in.length);
  const int leftOffset = o ? in.yOffset : in.xOffset;
  const int topOffset = o ? in.xOffset : in.yOffset;
  p.inputImageable = {x(leftOffset), y(topOffset), x(leftOffset + (o ? in.imageableLength : in.imageableWidth)),
                      y(topOffset + (o ? in.imageableWidth : in.imageableLength))};
  p.outputWidth = x(out.width);
  p.outputHeight = y(out.length);
  const int outLeft = out.xOffset - out.reserved14;
  const int outTop = out.yOffset - out.reserved16;
  p.outputImageable = {x(outLeft), y(outTop), x(outLeft + out.imageableWidth), y(outTop + out.imageableLength)};
  // Application margins: left and top of the drawn page, taken from the turned edges for landscape.
  p.appMarginLeft = o ? x(in.bottomMargin) : x(in.leftMargin);
  p.appMarginTop = o ? y(in.leftMargin) : y(in.topMargin);
  p.bindingMarginFront = x(l.bindingMarginFront);
  p.bindingMarginBack = x(l.bindingMarginBack);
  p.positionAdjust = l.positionAdjust;
  p.positionAdjustX = l.positionAdjust ? x(l.positionAdjustX) : 0.0f;
  p.positionAdjustY = l.positionAdjust ? x(l.positionAdjustY) : 0.0f;
  p.inputOrientation = l.orientation;
  p.nupOrientation = l.nupOrientation;
  p.zoom = l.zoom;
  p.zoomPercent = l.zoomPercent;
  p.rotate180Rule = l.rotate180Rule;
  p.binding = l.duplexBinding;
  p.bindingSide = l.bindingSide;
  p.nupOrder = l.nupOrder;
  p.nup = l.nup;
  p.nupTurnsPage = l.nupTurnsPage;
  p.columns = l.nupColumns;
  p.rows = l.nupRows;
  p.nupTurned = l.nupOutputDirection;
  p.shrink = l.shrink;
  p.printOrigin = l.printOrigin;
  return p;
}

int IsRotate180Original(DWORD rule, DWORD orientation) {
  return (rule == 1 && orientation == 1) || (rule == 2 && orientation == 0) || rule == 3;
}

int NupFillType(int n, int order, bool turned, int previous) {
  if (n == 1) return 4;
  if (n == 2) {
    const bool first = order == 1 || order == 3 || order == 4;
    if (!turned) return first ? 5 : 1;
    return first ? 1 : 5;
  }
  static constexpr int kNotTurned[] = {4, 5, 6, 7};  // orders 3, 4, 5, 6
  static constexpr int kTurned[] = {1, 0, 5, 4};
  if (order < 3 || order > 6) return previous;
  return turned ? kTurned[order - 3] : kNotTurned[order - 3];
}

void NupCellPosition(int fill, int i, int columns, int rows, int* column, int* row) {
  const int c = Clamp1(columns);
  const int r = Clamp1(rows);
  const int k = i % (c * r);
  switch (fill) {
    case 0: *column = k % c; *row = k / c; break;
    case 1: *column = k / r; *row = k % r; break;
    case 2: *column = c - 1 - k % c; *row = k / c; break;
    case 3: *column = c - 1 - k / r; *row = k % r; break;
    case 4: *column = k % c; *row = r - 1 - k / c; break;
    case 5: *column = k / r; *row = r - 1 - k % r; break;
    case 6: *column = c - 1 - k % c; *row = r - 1 - k / c; break;
    default: *column = c - 1 - k / r; *row = r - 1 - k % r; break;
  }
}

DWORD PrintOriginBack(DWORD t, DWORD binding, int turn) {
  if (t == 4) return t;
  if ((binding == 2 && turn == 0) || (binding == 1 && turn == 3)) {
    static constexpr DWORD kSwap[] = {1, 0, 3, 2};
    return t < 4 ? kSwap[t] : t;
  }
  if ((binding == 1 && turn == 0) || (binding == 2 && turn == 3)) {
    static constexpr DWORD kSwap[] = {3, 2, 1, 0};
    return t < 4 ? kSwap[t] : t;
  }
  return t;
}

void DirectionToMove(DWORD t, int turn, int* sx, int* sy) {
  struct Move { int sx, sy; };
  static constexpr Move kUpright[] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {1, -1}};
  static constexpr Move kTurned[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, 1}};
  *sx = 0;
  *sy = 0;
  if (t > 4 || (turn != 0 && turn != 3)) return;
  const Move& m = turn == 0 ? kUpright[t] : kTurned[t];
  *sx = m.sx;
  *sy = m.sy;
}

int PageLayout(Matrix* out, const PageInfo& record, int index, int face, PixelRect* cellOut) {
  if (out == nullptr || index < 1 || index > kMaxLogicalPages || face < 1 || face > 2) return -1;
  PageInfo info = record;
  const PixelRect& in = info.inputImageable;
  // The application margin moves the drawn page so its imageable origin sits at the margin.
  Matrix m = Translation(info.appMarginLeft - in.left, info.appMarginTop - in.top);
  if (info.bindingSide != 0) ApplyBindingMargin(info, face, &info.outputImageable);
  if (info.positionAdjust == 1) ApplyPositionAdjust(info, &info.outputImageable);
  if (IsRotate180Original(info.rotate180Rule, info.orientation)) {
    m = Product(m, Matrix{-1, 0, 0, -1, in.left + in.right, in.top + in.bottom});
  }
  const float z = info.zoom != 0 ? info.zoomPercent / 100.0f : 1.0f;

  Matrix turn = NupTurn(info);
  turn = {turn.m11 * z, turn.m12 * z, turn.m21 * z, turn.m22 * z, turn.dx * z, turn.dy * z};

  const PixelRect& o = info.outputImageable;
  const int columns = Clamp1(info.columns);
  const int rows = Clamp1(info.rows);
  const float cellWidth = (o.right - o.left) / columns;
  const float cellHeight = (o.bottom - o.top) / rows;
  const bool turned = info.nupTurned == 1;
  const int fill = NupFillType(info.nup, static_cast<int>(info.nupOrder), turned, 4);
  int column = 0;
  int row = 0;
  NupCellPosition(fill, index - 1, columns, rows, &column, &row);
  // The cell table names cells as the sheet is read. Sheets of pages placed upright are read as
  // printed: their rows count upwards and the print origins name the cell's corners with y upwards, as
  // the page description language runs, while device pixels run downwards; their placement is made in
  // the downward frame and mirrored within the output imageable area, the page mirrored likewise
  // before it so that it stays as the turn leaves it. Sheets of turned pages are read turned a quarter,
  // the pages' tops towards the sheet's right edge: their rows run down the device pixels and their
  // columns from that edge.
  if (turned) column = columns - 1 - column;
  const bool upright = !turned;
  const Matrix mirrorPage = upright ? Matrix{1, 0, 0, -1, 0, in.top + in.bottom} : BaseMatrix();
  const Matrix mirrorSheet = upright ? Matrix{1, 0, 0, -1, 0, o.top + o.bottom} : BaseMatrix();
  const PixelRect cell{o.left + column * cellWidth, o.top + row * cellHeight, o.left + (column + 1) * cellWidth,
                       o.top + (row + 1) * cellHeight};
  const float r = NupRatio(info, cellWidth, cellHeight);
  const Matrix place = turned ? Matrix{0, r, -r, 0, cell.left, cell.top} : Matrix{r, 0, 0, r, cell.left, cell.bottom};
  const Matrix turnAndPlace = Product(turn, place);
  m = Product(Product(m, mirrorPage), turnAndPlace);

  // Step 9: the print origin chooses where in its cell the page rests.
  const int turnKind = info.nupTurned ? 3 : 0;
  DWORD origin = info.printOrigin;
  if (face == 2 && info.binding != 0) origin = PrintOriginBack(origin, info.binding, turnKind);
  int sx = 0;
  int sy = 0;
  DirectionToMove(origin, turnKind, &sx, &sy);
  // The extent of the placed page, taken from its corners so every turn is covered.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Apply(turnAndPlace, in.left, in.top, &x0, &y0);
  Apply(turnAndPlace, in.right, in.bottom, &x1, &y1);
  float freeX = cellWidth - (x1 > x0 ? x1 - x0 : x0 - x1);
  float freeY = cellHeight - (y1 > y0 ? y1 - y0 : y0 - y1);
  if (origin == 4) {
    freeX /= 2;
    freeY /= 2;
  }
  m = Product(Product(m, Translation(freeX * sx, freeY * sy)), mirrorSheet);

  if (cellOut != nullptr) {
    // The cell as it lies on the sheet, its y edges measured upwards from the paper's bottom.
    const float top = upright ? o.top + o.bottom - cell.bottom : cell.top;
    const float bottom = upright ? o.top + o.bottom - cell.top : cell.bottom;
    *cellOut = {cell.left, info.outputHeight - top, cell.right, info.outputHeight - bottom};
  }
  *out = m;
  return 0;
}

int SetPageMatrixByLayoutInfo(Matrix* out, const LayoutInfo* layout, int index, int face) {
  if (out == nullptr || layout == nullptr || index < 0 || index >= kMaxLogicalPages || face < 0 || face > 1) {
    return -1;
  }
  const PageInfo info = MakePageInfo(*layout);
  Matrix m{};
  if (PageLayout(&m, info, index + 1, face + 1, nullptr) != 0) return -1;
  return CulcDeviceMatrix(m, layout->resolutionX, layout->resolutionY, info.outputHeight, info.inputImageable.left,
                          info.inputImageable.top, out);
}

int CulcDeviceMatrix(const Matrix& placement, int resolutionX, int resolutionY, float height, float xShift,
                     float yShift, Matrix* out) {
  if (out == nullptr || resolutionX <= 0 || resolutionY <= 0) return -1;
  // Drawing surface -> input paper -> placed on the output paper -> y upwards -> 1/72 inch.
  const Matrix toPaper = Translation(xShift, yShift);
  const Matrix flip{1, 0, 0, -1, 0, height};
  const Matrix scale{72.0f / static_cast<float>(resolutionX), 0, 0, 72.0f / static_cast<float>(resolutionY), 0, 0};
  *out = Product(Product(Product(toPaper, placement), flip), scale);
  return 0;
}

Matrix RotatePaper180(const Matrix& m, int width, int length) {
  return Product(m, Matrix{-1, 0, 0, -1, width * 72.0f / 254.0f, length * 72.0f / 254.0f});
}

}  // namespace kvt::render::layout

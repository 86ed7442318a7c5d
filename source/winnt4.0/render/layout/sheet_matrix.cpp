/*
 * Builds matrices for drawing on the output sheet by rewriting a copy of the layout so that the
 * output paper is also the input page, then letting SetPageMatrixByLayoutInfo place it. The shift
 * is multiplied in front, so it acts in drawing-surface pixels before the placement. The stamp
 * variant also forces a single cell and applies the sheet's half turns itself. Both setters leave
 * the caller's matrix untouched on failure.
 */
#include "winnt4.0/render/layout/sheet_matrix.h"

namespace kvt::render::layout {

namespace {

constexpr DWORD kBookletBindingTwice = 2;

// The output paper as the page, placed exactly on its own imageable area.
stream::LayoutInfo OutputPaperLayout(const stream::LayoutInfo& layout, DWORD orientation) {
  stream::LayoutInfo l = layout;
  stream::KvtPaperRecord& p = l.inputPaper;
  p = layout.outputPaper;
  p.leftMargin = p.rightMargin = p.xOffset;
  p.topMargin = p.bottomMargin = p.yOffset;
  l.orientation = orientation;
  l.rotate180Rule = 0;
  l.zoom = 0;
  l.zoomPercent = 100;
  l.nup = 1;
  l.nupOrder = 0;
  l.bindingSide = 0;
  l.bindingMarginFront = l.bindingMarginBack = 0;
  return l;
}

// The drawing moved right and down by the shift, in drawing-surface pixels, before it is placed.
Matrix SheetMatrixShift(float xShift, float yShift) { return Matrix{1, 0, 0, 1, xShift, yShift}; }

}  // namespace

DWORD GetOutputPaperOrient(const stream::JobInfo* job, const stream::LayoutInfo* layout) {
  if (layout == nullptr) return 1;
  const bool booklet = job != nullptr && job->booklet != 0;
  DWORD b = booklet ? layout->nupOrientation : layout->orientation;
  if (layout->nupTurnsPage != 0) {
    b = layout->nupOrientation != 0 ? 0 : 1;
  } else if (layout->nup != 1) {
    b = layout->nupOrientation;
  }
  // The booklet inversion comes last, on top of the N-up choice: with nupOrientation 1 the result
  // is 0, but with nupTurnsPage set as well it goes to 0 first and back to 1 here.
  if (booklet) b = b != 0 ? 0 : 1;
  return b;
}

int SetPageMatrixOutputPaper(Matrix* out, const stream::LayoutInfo& layout, int index, int face, float xShift,
                             float yShift, DWORD orientation) {
  const stream::LayoutInfo l = OutputPaperLayout(layout, orientation);
  Matrix m{};
  if (out == nullptr || SetPageMatrixByLayoutInfo(&m, &l, index, face) != 0) return -1;
  *out = Product(SheetMatrixShift(xShift, yShift), m);
  return 0;
}

int SetPageMatrixPhysicalStampPaper(Matrix* out, const stream::JobInfo& job, const stream::LayoutInfo& layout,
                                    float xShift, float yShift, DWORD orientation) {
  if (out == nullptr) return -1;
  stream::LayoutInfo l = OutputPaperLayout(layout, orientation);
  l.nupColumns = l.nupRows = 1;
  l.nupTurnsPage = 0;
  l.nupOrientation = orientation;
  l.nupOutputDirection = orientation;
  l.positionAdjust = 0;
  Matrix m{};
  if (SetPageMatrixByLayoutInfo(&m, &l, 0, 0) != 0) return -1;
  m = Product(SheetMatrixShift(xShift, yShift), m);
  const int width = layout.outputPaper.width, length = layout.outputPaper.length;
  const bool booklet = job.booklet != 0;
  // A booklet turns for orientation 0, any other job only with one page per side and a rule that
  // turns this orientation. The rule is read from the caller's layout because the copy has it
  // cleared.
  if (booklet ? orientation == 0 : layout.nup == 1 && IsRotate180Original(layout.rotate180Rule, orientation) != 0) {
    m = RotatePaper180(m, width, length);
  }
  // For a booklet with orientation 0 this second half turn cancels the first; with orientation 1
  // it is the only one.
  if (booklet && layout.bookletBinding == kBookletBindingTwice) m = RotatePaper180(m, width, length);
  *out = m;
  return 0;
}

}  // namespace kvt::render::layout

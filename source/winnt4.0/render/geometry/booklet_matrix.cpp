/*
 * Computes the matrix that places one logical page on its half of a booklet sheet.
 * _set_bookletParams converts the layout's lengths to device pixels for one page;
 * booklet_getLayoutMatrics then lays the sheet sideways, has the general page layout place the
 * page on one half, turns the sheet and converts the result to device units. The turns depend on
 * their order, as each uses the sheet's size as it lies at that moment. Both functions write to
 * the caller's buffer only on success.
 */
#include "winnt4.0/render/geometry/booklet_matrix.h"

#include "winnt4.0/render/geometry/booklet.h"
#include "winnt4.0/render/layout/page_matrix.h"

namespace kvt::render {

using layout::DmmToDevice;
using layout::Matrix;
using layout::PageInfo;
using layout::PixelRect;

namespace {

constexpr DWORD kOriginCentre = 4;
constexpr DWORD kBindingLeft = 1;
constexpr DWORD kBindingRight = 2;

}  // namespace

DWORD BookletPrintOrigin(DWORD origin, DWORD nupOrientation, WORD page) {
  // Past this line origin is 1 to 4, which also keeps it inside the five-entry tables below.
  if (origin == 0 || origin > kOriginCentre) return kOriginCentre;
  if (page % 2 == 0) return origin;
  // Odd pages face the other way over the fold: the corner is mirrored across it.
  static constexpr DWORD kTurnedUpright[] = {1, 0, 3, 2, 4};
  static constexpr DWORD kTurnedSideways[] = {3, 2, 1, 0, 4};
  return nupOrientation != 0 ? kTurnedSideways[origin] : kTurnedUpright[origin];
}

INT _set_bookletParams(BookletParams* out, const stream::LayoutInfo* layout, DWORD side, BOOL turn180, WORD page) {
  // A zero resolution is refused here because the lengths below are scaled by it.
  if (out == nullptr || layout == nullptr || layout->resolutionX == 0 || layout->resolutionY == 0) return -1;
  const int rx = layout->resolutionX;
  const int ry = layout->resolutionY;
  // Each axis converts with its own resolution, so a length must go through the converter of the
  // paper axis it lies on.
  auto x = [rx](int v) { return DmmToDevice(v, rx); };
  auto y = [ry](int v) { return DmmToDevice(v, ry); };
  const stream::KvtPaperRecord& in = layout->inputPaper;
  const stream::KvtPaperRecord& sheet = layout->outputPaper;
  BookletParams p{};
  p.inputWidth = x(in.width);
  p.inputHeight = y(in.length);
  p.inputLeft = x(in.xOffset);
  // Vertical edges are measured down from the top of the paper, so the bottom edge is the offset
  // plus the imageable length.
  p.inputBottom = y(in.yOffset + in.imageableLength);
  p.inputRight = x(in.xOffset + in.imageableWidth);
  p.inputTop = y(in.yOffset);
  p.inputOrientation = layout->orientation;
  p.outputWidth = x(sheet.width);
  p.outputHeight = y(sheet.length);
  // Both edges of each axis start from this shifted origin, so the subtraction moves the imageable
  // area without changing its size.
  const int sheetLeft = sheet.xOffset - sheet.reserved14;
  const int sheetTop = sheet.yOffset - sheet.reserved16;
  p.outputLeft = x(sheetLeft);
  p.outputBottom = y(sheetTop + sheet.imageableLength);
  p.outputRight = x(sheetLeft + sheet.imageableWidth);
  p.outputTop = y(sheetTop);
  p.nupOrientation = layout->nupOrientation;
  // Left and right margins run across the drawn page: the paper's width in portrait, its length in
  // landscape.
  const bool landscape = layout->orientation == 1;
  auto across = [&](int v) { return landscape ? y(v) : x(v); };
  auto down = [&](int v) { return landscape ? x(v) : y(v); };
  p.appMargins[0] = across(in.leftMargin);
  p.appMargins[1] = across(in.rightMargin);
  p.appMargins[2] = down(in.topMargin);
  p.appMargins[3] = down(in.bottomMargin);
  p.printOrigin = BookletPrintOrigin(layout->printOrigin, layout->nupOrientation, page);
  p.resolutionX = layout->resolutionX;
  p.resolutionY = layout->resolutionY;
  p.gutter = x(layout->bookletGutter);
  p.half = side != 0 ? 1 : 0;
  p.turn180 = turn180 ? 1 : 0;
  p.rotate180Rule = layout->rotate180Rule;
  p.shrink = layout->bookletShrink;
  p.positionAdjust = layout->positionAdjust;
  // With the adjustment off the offsets are zeroed, so leftover values in the layout do not travel
  // on.
  p.positionAdjustX = layout->positionAdjust != 0 ? x(layout->positionAdjustX) : 0.0f;
  p.positionAdjustY = layout->positionAdjust != 0 ? x(layout->positionAdjustY) : 0.0f;
  *out = p;
  return 0;
}

INT booklet_getLayoutMatrics(float out[6], const BookletParams* params) {
  if (out == nullptr || params == nullptr || params->resolutionX == 0 || params->resolutionY == 0) return -1;
  const BookletParams& p = *params;
  const bool landscape = p.inputOrientation == 1;
  PageInfo info{};
  info.orientation = p.inputOrientation;
  // A landscape page is taken as it was drawn: width and height change places, and the imageable
  // rectangle swaps its axes with them, the paper's top edge becoming the left one.
  info.inputWidth = landscape ? p.inputHeight : p.inputWidth;
  info.inputHeight = landscape ? p.inputWidth : p.inputHeight;
  info.inputImageable = landscape ? PixelRect{p.inputTop, p.inputLeft, p.inputBottom, p.inputRight}
                                  : PixelRect{p.inputLeft, p.inputTop, p.inputRight, p.inputBottom};
  info.appMarginLeft = landscape ? p.appMargins[3] : p.appMargins[0];
  info.appMarginTop = landscape ? p.appMargins[0] : p.appMargins[2];

  // The sheet laid sideways, its length running across: the fold divides the length in two, and each
  // half is a page whose inner edge keeps the gutter clear of the fold.
  const float length = p.outputHeight;
  const float width = p.outputWidth;
  info.outputWidth = length;
  info.outputHeight = width;
  // The sheet's vertical axis becomes the horizontal one, and its horizontal axis is counted back
  // from the width. With width 100, left 3 and right 95, the rectangle runs from 5 at the top to
  // 97 at the bottom.
  PixelRect half{p.outputTop, width - p.outputRight, p.outputBottom, width - p.outputLeft};
  // The right-hand page keeps the area beyond the fold and is bound on its left; the left-hand
  // page is the reverse.
  if (p.half != 0) {
    half.left = length / 2;
    info.bindingSide = kBindingLeft;
  } else {
    half.right = length / 2;
    info.bindingSide = kBindingRight;
  }
  info.outputImageable = half;
  // Half the length reaches the fold and the gutter goes on top: a length of 400 with a gutter of
  // 10 gives 210. Front and back share the value, the binding side having been chosen by half
  // above.
  info.bindingMarginFront = length / 2 + p.gutter;
  info.bindingMarginBack = info.bindingMarginFront;
  // Each half is worked out by a call of its own, so the layout sees a single page at full size
  // and not a 2-up sheet.
  info.nup = 1;
  info.columns = 1;
  info.rows = 1;
  info.zoomPercent = 100;
  info.nupOrientation = p.nupOrientation;
  info.nupTurned = p.nupOrientation != 0 ? 1 : 0;
  info.rotate180Rule = p.rotate180Rule;
  info.shrink = p.shrink;
  info.printOrigin = p.printOrigin;
  info.positionAdjust = p.positionAdjust;
  info.positionAdjustX = p.positionAdjustX;
  info.positionAdjustY = p.positionAdjustY;

  Matrix placed{};
  if (layout::PageLayout(&placed, info, 1, 1, nullptr) != 0) return -1;
  float m[6] = {placed.m11, placed.m12, placed.m21, placed.m22, placed.dx, placed.dy};
  // This must come before the quarter turn: the sheet still lies sideways, so its extent is length
  // by width. A point (x, y) goes to (length - x, width - y).
  if (p.turn180 != 0) _rotatePaper180(m, m, length, width);
  // The sideways sheet stood upright as the device feeds it: its length runs down the page.
  _rotateLandToPort(m, m, width);
  Matrix device{};
  // The quarter turn sent (x, y) to (width - y, x), so length is now the sheet's vertical extent.
  if (layout::CulcDeviceMatrix(Matrix{m[0], m[1], m[2], m[3], m[4], m[5]}, p.resolutionX, p.resolutionY, length,
                               info.inputImageable.left, info.inputImageable.top, &device) != 0) {
    return -1;
  }
  const float values[6] = {device.m11, device.m12, device.m21, device.m22, device.dx, device.dy};
  for (int i = 0; i < 6; ++i) out[i] = values[i];
  return 0;
}

}  // namespace kvt::render

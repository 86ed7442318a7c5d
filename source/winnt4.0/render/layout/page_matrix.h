// Page matrices: where each logical page the application draws lands on the output sheet (application
// margin, binding margin, print-position adjustment, 180-degree turn, zoom, N-up cell and origin), and
// the conversion of that placement to the page description language's 1/72 inch, y upwards.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render::layout {

// Row-vector affine matrix: (x, y, 1) -> (x m11 + y m21 + dx, x m12 + y m22 + dy).
struct Matrix {
  float m11, m12, m21, m22, dx, dy;
};

constexpr int kMaxLogicalPages = 32;

struct PixelRect {
  float left, top, right, bottom;
};

// Page-information record: the LayoutInfo values one placement needs, lengths in device pixels.
struct PageInfo {
  float inputWidth, inputHeight;
  PixelRect inputImageable;
  float outputWidth, outputHeight;
  PixelRect outputImageable;
  float appMarginLeft, appMarginTop;  // already turned for landscape input
  float bindingMarginFront, bindingMarginBack;
  DWORD positionAdjust;
  float positionAdjustX, positionAdjustY;
  DWORD orientation;       // 1 landscape input
  DWORD inputOrientation;  // 1 landscape input, as drawn on its surface
  DWORD nupOrientation;
  DWORD zoom;
  WORD zoomPercent;
  BYTE rotate180Rule;
  DWORD binding;
  DWORD bindingSide;
  DWORD nupOrder;
  WORD nup;
  DWORD nupTurnsPage;
  WORD columns, rows;
  DWORD nupTurned;
  DWORD shrink;
  DWORD printOrigin;
};

Matrix BaseMatrix();
// A x B: A applied first, then B.
Matrix Product(const Matrix& a, const Matrix& b);
void Apply(const Matrix& m, float x, float y, float* outX, float* outY);

// Tenths of a millimetre to device pixels at the given dots per inch; 0 when the resolution is 0.
float DmmToDevice(int value, int resolution);

PageInfo MakePageInfo(const stream::LayoutInfo& layout);

// 1 when the rule turns a page of that orientation by 180 degrees.
int IsRotate180Original(DWORD rule, DWORD orientation);

// Fill type 0-7 of the N-up cells; previous is kept for combinations the devmode rules forbid.
int NupFillType(int pagesPerSide, int order, bool turned, int previous);
void NupCellPosition(int fillType, int index, int columns, int rows, int* column, int* row);

// Print origin of the back face and the direction the page moves in its cell for an origin.
DWORD PrintOriginBack(DWORD origin, DWORD binding, int turn);
void DirectionToMove(DWORD origin, int turn, int* sx, int* sy);

// Placement of logical page index (1-based) on face (1 front, 2 back) in output-paper pixels, y down;
// cell receives the N-up cell. -1 for an index or face out of range.
int PageLayout(Matrix* out, const PageInfo& info, int index, int face, PixelRect* cell);

// The device matrix of logical page index (0-31) on face (0 or 1): drawing-surface pixels to the page
// description language's units on the output paper. out is untouched on failure.
int SetPageMatrixByLayoutInfo(Matrix* out, const stream::LayoutInfo* layout, int index, int face);

// A placement in output-paper pixels (y down) to the page description language's units: shifted by
// the imageable origin, flipped over the height, scaled to 1/72 inch. Booklet halves use it too.
// -1 with out untouched for a resolution of 0 or less.
int CulcDeviceMatrix(const Matrix& placement, int resolutionX, int resolutionY, float height, float xShift,
                     float yShift, Matrix* out);

// matrix x (-1, 0, 0, -1, width, length), the paper size given in tenths of a millimetre.
Matrix RotatePaper180(const Matrix& m, int width, int length);

}  // namespace kvt::render::layout

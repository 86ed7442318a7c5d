// Where one logical page of a booklet lands: on one half of a sheet laid sideways, the half's inner
// edge kept clear by the gutter, the sheet turned upright for the device and, with binding kind 2,
// turned half round first.
#pragma once

#include <cstddef>

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

// One booklet page's placement values; lengths in device pixels of their axis.
#pragma pack(push, 1)
struct BookletParams {
  float inputWidth;
  float inputHeight;
  float inputLeft;
  float inputBottom;
  float inputRight;
  float inputTop;
  DWORD inputOrientation;
  float outputWidth;
  float outputHeight;
  float outputLeft;
  float outputBottom;
  float outputRight;
  float outputTop;
  DWORD reserved52;
  DWORD nupOrientation;
  float appMargins[4];  // left, right, top, bottom
  DWORD printOrigin;
  WORD resolutionX;
  WORD resolutionY;
  float gutter;
  DWORD half;     // 0 left-hand page, 1 right-hand page
  DWORD turn180;  // binding kind 2: the sheet is turned half round
  BYTE rotate180Rule;
  DWORD shrink;
  BYTE reserved101[4];
  DWORD positionAdjust;
  float positionAdjustX;
  float positionAdjustY;
};
#pragma pack(pop)
static_assert(sizeof(BookletParams) == 117);
static_assert(offsetof(BookletParams, printOrigin) == 76);
static_assert(offsetof(BookletParams, rotate180Rule) == 96);
static_assert(offsetof(BookletParams, positionAdjust) == 105);

// The print origin of a booklet page: the layout's corner (1-4) as it is on even pages, turned over
// the fold on odd pages; the centre (4) when the layout names none.
DWORD BookletPrintOrigin(DWORD origin, DWORD nupOrientation, WORD page);

// Fills the placement values of `page` on `side` (0 left, 1 right) from the layout it was drawn with.
// 0 or -1.
INT _set_bookletParams(BookletParams* out, const stream::LayoutInfo* layout, DWORD side, BOOL turn180, WORD page);

// The page's matrix for the stored-page output: drawing-surface pixels to the page description
// language's units on the sheet. 0, or -1 with out untouched.
INT booklet_getLayoutMatrics(float out[6], const BookletParams* params);

}  // namespace kvt::render

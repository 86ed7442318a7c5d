// Posters: one logical page split over columns x rows sheets, each sheet a tile of the enlarged page,
// with crop marks to cut and join them.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

struct PosterParam {
  float matrix[6];   // the page matrix on a paper that holds every tile
  float tileWidth;   // 1/72 inch
  float tileHeight;
  WORD columns;
  WORD rows;
  DWORD rowFirst;
  SHORT firstColumn;
  SHORT lastColumn;
  SHORT columnStep;
  SHORT startRow;
  SHORT endRow;
  SHORT rowStep;
};

INT pstrJob_getLayoutParam(const stream::LayoutInfo* layout, PosterParam* out);
// The order the tiles are taken in, from the turn of the poster matrix. 0 or -1.
INT _pstrJob_getDirection(PosterParam* param);
// The matrix of tile n. 0 or -1 (no tile).
INT pstrJob_getPageXform(float out[6], const PosterParam* param, LONG tile);
// Twelve crop marks on the current sheet. 0 or -1.
INT pstrJob_drawPosterTonbo(Pdev* pdev);

}  // namespace kvt::render

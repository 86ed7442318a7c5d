// Matrices on the output sheet itself: the orientation of the sheet, the output paper taken as the
// page (drawing on the sheet), and the placement of stamps the printer interface draws on the
// physical sheet, with the sheet's 180-degree turns.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/render/layout/page_matrix.h"

namespace kvt::render::layout {

// 1 when the output sheet lies landscape: the N-up orientation for booklets (inverted) and for
// layouts of several pages, the page orientation otherwise. 1 without a layout.
DWORD GetOutputPaperOrient(const stream::JobInfo* job, const stream::LayoutInfo* layout);

// The output paper as the page, the drawing moved by (xShift, yShift) device pixels, laid out with the
// given orientation, without margins, zoom, N-up or 180-degree rule. -1 for a bad index or face.
int SetPageMatrixOutputPaper(Matrix* out, const stream::LayoutInfo& layout, int index, int face, float xShift,
                             float yShift, DWORD orientation);

// Stamps on the physical sheet: as the output paper, one cell, then turned as the sheet turns.
int SetPageMatrixPhysicalStampPaper(Matrix* out, const stream::JobInfo& job, const stream::LayoutInfo& layout,
                                    float xShift, float yShift, DWORD orientation);

}  // namespace kvt::render::layout

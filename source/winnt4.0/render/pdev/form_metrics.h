// Forms of the PDEV: the current form the application draws on and the output form that is fed.
// Lengths are in 1/18432 inch (1/72 inch x 1/256); the device description and the forms database
// give tenths of a millimetre.
#pragma once

#include "core/ddd/ddd_records.h"
#include "platform/win/types.h"

namespace kvt::render {

constexpr int kFormNameChars = 32;

struct FormMetrics {
  WCHAR name[kFormNameChars];
  BYTE reserved[32];
  LONG imageableLeft, imageableTop, imageableRight, imageableBottom;
  LONG paperWidth, paperLength;
  DWORD landscape;
  DWORD defaultForm;
  DddPaperData* dddPaper;  // the matched paper record of the device description, owned by the form
};

// The four default margins of a paper, in tenths of a millimetre. The device description gives them
// as two points: the first is the left and top margin, the second the right and bottom margin.
struct PaperMargins {
  LONG left, top, right, bottom;
};
PaperMargins MarginsFromDefaultPoints(POINT first, POINT second, bool fullBleed);

LONG MicronToPSReal(LONG tenthsOfMillimetre);
LONG PSRealToDeciMM(LONG formUnits);

// Size and imageable area of a paper of width x length tenths of a millimetre with these margins.
void SetFormFromPaper(FormMetrics* form, LONG width, LONG length, const PaperMargins& margins);

// The quarter turn of a landscape devmode: the portrait top edge becomes the left edge.
void AdjustPrinterFormLandscape(FormMetrics* form);

// Margins of a custom size: centred when the size exceeds the largest imageable size plus the
// default margins, then the remainder of the size step added to the right and bottom margins.
PaperMargins AdjustCustomPaperMargins(LONG width, LONG length, const PaperMargins& defaults, LONG maxImageableWidth,
                                      LONG maxImageableLength, WORD sizeStep);

// Two sizes are the same paper when they differ by at most 1 mm in both directions.
bool IsSamePaperSize(LONG width, LONG length, LONG otherWidth, LONG otherLength);

// The engine's halftone pattern size code for the resolutions; two less with smaller set.
ULONG PickDefaultHTPatSize(ULONG xResolution, ULONG yResolution, BOOL smaller);

}  // namespace kvt::render

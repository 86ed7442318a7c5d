// The display name of a paper with its size: "<name> (210 x 297 mm)" or "<name> (8.27 x 11.69 in)".
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

struct CdmPaperUnit {
  LONG inches;        // nonzero: sizes in inches
  LONG oneDigitFraction;  // nonzero: one decimal instead of two
};

// A new GlobalAlloc string, or null (no paper, unit or name, a missing resource string, no memory).
LPWSTR cdmGetDefinePaperName(HINSTANCE resource, const CdddPaper* paper, const CdmPaperUnit* unit);

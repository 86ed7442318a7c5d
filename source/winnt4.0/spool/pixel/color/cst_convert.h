// The pixel tables of a colour-transform set, made once when the set is made so that converting a
// pixel is a few look-ups.
#pragma once

#include "winnt4.0/spool/pixel/color/cst_param.h"

// Fills set->pixel from the set's curves, matrix and kind; the set's makers call it last.
void MakeCstPixelTables(CstParam* set);

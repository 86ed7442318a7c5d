// PostScript-real units of the kernel build: 1/256 point, 18432 to the inch. Results are truncated.
#pragma once

#include "platform/win/types.h"

LONG MicronToPSReal(LONG micrometres);
LONG PSRealToMicron(LONG value);
LONG PSRealToPixel(LONG value, LONG dotsPerInch);

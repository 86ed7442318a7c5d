// Runs of text drawn on a canvas in a realized font.
#pragma once

#include "platform/gdi/gdi_canvas.h"
#include "platform/gdi/gdi_font.h"

#include <string>

namespace kvt::gdi {

// The advance of a run along its baseline, pixels (dx: the caller's advances, when given).
LONG RunWidth(const RealizedFont& font, const std::u32string& text, const INT* dx = nullptr);

// Draws a run whose reference point (surface coordinates) the alignment flags place, with the
// underline and strike-out of the logical font, and its cell filled in the background colour when
// `opaque`. Ink outside `limit` (surface), when given, is left out. Answers the run's advance.
LONG DrawRun(Canvas& canvas, const RealizedFont& font, POINT reference, UINT align, const std::u32string& text,
             const INT* dx, bool opaque, const RECT* limit);

// The font selected into a context, realized.
const RealizedFont* SelectedFont(const DcState& state);

}  // namespace kvt::gdi

// The placement words of the layout record from the devmode: 180-degree rule, binding and its
// margins, zoom, shrinking, print origin and print-position adjustment. They drive the page matrices.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// Fills the words in the PDEV's LayoutInfo (its N-up must be set); -1 for a binding side or a zoom
// the layout cannot use.
INT FillLayoutSettings(Pdev* pdev);

// The N-up words (pages, order, columns and rows; one page for a poster or booklet) and the poster grid
// (1 x 1 without a poster); -1 for an order the layout does not know.
INT FillLayoutNup(Pdev* pdev);

}  // namespace kvt::render

// The reference of the raster comparison: the operations of a job-script page drawn straight with
// cairo, in device pixels, as a reader of the script expects them to look.
#pragma once

#include <cairo.h>

#include <vector>

#include "job_script.h"

namespace kvt::test {

void DrawScriptPage(cairo_t* cr, const std::vector<print::DrawOp>& ops);

}  // namespace kvt::test

// The gate every drawing worker passes before it writes a stream command: a valid PDEV, a stream that
// has not failed, and a started job whose page is opened on the first drawing call.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

// The PDEV drawing may go on with, or null (last error 87 for an invalid PDEV).
Pdev* PassDrawingGate(SURFOBJ* surface);

// A worker called without an object it needs: last error 87 and FALSE.
BOOL RefuseMissingArgument();

}  // namespace kvt::render

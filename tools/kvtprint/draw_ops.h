// Plays one line, shape or image operation of a job script through the driver entry the engine
// would call for it.
#pragma once

#include "job_script.h"
#include "winnt4.0/render/ddi/ddi_types.h"

namespace kvt::print {

bool PlayDrawOp(SURFOBJ* surface, const DrawOp& op);

}  // namespace kvt::print

// Plays one line, shape or image operation of a job script through the driver entry the engine
// would call for it.
#pragma once

#include <string>

#include "job_script.h"
#include "platform/engine/ddi_types.h"

namespace kvt::print {

// False when the driver refuses the drawing, or (with *error set) when an image file cannot be read.
bool PlayDrawOp(SURFOBJ* surface, const DrawOp& op, std::string* error);

}  // namespace kvt::print

// Plays one text operation of a job script, in the font the script chose, through DrvTextOut.
#pragma once

#include "job_script.h"
#include "platform/engine/ddi_types.h"

namespace kvt::print {

bool PlayTextOp(SURFOBJ* surface, const DrawOp& op);

}  // namespace kvt::print

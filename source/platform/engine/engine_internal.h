// Resets shared between the engine stand-in's files; Reset() in engine_hooks.h runs them all.
#pragma once

namespace kvt::engine {

void ResetAllocationFaults();
void ResetPrinterOutput();

}  // namespace kvt::engine

// Which form a devmode block has. The devmode carries no mark of its form, so the core asks the
// allocator: a block known to be shorter than the long form holds no NONDEVDAT.
#pragma once

// False only when the devmode is a tracked block too short for NONDEVDAT; any other pointer is
// taken to be a long-form devmode.
bool dma_DevmodeHoldsNonDevDat(const void* devmode);

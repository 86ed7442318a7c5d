// The driver's only export: DrvEnableDriver hands the engine the table of 24 driver functions and
// creates the module-wide locks, which live until the module is unloaded.
#pragma once

#include "platform/engine/ddi_types.h"

constexpr ULONG kDriverFunctionCount = 24;

extern "C" BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData);

namespace kvt::render {

// The function table, in the order the engine receives it.
extern const DRVFN gadrvfn[kDriverFunctionCount];

// Guards opening the device-description data of a new PDEV.
HSEMAPHORE DddSemaphore();
// Guards the glyph set that every PDEV shares.
HSEMAPHORE GlyphSetSemaphore();

// The module-wide letter-paper flag (1 or 2), set by escape for every PDEV.
WORD driver_get_letter_flag();
void driver_put_letter_flag(WORD flag);

}  // namespace kvt::render

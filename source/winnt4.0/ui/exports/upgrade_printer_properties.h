// Bringing a printer's stored settings to this driver version (installation and driver upgrade).
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// full 0: only the TrueType substitution table. full set: the printer data and the non-device data
// read (upgraded) and stored back, "SupportJobOwnerTool" written, then the table. 1, or 0 on failure.
BOOL UpgradePrinterProperties(HANDLE printer, CdddHandle* ddd, BOOL full);
// The printer identifier is made and stored once, when the printer has none.
void ui_EnsurePrinterId(HANDLE printer);
// The fax block's size from its count, after checking that the block holds that many records: 0
// without a block, -1 for a block whose count exceeds its bytes.
LONG ui_FaxBlockBytes(const BYTE* block);

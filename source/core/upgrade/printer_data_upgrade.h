// Printer-data conversion: stored PrinterData of an older driver is converted (directly from
// structure version 0x5000 on, through the old layout before that), copied, or replaced by the
// defaults of the model. The stored record is a 4460-byte buffer (shorter records zero-filled).
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// 0 converted, 1 copied, 2 defaults, -1 failure (null arguments or no defaults). Writes 4460 bytes.
int CommonConvertPrinterData(const BYTE* stored, BYTE* out, CdddHandle* ddd);

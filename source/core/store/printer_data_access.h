// The effective printer data of a printer: the stored PrinterData record converted to this driver,
// with the current user's own part merged in, or the model's defaults.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// Fills 4460 bytes; 0 only when even the defaults cannot be built.
BOOL pd_GetPrinterData(HANDLE printer, BYTE* printerData, CdddHandle* ddd);
// Refreshes the spooler-side module value and, with the save flag, stores the record with the
// default per-user values (each user's own values stay under HKCU). 0 without the save flag.
BOOL pd_SetPrinterData(HANDLE printer, const BYTE* printerData, CdddHandle* ddd, BOOL save);

extern "C" {
// Without a buffer and with *size 0: 1 and *size = 4460. With a buffer of at least 4460 bytes: the
// effective printer data. Every other case: 0.
BOOL GetUpgradedPrinterData(HANDLE printer, BYTE* buffer, DWORD* size, DWORD reserved);
}

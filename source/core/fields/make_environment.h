// The environment a printer's job or property sheet starts from: the printer's level-2 record with
// its devmode brought to this driver's current layout.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/spool/spooler.h"
#include "platform/win/types.h"

// The printer's PRINTER_INFO_2 (a GlobalAlloc block the caller frees) whose devmode pointer points at
// out, which receives the printer's devmode (or a default one when it has none) converted and with
// the pre-configuration's enforced values applied. *done is 1 when the conversion succeeded. Null
// on failure; a size below the devmode's is set to the size needed.
PRINTER_INFO_2W* wNTc_MakeEnvironment(HANDLE printer, CdddHandle* ddd, BYTE* out, DWORD* size, BOOL* done);

// Device-description handles of kvtrender: opened from the data file the engine names for its
// device, or lent over the open files a PDEV keeps.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/engine/engine.h"

// The data file of the device's printer driver as a new block (freed with EngFreeMem), or null.
LPWSTR cdddGetFileName(HDEV device);
// Opens the main and linked file of the device's data file; no pre-configuration. Null on failure.
CdddHandle* cddd_Open(HDEV device);
// A new handle over copies of the two open-file records (the files stay open with their owner);
// freed with cddd_HandleFree, never closed with cddd_Close.
CdddHandle* cddd_ConvertHandle(const DddOpenFile* main, const DddOpenFile* linked);

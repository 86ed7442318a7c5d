// Saving a sheet's non-device data with its fax recipients, and the driver temp files they go to.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

struct UiFaxAdrInfo;  // the fax send sheet's recipients (fax variant)

// Makes a new empty file of the driver's temp-file form and writes its path (MAX_PATH characters of
// room). 0 when none can be made: there is no shared fallback name.
BOOL MakeTempFileName(LPWSTR path);
// Keeps a document-property file path only when it is one of the driver's own existing temp files;
// otherwise a fresh temp file is made and its path written over it. 0 when none can be made.
BOOL ui_UsableDocPropPath(LPWSTR path);
// The fax recipients (fax variant; may be null) as the "TLVX001" block, then the core's save into the
// file at path, or into the printer data without a path. 1 / 0.
BOOL uiNonDev_SaveNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR path, const UiFaxAdrInfo* fax,
                            const NONDEVDAT* nonDev, const BYTE* hiddenMark, DWORD hiddenMarkBytes);

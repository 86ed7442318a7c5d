// The client of the hidden-mark add-on library. The library is loaded from its registry path when
// a handle is created and freed when the handle is released (one handle at a time, process-wide);
// every other call looks its export up by name and answers the failure value when it is missing.
#pragma once

#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/win/types.h"

// 1 when the registry names a protected library file that exists.
int QVZPK_IsInstalled();
// 1 when a value of the add-on's "PRINTERS" key named "TYPE_<digit>..." holds a text containing the
// model name (ANSI); 0 otherwise.
int QVZPK_IsAvailableModel(LPCSTR model);
QvzpkHandle QVZPK_CreateHandle(LPCSTR printer, LPCSTR model, LPCSTR product, DWORD langId);
LONG QVZPK_ReleaseHandle(QvzpkHandle handle);
LONG QVZPK_SetZPKSettings(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* extended, DWORD extendedSize);
LONG QVZPK_GetNumOfOutputs(QvzpkHandle handle);
LONG QVZPK_SetJobInfo(QvzpkHandle handle, const BYTE* jobInfo);
LONG QVZPK_AddTM(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData, DWORD serial);
LONG QVZPK_GetDriverAttrIds(QvzpkHandle handle, WORD* ids, DWORD capacity);
LONG QVZPK_CheckConflict(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count, const BYTE* settings,
                         DWORD size);
LONG QVZPK_SetDriverSettings(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count);

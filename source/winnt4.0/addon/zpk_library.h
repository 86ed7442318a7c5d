// The client of the hidden-mark add-on library. Each handle created holds its own reference to the
// library, loaded from its registry path, until the handle is released; every other call looks its
// export up by name in the library of its handle and answers the failure value when it is missing.
#pragma once

#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/win/types.h"

// 1 when the registry names a protected library file that exists.
int QVZPK_IsInstalled();
// 1 when a value of the add-on's "PRINTERS" key named "TYPE_<digit>..." holds a text containing the
// model name (ANSI); 0 otherwise.
int QVZPK_IsAvailableModel(LPCSTR model);
QvzpkHandle QVZPK_CreateHandle(LPCSTR printer, LPCSTR model, LPCSTR product, DWORD langId);
// Releases the handle and its reference to the library (freed in any case).
LONG QVZPK_ReleaseHandle(QvzpkHandle handle);
LONG QVZPK_SetZPKSettings(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* extended, DWORD extendedSize);
LONG QVZPK_GetNumOfOutputs(QvzpkHandle handle);
LONG QVZPK_SetJobInfo(QvzpkHandle handle, const BYTE* jobInfo);
LONG QVZPK_AddTM(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData, DWORD serial);
LONG QVZPK_GetNumOfIDs(QvzpkHandle handle);
LONG QVZPK_GetIDList(QvzpkHandle handle, QvzpkAttribute* elements);
LONG QVZPK_SetDriverSettings(QvzpkHandle handle, const QvzpkAttribute* elements);
LONG QVZPK_GetSizeOfSettings(QvzpkHandle handle);
// These two show the warning box over `owner` (when given) when the add-on fails or lacks the export.
LONG QVZPK_DisplayUI(QvzpkHandle handle, HWND owner, BYTE* buffer, DWORD size, DWORD* changed);
LONG QVZPK_CheckConflict(QvzpkHandle handle, const QvzpkAttribute* elements, const BYTE* settings, DWORD size,
                         HWND owner);

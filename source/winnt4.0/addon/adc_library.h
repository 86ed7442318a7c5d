// The client of the device auto-configuration library. Its path (the driver directory and the bare
// file name the device description gives) is fixed once per process; every call loads the library,
// calls its export and frees it again, except that an open device holds a library reference of its
// own from QVZADC_OpenDevice to QVZADC_CloseDevice. A missing library or export answers failure:
// no handle from OpenDevice, 1 from the others.
#pragma once

#include <string>

#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/win/types.h"

inline constexpr size_t kAdcPathChars = 259;

// Fixes the library path: 1 when it is now the path (also when the same path comes again), 0 for a
// missing or overlong path or one that differs from the path already fixed.
int QVZADC_StubInit(LPCSTR path);
// The fixed path; empty before the first QVZADC_StubInit.
std::string QVZADC_StubPath();

QvzadcHandle QVZADC_OpenDevice(LPCSTR configuration7, LPCSTR configuration8);
LONG QVZADC_CloseDevice(QvzadcHandle handle);
LONG QVZADC_SetAttribute(QvzadcHandle handle, LPCSTR name, const void* value);
LONG QVZADC_SelectDevice(QvzadcHandle handle, HWND owner, LPCSTR port, LPCSTR model, LPCSTR selection);
LONG QVZADC_GetValueBoolean(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value);
LONG QVZADC_GetValueInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value);
LONG QVZADC_GetValueUInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value);
// value: 256 bytes.
LONG QVZADC_GetValueString(QvzadcHandle handle, LPCSTR key, DWORD index, char* value);

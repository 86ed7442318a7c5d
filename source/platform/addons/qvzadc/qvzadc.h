// The device auto-configuration library as its clients bind it by name. A device handle lives from
// QVZADC_OpenDevice to QVZADC_CloseDevice; every call answers 0 for success and 1 for failure.
//
// The stand-in keeps its script and its records under HKLM kQvzadcTestKey of the sandbox registry,
// so that they outlive the library being loaded and freed around each call:
// - "<key>#<index>": the device's value, REG_DWORD for numbers, REG_BINARY for a string's 256 bytes
//   exactly as given (a shorter value is padded with zeros); "<key>" alone answers every index that
//   has no value of its own;
// - "fail:<call>" (any value): the call fails ("OpenDevice", "SelectDevice", "SetAttribute:<name>",
//   "Get:<key>");
// - records it writes: "open devices" (REG_DWORD), "attribute:<name>" (REG_DWORD, or REG_SZ for
//   "_QVZADC_EWSTryAddress"), "selection" (REG_SZ "port|model|selection").
// A device handle is valid only within the library instance that made it.
#pragma once

#include "platform/win/types.h"

using QvzadcHandle = void*;

inline constexpr DWORD kQvzadcStringBytes = 256;
inline constexpr char kQvzadcTestKey[] = "SOFTWARE\\KvtTest\\Qvzadc";

extern "C" {
using PFN_QVZADC_OpenDevice = QvzadcHandle (*)(LPCSTR configuration7, LPCSTR configuration8, DWORD reserved);
using PFN_QVZADC_CloseDevice = LONG (*)(QvzadcHandle handle);
using PFN_QVZADC_SetAttribute = LONG (*)(QvzadcHandle handle, LPCSTR name, const void* value);
using PFN_QVZADC_SelectDevice = LONG (*)(QvzadcHandle handle, HWND owner, LPCSTR port, LPCSTR model, LPCSTR selection);
using PFN_QVZADC_GetValueNumber = LONG (*)(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value);
using PFN_QVZADC_GetValueString = LONG (*)(QvzadcHandle handle, LPCSTR key, DWORD index, char* value);
}

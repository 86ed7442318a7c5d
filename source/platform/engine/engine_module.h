// The engine's module and data services for kvtrender: files loaded as engine modules, their
// resources, and the printer's data and driver files behind a device.
#pragma once

#include "platform/engine/engine.h"
#include "platform/win/types.h"

// Loads a whole file (a Windows path of the sandbox) as an engine module; null when it cannot be read.
HANDLE EngLoadModule(LPWSTR path);
// The module's bytes and their count; null for a null module.
PVOID EngMapModule(HANDLE module, PULONG size);
VOID EngFreeModule(HANDLE module);
// A resource of a module that is a PE image, by numeric name and type; null when absent or when the
// image is damaged.
PVOID EngFindResource(HANDLE module, int name, int type, PULONG size);

// Printer data of the printer behind the handle the engine gave the driver: the spooler's answer
// (ERROR_SUCCESS, ERROR_MORE_DATA with *needed, ERROR_FILE_NOT_FOUND ...).
DWORD EngGetPrinterData(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed);
// The data file (device description) and driver file of the device's printer driver; null when
// the device has no printer or the spooler does not answer. The engine keeps the strings.
LPWSTR EngGetPrinterDataFileName(HDEV device);
LPWSTR EngGetDriverName(HDEV device);

namespace kvt::engine {

// Ties an engine device to a printer handle of the spooler stand-in (what the engine knows of a
// device it created for a printer). A null printer forgets the device.
void BindDevice(HDEV device, HANDLE printer);

}  // namespace kvt::engine

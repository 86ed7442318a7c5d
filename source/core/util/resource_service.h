// The resource service of a driver module: the module's own instance and folder (the driver
// directory) and the outside resource module that holds every text, template and picture. The
// module's string 32767 names the resource module; it is loaded as data from the driver directory
// on first use. Process-wide and unlocked: set up at process attach, before other threads run.
#pragma once

#include "platform/win/types.h"

// Starts a use: the first (use count 0) records the module instance, its full path (from the
// system; modulePath serves only when that fails), the driver directory and the resource module's
// path, and hands the device-description reader its services. Every call counts one use.
BOOL resource_startToUse(HINSTANCE driverInstance, LPCWSTR modulePath);

// Ends the service whatever the use count: unloads the resource module and forgets the instance.
// 1 when the service was not in use, else FreeLibrary's answer (0 when nothing was loaded).
BOOL resource_finishToUse();
BOOL resource_unload();

// The resource module, loaded on first use; null when it cannot be loaded (a later call retries).
HINSTANCE resource_get_hInstance();
// Icons and bitmaps come from the same module.
HINSTANCE resource_get_hInstance_forIcon();
HINSTANCE driver_get_hInstance();
// String id of the resource module (at most capacity - 1 characters and a NUL); 0 characters when
// the module or the string is missing. kvtrender reads it through the engine.
INT resource_LoadString(UINT id, LPWSTR buffer, INT capacity);

// The recorded driver directory (with its trailing backslash), empty before resource_startToUse.
LPCWSTR qvlib_DriverDirectory();

// Copies the driver directory (with its trailing backslash; empty before resource_startToUse)
// into buffer. 0 when sizeBytes is below 520.
BOOL qvlib_GetDriverDirectory(LPWSTR buffer, DWORD sizeBytes);

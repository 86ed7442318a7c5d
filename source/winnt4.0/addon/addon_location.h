// Where the add-ons found through the registry may be loaded from. The registry names them by full
// path; only a path inside the protected add-on folder (writable by administrators alone) is loaded,
// so a changed registry value cannot make the spooler run code from anywhere else.
#pragma once

#include <string>

#include "platform/win/types.h"

inline constexpr char kProtectedAddonFolder[] = "C:\\Program Files\\";

// The hidden-mark add-on's library path and the document monitor's API library path.
inline constexpr char kVeltraceKey[] = "SOFTWARE\\Talvo Brennic\\Veltrace Basic";
inline constexpr char kVeltracePathValue[] = "DRVIFInstallPath";
inline constexpr DWORD kVeltracePathBytes = 256;
// Subkey whose "TYPE_n" values list the models the add-on serves.
inline constexpr char kVeltraceModelsKey[] = "PRINTERS";
inline constexpr DWORD kVeltraceModelListBytes = 4096;
inline constexpr char kVanticKey[] = "SOFTWARE\\Brennic\\Halcyra\\Client\\Vantic";
inline constexpr char kVanticApiValue[] = "PxaApi";
inline constexpr DWORD kVanticApiBytes = 128;

// True for "C:\Program Files\...\name.dll": below the protected folder (no case), without "." or
// ".." parts, forward slashes, streams or empty parts.
bool IsProtectedAddonPath(const std::string& path);

// The ANSI text of an HKLM value (at most maxBytes with its terminator); false when it is missing,
// not text, or too long.
bool ReadAddonRegistryPath(const char* key, const char* value, DWORD maxBytes, std::string& path);

// Loads the add-on library at `path` when the path is protected; NULL otherwise.
HMODULE LoadProtectedAddon(const std::string& path);

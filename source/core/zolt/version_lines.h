// The two version lines that open the device-language part of every job the device receives, after
// the ZOLT header: the device language version and the system and driver versions.
#pragma once

#include <string>

#include "platform/win/types.h"

inline constexpr DWORD kDriverBuild[] = {2, 5, 52, 1};  // "KVTDRV-2552.1"

// "%QVKVT-a.b.c%" LF and "%WINNT-x.y,KVTDRV-2552.1%" LF for a language version and OS version.
std::string VersionLines(DWORD languageVersion, DWORD osMajor, DWORD osMinor);
// The same for the version of the system this runs on (4.0 when it cannot be read).
std::string SystemVersionLines(DWORD languageVersion);

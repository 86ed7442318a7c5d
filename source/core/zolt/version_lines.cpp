/*
 * Formats both version lines into one reused buffer, copying the first into a string before the
 * second overwrites it.
 */
#include "core/zolt/version_lines.h"

#include <cstdio>

#include "platform/win/win32.h"

std::string VersionLines(DWORD languageVersion, DWORD osMajor, DWORD osMinor) {
  char text[96] = {};
  std::snprintf(text, sizeof(text), "%sQVKVT-%u.%u.%u%s%c", "%", (languageVersion >> 16) & 0xFF,
                (languageVersion >> 8) & 0xFF, languageVersion & 0xFF, "%", 0x0A);
  std::string lines = text;
  // The OS numbers print in hex, so version 10.0 appears as a.0.
  std::snprintf(text, sizeof(text), "%s%s%x.%x,%s%u%u%02u.%u%s%c", "%", "WINNT-", osMajor, osMinor, "KVTDRV-",
                kDriverBuild[0], kDriverBuild[1], kDriverBuild[2], kDriverBuild[3], "%", 0x0A);
  return lines + text;
}

std::string SystemVersionLines(DWORD languageVersion) {
  OSVERSIONINFOW os{};
  // GetVersionExW fails unless the structure size is set first.
  os.dwOSVersionInfoSize = sizeof(os);
  if (!GetVersionExW(&os)) return VersionLines(languageVersion, 4, 0);
  return VersionLines(languageVersion, os.dwMajorVersion, os.dwMinorVersion);
}

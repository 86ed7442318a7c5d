/*
 * Reads an add-on's path from the registry and loads a library only if its path passes a purely
 * textual folder check. Reading does not check the path; LoadProtectedAddon runs the check itself
 * directly before loading.
 */
#include "winnt4.0/addon/addon_location.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/win/win32.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    // The casts are needed because tolower is undefined for negative char values, which non-ASCII
    // ANSI bytes can be.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) return false;
  }
  return true;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && StartsWithNoCase(text.substr(text.size() - n), suffix);
}

}  // namespace

bool IsProtectedAddonPath(const std::string& path) {
  const size_t folder = std::strlen(kProtectedAddonFolder);
  if (!StartsWithNoCase(path, kProtectedAddonFolder) || !EndsWithNoCase(path, ".dll")) return false;
  // Searching from index 2 skips the drive's colon, so any other colon, as in a stream name, is
  // refused.
  if (path.find('/') != std::string::npos || path.find(':', 2) != std::string::npos) return false;
  size_t start = folder;
  // For "C:\Program Files\X\a.dll" the parts are "X" and "a.dll"; the last one moves start past
  // the size and ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool ReadAddonRegistryPath(const char* key, const char* value, DWORD maxBytes, std::string& path) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  // The extra zero byte ends the text even when the registry value was stored without a
  // terminator.
  std::vector<BYTE> data(maxBytes + 1, 0);
  DWORD type = 0;
  DWORD size = maxBytes;
  const LONG result = RegQueryValueExA(opened, value, nullptr, &type, data.data(), &size);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS || type != REG_SZ || size == 0) return false;
  path.assign(reinterpret_cast<const char*>(data.data()));
  return !path.empty();
}

HMODULE LoadProtectedAddon(const std::string& path) {
  if (!IsProtectedAddonPath(path)) return nullptr;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

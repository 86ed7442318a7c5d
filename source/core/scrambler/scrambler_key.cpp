// The scrambler key setting, read once per process.
#include "core/scrambler/scrambler.h"

#include "platform/win/win32.h"

#include <atomic>
#include <cstring>

namespace {

BYTE g_key[4];
std::atomic<bool> g_loaded{false};

void LoadKey() {
  std::memcpy(g_key, kVlxDefaultKey, sizeof(g_key));
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVlxKeyRegistryPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  BYTE value[4];
  DWORD type = 0;
  DWORD size = sizeof(value);
  // Anything but exactly four binary bytes keeps the default: a short key would weaken every value.
  if (RegQueryValueExW(key, kVlxKeyValueName, nullptr, &type, value, &size) == ERROR_SUCCESS && type == REG_BINARY &&
      size == sizeof(value)) {
    std::memcpy(g_key, value, sizeof(g_key));
  }
  RegCloseKey(key);
}

}  // namespace

void VLXReloadKey() {
  LoadKey();
  g_loaded = true;
}

// The key in use; loaded on first use.
const BYTE* VLXKey() {
  if (!g_loaded) VLXReloadKey();
  return g_key;
}

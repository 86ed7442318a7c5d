// The hidden-mark add-on stand-in installed in its folder and named in the registry, as the tests of
// the add-on's callers need it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/addon_location.h"

namespace kvt::test {

inline constexpr char kHiddenMarkAddonPath[] = "C:\\Program Files\\Veltrace\\qvzpk.dll";

// Installs the add-on and the registry value naming it; wrap in ASSERT_NO_FATAL_FAILURE.
inline void InstallHiddenMarkAddon() {
  // The platform loads X.dll from libX.so; the installed-file check looks for the .dll name itself.
  for (const char16_t* name : {u"libqvzpk.so", u"qvzpk.dll"}) {
    ASSERT_TRUE(InstallFile(std::string(KVT_BIN_DIR) + "/libqvzpk.so",
                            std::u16string(u"C:\\Program Files\\Veltrace\\") + name));
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kVeltraceKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, kVeltracePathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(kHiddenMarkAddonPath),
                 sizeof kHiddenMarkAddonPath);
  RegCloseKey(key);
}

// Lists the models the add-on marks, as its installation does, under the value "TYPE_1"; wrap in
// ASSERT_NO_FATAL_FAILURE.
inline void ListHiddenMarkModels(const char* models) {
  HKEY key = nullptr;
  const std::string path = std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "TYPE_1", 0, REG_SZ, reinterpret_cast<const BYTE*>(models),
                 static_cast<DWORD>(std::string(models).size() + 1));
  RegCloseKey(key);
}

}  // namespace kvt::test

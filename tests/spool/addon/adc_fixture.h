// A sandbox printer of the colour model with the auto-configuration stand-in in the driver directory,
// its device description open, and the stand-in's script and records under its registry key.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/handle/cddd_handle.h"
#include "monitor_fixture.h"
#include "platform/addons/qvzadc/qvzadc.h"

class AdcPrinterTest : public MonitorPrinterTest {
 protected:
  void SetUp() override {
    MonitorPrinterTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("qvzadc"));
    ddd_ = cddd_Open(printer_.handle);
    ASSERT_NE(ddd_, nullptr);
  }
  void TearDown() override {
    cddd_Close(ddd_);
    MonitorPrinterTest::TearDown();
  }
  static HKEY Script() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
  }
  // A device string exactly as given (add the terminator to the bytes when the device sends one).
  static void Text(const std::string& name, const std::string& bytes) {
    HKEY key = Script();
    RegSetValueExA(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  static void Number(const std::string& name, DWORD value) {
    HKEY key = Script();
    RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  // What the stand-in recorded under `name`, "(none)" when nothing.
  static std::string Recorded(const std::string& name) {
    HKEY key = Script();
    BYTE data[300] = {};
    DWORD size = sizeof data - 1, type = 0;
    const bool found = RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!found) return "(none)";
    if (type == REG_DWORD) {
      DWORD value = 0;
      std::memcpy(&value, data, sizeof value);
      return std::to_string(value);
    }
    return reinterpret_cast<const char*>(data);
  }

  CdddHandle* ddd_ = nullptr;
};

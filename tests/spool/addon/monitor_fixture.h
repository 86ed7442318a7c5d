// A sandbox with the document monitor installed: its API stand-in and its program in the monitor's
// folder and the registry naming both, the API library held loaded so that the stand-in's counts
// and job data outlive the client's sessions.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/addon_location.h"

inline constexpr char kMonitorApiPath[] = "C:\\Program Files\\Halcyra\\pxaapi.dll";
inline constexpr char kMonitorProgramPath[] = "C:\\Program Files\\Halcyra\\monitor.exe";
inline constexpr size_t kMonitorSwitchAt = 892;  // item 0x2009 in the printer data

// Installs `library` (a built stand-in) under each of `apiNames` in the monitor's folder of the
// sandbox at root, the monitor program, and the registry naming the program and `apiPath` as the API
// library. Wrap in ASSERT_NO_FATAL_FAILURE.
inline void InstallDocumentMonitor(const std::string& root, const std::string& library,
                                   std::initializer_list<const char16_t*> apiNames, const std::string& apiPath) {
  for (const char16_t* name : apiNames) {
    ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/lib" + library + ".so",
                                       std::u16string(u"C:\\Program Files\\Halcyra\\") + name));
  }
  const std::string host = root + "/monitor.exe";
  {
    std::ofstream out(host, std::ios::binary);
    out << "MZ";
  }
  ASSERT_TRUE(kvt::test::InstallFile(host, u"C:\\Program Files\\Halcyra\\monitor.exe"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kVanticKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(kMonitorProgramPath), sizeof kMonitorProgramPath);
  RegSetValueExA(key, kVanticApiValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(apiPath.c_str()),
                 static_cast<DWORD>(apiPath.size() + 1));
  RegCloseKey(key);
}

class MonitorSandboxTest : public kvt::test::SandboxTest {
 protected:
  void TearDown() override {
    ReleaseMonitor();
    SandboxTest::TearDown();
  }

  // Installs the monitor with its API library under each of `apiNames` and holds the library loaded;
  // wrap in ASSERT_NO_FATAL_FAILURE.
  void InstallMonitor(std::initializer_list<const char16_t*> apiNames) {
    ASSERT_NO_FATAL_FAILURE(InstallMonitorAs("pxaapi", apiNames, kMonitorApiPath));
    monitor_ = LoadLibraryA(kMonitorApiPath);
    ASSERT_NE(monitor_, nullptr);
  }

  // Installs `library` (a built stand-in) under each of `apiNames` in the monitor's folder, the
  // monitor program, and the registry naming the program and `apiPath` as the API library; loads
  // nothing. Wrap in ASSERT_NO_FATAL_FAILURE.
  void InstallMonitorAs(const std::string& library, std::initializer_list<const char16_t*> apiNames,
                        const std::string& apiPath) {
    InstallDocumentMonitor(root(), library, apiNames, apiPath);
  }

  void ReleaseMonitor() {
    if (monitor_ != nullptr) FreeLibrary(monitor_);
    monitor_ = nullptr;
  }

  // The stand-in's count of open sessions and of started monitor jobs.
  void Counts(LONG* open, LONG* started) const {
    kvt::ProcAs<PFN_pxa_test_Counts>(GetProcAddress(monitor_, "pxa_test_Counts"))(open, started);
  }

  HMODULE monitor_ = nullptr;
};

// A sandbox printer of the colour model with kvtspool loaded (its start-up binds the devmode access
// and the resource module), the monitor installed and the user "akiko".
class MonitorPrinterTest : public MonitorSandboxTest {
 protected:
  void SetUp() override {
    MonitorSandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(kvt::print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
    ASSERT_TRUE(kvt::test::InstallModule("kvtdma"));
    ASSERT_TRUE(kvt::test::InstallModule("kvtspool"));
    module_ = LoadLibraryW(u"kvtspool.dll");
    ASSERT_NE(module_, nullptr);
    ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
    kvt::test::SetUserName(u"akiko");
  }
  void TearDown() override {
    ReleaseMonitor();
    kvt::print::CloseSandboxPrinter(&printer_);
    if (module_ != nullptr) FreeLibrary(module_);
    MonitorSandboxTest::TearDown();
  }

  kvt::print::SandboxPrinter printer_;
  HMODULE module_ = nullptr;
};

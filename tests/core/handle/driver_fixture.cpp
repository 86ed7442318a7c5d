/*
 * Builds the driver environment that the core tests run in and takes it down again. SetUp loads
 * the test driver, binds its strings, starts the resource service and the devmode access layer,
 * then installs the model files. AddPrinter and OpenModel record what they open in printers_ and
 * handles_, so that TearDown can close it all before the services and the module go away.
 */
#include "driver_fixture.h"

#include "core/devmode/ddm_access.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

namespace kvt::test {

namespace {

// Keeps the low byte of each character, which is enough for the ASCII file names used here.
std::string HostName(const char16_t* name) {
  std::string out;
  for (const char16_t* p = name; *p != u'\0'; ++p) out += static_cast<char>(*p);
  return out;
}

}  // namespace

void DriverTest::SetUp() {
  SandboxTest::SetUp();
  ASSERT_TRUE(InstallModule("kvtdma"));
  ASSERT_TRUE(InstallModule("kvtcorehandletestdrv"));
  driver_ = LoadLibraryW(u"kvtcorehandletestdrv.dll");
  ASSERT_NE(driver_, nullptr);
  driver_bindModuleStrings(driver_);
  ASSERT_EQ(resource_startToUse(driver_, nullptr), TRUE);
  ASSERT_EQ(ddm_AccessInit(driver_), TRUE);
  for (const char16_t* file : {kColorModel, u"MFC4500L.DDD", kMonoModel, u"kvtres.vrm"}) {
    ASSERT_TRUE(InstallFile(std::string(KVT_BIN_DIR) + "/" + HostName(file), DriverDirectory() + u"\\" + file));
  }
}

void DriverTest::TearDown() {
  // Descriptions are closed before the printers they were opened from.
  for (CdddHandle* handle : handles_) cddd_Close(handle);
  for (HANDLE printer : printers_) ClosePrinter(printer);
  ddm_AccessEnd();
  resource_finishToUse();
  // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the module may not have been
  // loaded.
  if (driver_ != nullptr) {
    driver_unbindModuleStrings(driver_);
    FreeLibrary(driver_);
  }
  SandboxTest::TearDown();
}

HANDLE DriverTest::AddPrinter(const std::u16string& name, const std::u16string& dataFile) {
  kvt::spool::PrinterSetup setup;
  setup.name = name;
  setup.dataFile = dataFile;
  EXPECT_TRUE(kvt::spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  // OpenPrinterW takes a pointer to writable characters, hence the copy.
  std::u16string printerName = name;
  EXPECT_TRUE(OpenPrinterW(printerName.data(), &printer, nullptr));
  if (printer != nullptr) printers_.push_back(printer);
  return printer;
}

void DriverTest::WriteDriverFile(const std::u16string& name, const std::string& text) {
  const std::u16string path = DriverDirectory() + u"\\" + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  CloseHandle(file);
}

CdddHandle* DriverTest::OpenModel(const std::u16string& dataFile) {
  // Other test code opens this printer by its name, so the prefix has to stay in step with
  // kSandboxPrinter.
  HANDLE printer = AddPrinter(u"P " + std::u16string(dataFile), dataFile);
  CdddHandle* handle = cddd_Open(printer);
  if (handle != nullptr) handles_.push_back(handle);
  return handle;
}

}  // namespace kvt::test

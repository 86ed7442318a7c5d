// A sandbox with the models, kvtdma, the resource module and both printer-interface modules in the
// driver directory; a test loads one module by name as the spooler does and calls its exports.
#pragma once

#include "driver_fixture.h"
#include "platform/spool/printer_interface.h"
#include "platform/user/compstui.h"

#include <string>
#include <vector>

namespace kvt::test {

inline constexpr char16_t kUiPrinter[] = u"KVT UI Printer";
// The fill of an output block, so that a byte a call leaves alone shows.
inline constexpr BYTE kUntouched = 0xA5;

struct UiExports {
  PFNPROPSHEETUI documentPropertySheets = nullptr;
  PFNPROPSHEETUI devicePropertySheets = nullptr;
  DrvDocumentPropertiesFn documentProperties = nullptr;
  DrvAdvancedDocumentPropertiesFn advancedDocumentProperties = nullptr;
  PrinterPropertiesFn printerProperties = nullptr;
  DrvConvertDevModeFn convertDevMode = nullptr;
  DrvDeviceCapabilitiesFn deviceCapabilities = nullptr;
  DrvPrinterEventFn printerEvent = nullptr;
  DrvUpgradePrinterFn upgradePrinter = nullptr;
  DevQueryPrintExFn devQueryPrint = nullptr;
};

class UiModuleTest : public DriverTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Turns entry and exit trace lines on; takes effect for modules loaded afterwards.
  void TraceOn();
  // The printer variant's trace file ("" before anything was traced).
  std::string TraceText();
  // Loads "<name>.dll" by file name from the driver directory and binds its exports.
  void Load(const char16_t* module = u"kvtprnui.dll");

  // The colour model's printer (configuration module kvtprnui), open for use.
  HANDLE Printer();
  // The same printer installed as the spooler installs it (the module's initialisation and its
  // default devmode stored), open with all access; or a printer of that name on another model.
  HANDLE InstalledPrinter(const std::u16string& printerName = kUiPrinter, const std::u16string& dataFile = kColorModel);
  // A printer-data value of the printer; empty when it is missing.
  std::vector<BYTE> PrinterValue(const std::u16string& name);
  // The driver's default devmode of the printer (DrvConvertDevMode, driver defaults).
  std::vector<BYTE> DefaultDevmode();
  // A devmode item read with the test's own item access.
  ULONG_PTR DevmodeItem(const void* devmode, WORD id);
  void SetDevmodeItem(void* devmode, WORD id, DWORD value);

  UiExports ui_;
  HMODULE module_ = nullptr;
  HANDLE printer_ = nullptr;

 private:
  std::vector<HANDLE> installed_;
};

}  // namespace kvt::test

/*
 * Builds the sandbox the printer-interface tests run in and wraps the calls they share. SetUp
 * installs both modules, but nothing is loaded until a test calls Load, which fills ui_ with the
 * module's exports; DefaultDevmode calls through ui_ and so needs Load first. Printer and
 * InstalledPrinter are two ways to get a printer handle, and PrinterValue reads through the one
 * cached in printer_. The devmode item helpers use the test's own item access and need no loaded
 * module.
 */
#include "ui_module_fixture.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

namespace kvt::test {

void UiModuleTest::SetUp() {
  DriverTest::SetUp();
  ASSERT_TRUE(InstallModule("kvtprnui"));
  ASSERT_TRUE(InstallModule("kvtfaxui"));
}

void UiModuleTest::TearDown() {
  // Printers are closed while the module is still loaded, and the base class is torn down last.
  // module_ is null when a test never loaded a module.
  for (HANDLE printer : installed_) ClosePrinter(printer);
  if (module_ != nullptr) FreeLibrary(module_);
  DriverTest::TearDown();
}

void UiModuleTest::TraceOn() { WriteDriverFile(u"kvtpkg.cfg", "[DEFAULT]\r\nLog=0x3\r\n"); }

std::string UiModuleTest::TraceText() {
  return ReadHostFile(kvt::HostPath(u"C:\\DEBUG_LOG\\WINNT\\DDI_PRNUI_TRACE_LOG.txt"));
}

void UiModuleTest::Load(const char16_t* module) {
  module_ = LoadLibraryW(module);
  ASSERT_NE(module_, nullptr);
  // The assertion inside the lambda leaves only the lambda, so the remaining exports are still
  // bound and every missing one is reported by name.
  auto bind = [this](auto& slot, const char* name) {
    slot = kvt::ProcAs<std::remove_reference_t<decltype(slot)>>(GetProcAddress(module_, name));
    ASSERT_NE(slot, nullptr) << name;
  };
  bind(ui_.documentPropertySheets, "DrvDocumentPropertySheets");
  bind(ui_.devicePropertySheets, "DrvDevicePropertySheets");
  bind(ui_.documentProperties, "DrvDocumentProperties");
  bind(ui_.advancedDocumentProperties, "DrvAdvancedDocumentProperties");
  bind(ui_.printerProperties, "PrinterProperties");
  bind(ui_.convertDevMode, "DrvConvertDevMode");
  bind(ui_.deviceCapabilities, "DrvDeviceCapabilities");
  bind(ui_.printerEvent, "DrvPrinterEvent");
  bind(ui_.upgradePrinter, "DrvUpgradePrinter");
  bind(ui_.devQueryPrint, "DevQueryPrintEx");
}

HANDLE UiModuleTest::Printer() {
  // Added on first use and cached. A test that has stored another handle in printer_ gets that one
  // back.
  if (printer_ == nullptr) printer_ = AddPrinter(kUiPrinter, kColorModel);
  return printer_;
}

HANDLE UiModuleTest::InstalledPrinter(const std::u16string& printerName, const std::u16string& dataFile) {
  kvt::spool::PrinterSetup setup;
  setup.name = printerName;
  setup.dataFile = dataFile;
  // EXPECT is used because ASSERT cannot return from a function with a result; the caller has to
  // check the handle for null.
  EXPECT_TRUE(kvt::spool::AddPrinterWithDriver(setup));
  std::u16string name = printerName;
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &allAccess));
  installed_.push_back(printer);
  return printer;
}

std::vector<BYTE> UiModuleTest::PrinterValue(const std::u16string& name) {
  std::u16string value = name;
  DWORD type = 0, needed = 0;
  // The size query doubles as the existence test: any answer but ERROR_MORE_DATA, or a size of
  // zero, counts as no value.
  if (GetPrinterDataW(Printer(), value.data(), &type, nullptr, 0, &needed) != ERROR_MORE_DATA || needed == 0) {
    return {};
  }
  std::vector<BYTE> data(needed);
  GetPrinterDataW(Printer(), value.data(), &type, data.data(), needed, &needed);
  return data;
}

std::vector<BYTE> UiModuleTest::DefaultDevmode() {
  // Called only for its effect: the conversion below names the printer, which must exist by then.
  Printer();
  std::vector<BYTE> devmode(kDevmodeShortSize);
  LONG needed = kDevmodeShortSize;
  std::u16string name = kUiPrinter;
  EXPECT_TRUE(ui_.convertDevMode(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &needed,
                                 CDM_DRIVER_DEFAULT));
  return devmode;
}

ULONG_PTR UiModuleTest::DevmodeItem(const void* devmode, WORD id) {
  // The id must be in the item table, since the result is used without a null check.
  DWORD type = ddm_FindItem(id)->type, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(id, const_cast<void*>(devmode), pd(), &type, &size, &value), DdmOk) << id;
  return value;
}

void UiModuleTest::SetDevmodeItem(void* devmode, WORD id, DWORD value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  // A flag is passed as 4 bytes; other types use their stored size.
  const DWORD bytes = item->type == DdmTypeFlag ? 4 : ddm_StoredBytes(*item);
  EXPECT_EQ(ddm_SetValue(id, devmode, pd(), item->type, bytes, &value), DdmOk) << id;
}

}  // namespace kvt::test

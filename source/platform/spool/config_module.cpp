// A printer's configuration module (its "Config File", loaded by file name from the driver
// directory) called as the spooler calls it: at installation, connection and driver upgrade, for
// the printer's default devmode, before a job prints, and for applications' document-properties,
// printer-properties and device-capabilities calls.
#include "platform/spool/printer_interface_client.h"
#include "platform/spool/printer_store.h"
#include "platform/win/module.h"
#include "platform/win/system.h"

#include <vector>

namespace kvt::spool {
namespace {

// The module of one installed printer, loaded for one call and freed again.
class ConfigModule {
 public:
  // Does not report failure itself: with an unknown printer, no config file or a failed load,
  // module_ stays null and Export answers null, which is what callers test.
  explicit ConfigModule(const std::u16string& printerName) : printer_(LoadPrinter(printerName)) {
    if (printer_ && !printer_->configFile.empty()) {
      module_ = LoadLibraryW((kvt::DriverDirectory() + u"\\" + printer_->configFile).c_str());
    }
  }
  // Function pointers obtained from Export must not be used after this, so the object has to
  // outlive the calls made through them.
  ~ConfigModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A copy would free the same module handle twice.
  ConfigModule(const ConfigModule&) = delete;
  ConfigModule& operator=(const ConfigModule&) = delete;

  // The export of that name as its type; null when the module or the export is missing.
  template <class Function>
  Function Export(const char* name) const {
    return module_ != nullptr ? kvt::ProcAs<Function>(GetProcAddress(module_, name)) : nullptr;
  }
  const std::optional<PrinterSetup>& Printer() const { return printer_; }
  // Returned by value, which gives callers a string of their own to pass where an entry point
  // takes a writable name.
  std::u16string Name() const { return printer_ ? printer_->name : std::u16string(); }

 private:
  std::optional<PrinterSetup> printer_;
  HMODULE module_ = nullptr;
};

// Gives an empty name when the handle is not known.
std::u16string PrinterNameOf(HANDLE printer) {
  auto handle = FindPrinter(printer);
  return handle ? handle->printer.name : std::u16string();
}

// DrvConvertDevMode into a devmode buffer of the size the module asks for.
bool ConvertDevmode(const ConfigModule& module, const std::vector<uint8_t>* input, DWORD mode,
                    std::vector<uint8_t>* output) {
  // Works in two calls. The first passes no output buffer and learns the size through needed, so
  // ERROR_INSUFFICIENT_BUFFER is an expected failure there; the second fills a zeroed buffer of
  // that size. If the module lacks the export, fails in another way or reports no size, output is
  // left untouched.
  auto convert = module.Export<DrvConvertDevModeFn>("DrvConvertDevMode");
  if (convert == nullptr) return false;
  std::u16string name = module.Name();
  auto* in = input != nullptr ? reinterpret_cast<DEVMODEW*>(const_cast<uint8_t*>(input->data())) : nullptr;
  LONG needed = 0;
  if (!convert(name.data(), in, nullptr, &needed, mode) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  if (needed <= 0) return false;
  output->assign(static_cast<size_t>(needed), 0);
  if (!convert(name.data(), in, reinterpret_cast<DEVMODEW*>(output->data()), &needed, mode)) return false;
  // The second call may set needed again, so the buffer follows the size it reports.
  output->resize(static_cast<size_t>(needed));
  return true;
}

// A missing export counts as failure, just like a false answer from the module. The module is
// loaded for this one event and released on return.
bool PrinterEvent(const std::u16string& printerName, INT event) {
  ConfigModule module(printerName);
  auto onEvent = module.Export<DrvPrinterEventFn>("DrvPrinterEvent");
  std::u16string name = module.Name();
  return onEvent != nullptr && onEvent(name.data(), event, 0, 0);
}

}  // namespace

bool AddPrinterWithDriver(const PrinterSetup& setup) {
  // The printer must be installed first, because ConfigModule finds the module through the
  // printer's stored record. The initialize event comes next, and only then is the module asked
  // for its default devmode.
  if (!InstallPrinter(setup) || !PrinterEvent(setup.name, PRINTER_EVENT_INITIALIZE)) return false;
  ConfigModule module(setup.name);
  std::vector<uint8_t> defaults;
  return ConvertDevmode(module, nullptr, CDM_DRIVER_DEFAULT, &defaults) && StorePrinterDevmode(setup.name, defaults);
}

bool AddPrinterConnection(const std::u16string& printerName) {
  return PrinterEvent(printerName, PRINTER_EVENT_ADD_CONNECTION);
}

bool UpgradePrinterDriver(const std::u16string& printerName) {
  ConfigModule module(printerName);
  auto upgrade = module.Export<DrvUpgradePrinterFn>("DrvUpgradePrinter");
  std::u16string name = module.Name();
  // The level 1 passed below matches this structure. It points into name, which therefore has to
  // live until the call returns.
  DRIVER_UPGRADE_INFO_1 info{name.data(), nullptr};
  return upgrade != nullptr && upgrade(1, reinterpret_cast<LPBYTE>(&info));
}

bool SetPrinterDevmode(const std::u16string& printerName, const std::vector<uint8_t>& devmode) {
  ConfigModule module(printerName);
  std::vector<uint8_t> converted;
  // What is stored is the module's converted devmode, not the caller's bytes; when the conversion
  // fails, nothing is stored.
  return ConvertDevmode(module, &devmode, CDM_CONVERT, &converted) && StorePrinterDevmode(module.Name(), converted);
}

bool QueryPrintWithConfigModule(const std::u16string& printerName, const DEVMODEW* devmode, std::u16string* text) {
  ConfigModule module(printerName);
  auto query = module.Export<DevQueryPrintExFn>("DevQueryPrintEx");
  if (query == nullptr) return true;  // a module without the check lets every job print
  // A copy, so the module does not work on the printer record itself. It stands in when the caller
  // gives no devmode and has to live until the query returns.
  std::vector<uint8_t> stored = module.Printer() ? module.Printer()->devmode : std::vector<uint8_t>();
  // Zeroed, so a module that refuses without a message yields an empty text.
  WCHAR error[256] = {};
  DEVQUERYPRINT_INFO info{};
  info.cbSize = sizeof(info);
  info.Level = 1;
  info.pDevMode = devmode != nullptr ? const_cast<DEVMODEW*>(devmode)
                                     : (stored.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(stored.data()));
  info.pszErrorStr = error;
  info.cchErrorStr = 256;
  if (query(&info)) return true;
  // Written only on refusal; when the job may print, the caller's string stays as it was.
  if (text != nullptr) *text = error;
  return false;
}

}  // namespace kvt::spool

using kvt::spool::ConfigModule;
using kvt::spool::PrinterNameOf;

extern "C" {

// Arguments and answer pass through unchanged, with -1 for a missing module or export. The module
// is found through the printer name behind the handle and is loaded just for this call.
LONG WINAPI DocumentPropertiesW(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                                DWORD mode) {
  ConfigModule module(PrinterNameOf(printer));
  auto properties = module.Export<DrvDocumentPropertiesFn>("DrvDocumentProperties");
  return properties != nullptr ? properties(owner, printer, deviceName, output, input, mode) : -1;
}

LONG WINAPI AdvancedDocumentPropertiesW(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                        DEVMODEW* input) {
  ConfigModule module(PrinterNameOf(printer));
  auto properties = module.Export<DrvAdvancedDocumentPropertiesFn>("DrvAdvancedDocumentProperties");
  return properties != nullptr ? properties(owner, printer, deviceName, output, input) : -1;
}

BOOL WINAPI PrinterProperties(HWND owner, HANDLE printer) {
  ConfigModule module(PrinterNameOf(printer));
  auto properties = module.Export<PrinterPropertiesFn>("PrinterProperties");
  // FALSE can mean a missing export as well as the module's own refusal.
  return properties != nullptr ? properties(owner, printer) : FALSE;
}

INT WINAPI DeviceCapabilitiesW(LPCWSTR device, LPCWSTR /*port*/, WORD capability, LPWSTR output,
                               const DEVMODEW* devmode) {
  if (device == nullptr) return -1;
  std::u16string name = device;
  HANDLE printer = nullptr;
  // The module's function takes a printer handle, but the caller gives only a name, so a handle is
  // opened for this call.
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return -1;
  INT answer = -1;
  {
    // The inner scope frees the module before the handle it was given is closed.
    ConfigModule module(name);
    auto capabilities = module.Export<DrvDeviceCapabilitiesFn>("DrvDeviceCapabilities");
    if (capabilities != nullptr) {
      // GDI_ERROR from the module has all bits set, so the cast makes it -1, the same answer as
      // for a missing export.
      answer = static_cast<INT>(capabilities(printer, name.data(), capability, output, const_cast<DEVMODEW*>(devmode)));
    }
  }
  ClosePrinter(printer);
  return answer;
}

}  // extern "C"

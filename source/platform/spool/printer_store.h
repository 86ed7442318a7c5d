// Where the spooler stand-in keeps printers: keys of the sandbox registry. Internal to the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spool/spool_hooks.h"
#include "platform/win/kernel_object.h"

namespace kvt::spool {

// The registry path (under HKLM) of a printer's key.
std::u16string PrinterKeyPath(const std::u16string& printerName);

// The installed printer of that name (matched without case), nullopt when none.
std::optional<PrinterSetup> LoadPrinter(const std::u16string& printerName);

// Replaces the printer's default devmode (empty: none).
bool StorePrinterDevmode(const std::u16string& printerName, const std::vector<uint8_t>& devmode);

// DevQueryPrintEx of the printer's configuration module on a devmode (null: the printer's default):
// true when the job may print, else false with the module's text.
bool QueryPrintWithConfigModule(const std::u16string& printerName, const DEVMODEW* devmode, std::u16string* text);

// What a printer handle holds.
struct PrinterHandle : kvt::win::KernelObject {
  PrinterSetup printer;
  DWORD access = 0;
  DWORD jobId = 0;  // the raw job started on this handle, 0 when none
};

std::shared_ptr<PrinterHandle> FindPrinter(HANDLE handle);

}  // namespace kvt::spool

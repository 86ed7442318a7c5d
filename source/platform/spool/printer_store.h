// Where the spooler stand-in keeps printers: keys of the sandbox registry. Internal to the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/spool/spool_hooks.h"
#include "platform/win/kernel_object.h"

namespace kvt::spool {

// The registry path (under HKLM) of a printer's key.
std::u16string PrinterKeyPath(const std::u16string& printerName);

// The installed printer of that name (matched without case), nullopt when none.
std::optional<PrinterSetup> LoadPrinter(const std::u16string& printerName);

// What a printer handle holds.
struct PrinterHandle : kvt::win::KernelObject {
  PrinterSetup printer;
  DWORD access = 0;
  DWORD jobId = 0;  // the raw job started on this handle, 0 when none
};

std::shared_ptr<PrinterHandle> FindPrinter(HANDLE handle);

}  // namespace kvt::spool

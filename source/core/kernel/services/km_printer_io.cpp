// Printer channel over EngWritePrinter.
#include "core/kernel/services/km_printer_io.h"

#include "platform/engine/engine.h"

// Uses the engine's printer handle itself as the channel: opening and closing acquire and release
// nothing, and data goes straight to EngWritePrinter.
HANDLE drvio_printer_open(HANDLE printer) { return printer; }

BOOL drvio_printer_close(HANDLE channel) { return channel != nullptr; }

BOOL drvio_printer_write(HANDLE channel, const void* data, DWORD size, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (channel == nullptr) return FALSE;
  if (size == 0) return TRUE;
  if (data == nullptr) return FALSE;
  DWORD count = 0;
  const BOOL ok = EngWritePrinter(channel, const_cast<void*>(data), size, &count);
  // A failed write reports 0 bytes, whatever the engine left in count.
  if (written != nullptr) *written = ok ? count : 0;
  return ok;
}

/*
 * Reads the printer's name from its level-2 information and opens that name a second time, giving
 * null when any step fails.
 */
#include "pages/device_dialogs/full_access_printer.h"

#include "core/util/spooler_query.h"
#include "platform/spool/spooler.h"

HANDLE uiOpenPrinterFullAccess(HANDLE printer) {
  if (printer == nullptr) return nullptr;
  LPBYTE info = MyGetPrinter(printer, 2);
  if (info == nullptr) return nullptr;
  HANDLE full = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  LPWSTR name = reinterpret_cast<PRINTER_INFO_2W*>(info)->pPrinterName;
  if (name == nullptr || !OpenPrinterW(name, &full, &defaults)) full = nullptr;
  // The name points into this buffer, so it is freed only after the open.
  ui_PropSheetDelete(info);
  return full;
}

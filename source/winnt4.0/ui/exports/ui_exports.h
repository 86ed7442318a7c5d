// The printer-interface exports of kvtfaxui and kvtprnui (GetUpgradedPrinterData comes from the
// data core). Each writes an entry and an exit line to the trace log.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/user/compstui.h"
#include "platform/win/types.h"

// C linkage keeps the names unmangled, so they can be looked up by name, and default visibility
// exports them even when the build hides other symbols.
#define KVT_UI_EXPORT extern "C" __attribute__((visibility("default")))

KVT_UI_EXPORT LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
KVT_UI_EXPORT LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
// Returns 1 for OK, 2 for cancel and a negative value on failure, or the devmode size when output
// is null or mode is 0.
KVT_UI_EXPORT LONG WINAPI DrvDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                                DEVMODEW* input, DWORD mode);
// Always prompts when output is given; the answer is TRUE or FALSE, not a button id.
KVT_UI_EXPORT LONG WINAPI DrvAdvancedDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName,
                                                        DEVMODEW* output, DEVMODEW* input);
KVT_UI_EXPORT BOOL WINAPI PrinterProperties(HWND owner, HANDLE printer);
// *needed holds the output's size on entry and is updated on return.
KVT_UI_EXPORT BOOL WINAPI DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed,
                                            DWORD mode);
// deviceName is not used; the printer handle identifies the device.
KVT_UI_EXPORT DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD capability, void* output,
                                                 DEVMODEW* devmode);
KVT_UI_EXPORT INT WINAPI DrvDocumentEvent(HANDLE printer, HDC dc, INT escape, ULONG inputSize, void* input,
                                          ULONG outputSize, void* output);
// Returns TRUE for each event, including those it ignores.
KVT_UI_EXPORT BOOL WINAPI DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LPARAM lParam);
KVT_UI_EXPORT BOOL WINAPI DevQueryPrintEx(DEVQUERYPRINT_INFO* info);
// Accepts level 1 only, with info pointing to a DRIVER_UPGRADE_INFO_1.
KVT_UI_EXPORT BOOL WINAPI DrvUpgradePrinter(DWORD level, LPBYTE info);

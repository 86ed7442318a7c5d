// The application side of the printer-interface contract: each function loads the printer's
// configuration module from the driver directory, calls its export and frees it again.
#pragma once

#include "platform/spool/printer_interface.h"

extern "C" {

// Results are the export's; -1 (FALSE for PrinterProperties) when the printer or its module cannot
// be reached.
LONG WINAPI DocumentPropertiesW(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                                DWORD mode);
LONG WINAPI AdvancedDocumentPropertiesW(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                        DEVMODEW* input);
BOOL WINAPI PrinterProperties(HWND owner, HANDLE printer);
// Opens the printer by device name (the port is not used).
INT WINAPI DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODEW* devmode);

}  // extern "C"

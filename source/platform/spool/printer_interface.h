// The printer-interface contract: how the spooler and applications call a printer's configuration
// module: the records its exports take, the modes and events they are called with, and the exports'
// function types. Applications reach the module through printer_interface_client.h; the spooler's
// own calls (installation, connection, upgrade, job start) are in config_module.h.
#pragma once

#include "platform/spool/spooler.h"
#include "platform/win/types.h"

// fMode bits of the document-properties calls.
#define DM_UPDATE 0x1
#define DM_COPY 0x2
#define DM_PROMPT 0x4
#define DM_MODIFY 0x8
#define DM_ADVANCED 0x10
#define DM_NOPERMISSION 0x20
#define DM_USER_DEFAULT 0x40
#define DM_OUT_BUFFER DM_COPY
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT

// DEVICEPROPERTYHEADER flags.
#define DPS_NOPERMISSION 0x1

// DrvPrinterEvent events.
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4

// DrvConvertDevMode modes.
#define CDM_CONVERT 0x1
#define CDM_CONVERT351 0x2
#define CDM_DRIVER_DEFAULT 0x4

// The records hold native pointers; callers built for 32-bit Windows fill cbSize with the 32-bit
// size, which the exports accept as well as sizeof.
struct DOCUMENTPROPERTYHEADER {
  WORD cbSize;
  WORD Reserved;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
  DEVMODEW* pdmIn;
  DEVMODEW* pdmOut;
  DWORD cbOut;
  DWORD fMode;
};
inline constexpr WORD kDocumentPropertyHeaderSize32 = 28;

struct DEVICEPROPERTYHEADER {
  WORD cbSize;
  WORD Flags;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
};
inline constexpr WORD kDevicePropertyHeaderSize32 = 12;

struct DEVQUERYPRINT_INFO {
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  DEVMODEW* pDevMode;
  LPWSTR pszErrorStr;
  DWORD cchErrorStr;
  DWORD cchNeeded;
};

struct DRIVER_UPGRADE_INFO_1 {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};

// The configuration module's exports as the spooler binds them.
using DrvDocumentPropertiesFn = LONG(WINAPI*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
using DrvAdvancedDocumentPropertiesFn = LONG(WINAPI*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*);
using PrinterPropertiesFn = BOOL(WINAPI*)(HWND, HANDLE);
using DrvDeviceCapabilitiesFn = DWORD(WINAPI*)(HANDLE, LPWSTR, WORD, void*, DEVMODEW*);
using DrvConvertDevModeFn = BOOL(WINAPI*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
using DrvPrinterEventFn = BOOL(WINAPI*)(LPWSTR, INT, DWORD, LPARAM);
using DrvUpgradePrinterFn = BOOL(WINAPI*)(DWORD, LPBYTE);
using DevQueryPrintExFn = BOOL(WINAPI*)(DEVQUERYPRINT_INFO*);

// DrvDocumentEvent events, raised by GDI on an application's printer DC.
#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
// DrvDocumentEvent results.
#define DOCUMENTEVENT_SUCCESS 1
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_FAILURE (-1)

// The input of CREATEDCPRE: the CreateDC arguments; the application's devmode is the third field.
struct DOCEVENT_CREATEDCPRE {
  LPWSTR pszDriver;
  LPWSTR pszDevice;
  DEVMODEW* pdm;
  BOOL bIC;
};
// The input of ESCAPE: the ExtEscape arguments.
struct DOCEVENT_ESCAPE {
  int iEscape;
  int cjInput;
  const void* pvInData;
};

using DrvDocumentEventFn = INT(WINAPI*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);

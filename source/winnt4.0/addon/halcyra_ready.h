// Registering one destination of a job with the document monitor: the job's names, the user, the
// destination kind and its text (fax recipient, form, document box or output tray) are collected
// from the settings and handed to jqdm_ReadyEx.
#pragma once

#include <string>

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/types.h"

struct CdddHandle;

inline constexpr UINT kSpoolMonitorStrings = 7;
inline constexpr UINT kUiMonitorStrings = 5139;

// What the caller knows of the job.
struct HalcyraSetup {
  HINSTANCE resourceModule = nullptr;  // strings 7-12; null: the module's own resource module
  HANDLE printer = nullptr;            // printer and port names come from its PRINTER_INFO_2
  CdddHandle* ddd = nullptr;           // titles of the box item and output tray; null: opened for the call
  void* devmode = nullptr;
  void* printerData = nullptr;
  BOOL fax = FALSE;
  LPCWSTR documentName = nullptr;
  const BYTE* faxAddresses = nullptr;  // FaxAddressInfo: header and destination records
  DWORD faxAddressesSize = 0;
  WORD firstDestination = 0;
  WORD destinationCount = 0;
  // The first of the six monitor texts in the resource module: 7 in kvtspool's, 5139 in the
  // printer interface's.
  UINT firstMonitorString = kSpoolMonitorStrings;
};

// The monitor's job handle with the JCID in jcid (64 bytes), or 0 when jcid is missing, a name
// cannot be had or the monitor refuses the job (the job is then not monitored).
PxaHandle Halcyra_Ready(const HalcyraSetup& setup, char* jcid);

// True when the settings ask for the document monitor: printer-data item 0x2009 and devmode item
// 0x0529 are both set.
bool Halcyra_IsWanted(void* devmode, void* printerData);

// The user the monitor shows: the devmode's job-owner name when item 0x1407 selects one, else the
// logged-on user (waiting briefly while it still reads "SYSTEM"), else "UnknownUser"; ANSI, < 64 bytes.
std::string _Get_UserNameForJQ(void* devmode, void* printerData);

// A number item of the devmode or printer data; 0 when it cannot be read or is a text.
DWORD Halcyra_ItemNumber(void* devmode, void* printerData, DWORD id);
// A text item, read within its field; empty when it cannot be read.
std::u16string Halcyra_ItemText(void* devmode, void* printerData, DWORD id);
// Printer and port names of the printer in ANSI (at most 255 and 259 bytes); both stay empty when
// they cannot be had.
void Halcyra_PrinterNames(HANDLE printer, std::string& printerName, std::string& portName);

// The cover-sheet dialog's sample print: a one-page fax job to the first recipient (or one default
// destination) with item 0x17D set, which the device prints instead of sending. Its address and
// document-property files are the driver's own temporary files and are deleted on every path.
#pragma once

#include "core/zolt/fax_records.h"
#include "framework/setting_data.h"
#include "platform/win/types.h"

#include <string>

// A new empty driver temporary file (made exclusively, with a unique name, in the user's temporary
// folder, for the user alone: it holds passwords) into path (MAX_PATH characters); 0 when none can
// be made. There is no fixed fallback name.
BOOL MakeSamplePrintFilename(LPWSTR path);

// The sample's settings: copy := the page's current settings with a new address file in item 0x177
// holding one destination (the first recipient, else the default one) under the stored title and
// comment, item 0x17C 1 and item 0x17D 1; *first the destination, *port and *printer the printer's.
// The address file's path goes to addressPath; 0 on failure, with the file (if made) deleted.
BOOL MakeAddressInfoFile(HWND page, UiSettingData* copy, FaxAddressData* first, std::u16string* port,
                         std::u16string* printer, LPWSTR addressPath);

// Question 5029 filled with the port, the destination's number and name, the company's first line
// (up to CR LF) and the rest of the company, each insert no longer than 40 ANSI bytes.
BOOL GetPortNameMakePrintStartMessage(const FaxAddressData& destination, LPCWSTR port, std::u16string* text);

// Button 4101: asks, and on OK prints the sample through a printer DC. 1 when the job was printed,
// 0 when the user declined or a step failed.
int uiSamplePrint(HWND page);

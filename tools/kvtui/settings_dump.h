// --dump-settings: the settings a sheet returned and stored, item by item, each with the model's name
// for it (the data core's own short name beside it) and the name of the choice its value is: the
// devmode, the non-device data saved beside it with what is kept with them, and the printer data.
// Stored passwords are never printed.
#pragma once

#include "core/zolt/fax_records.h"
#include "driver_core.h"
#include "platform/win/types.h"

#include <vector>

namespace kvt::ui {

// Every item of the devmode (its NONDEVDAT too when it is the long form) under the heading "devmode".
void PrintDevmodeItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                       const std::vector<BYTE>& printerData);
// The non-device data a sheet saved beside the devmode it returned (short form): from the
// document-property file the devmode names when it says its data are kept in a file (items 0x176,
// 0x1B7), else from the printer data; with the fax destinations and hidden-mark settings kept with them.
void PrintNonDeviceData(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                        const std::vector<BYTE>& printerData);
// Fax destinations under a heading, one line each: number, name and the company when there is one.
void PrintFaxDestinations(const char* heading, const std::vector<FaxAddressData>& destinations);
// The printer's own fax destination list ("FaxSendList"), when it holds one.
void PrintFaxSendList(HANDLE printer);
// The printer's TrueType substitution table as stored ("FontSubTable"), pair by pair.
void PrintFontSubstitution(HANDLE printer);
// Every item of the printer data under the heading "printer data".
void PrintPrinterDataItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                           const std::vector<BYTE>& printerData);

}  // namespace kvt::ui

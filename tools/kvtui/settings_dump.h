// --dump-settings: the settings a sheet returned and stored, item by item, each with the model's name
// for it (the data core's own short name beside it) and the name of the choice its value is. Stored
// passwords are never printed.
#pragma once

#include "driver_core.h"
#include "platform/win/types.h"

#include <vector>

namespace kvt::ui {

// Every item of the devmode (its NONDEVDAT too when it is the long form) under the heading "devmode".
void PrintDevmodeItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                       const std::vector<BYTE>& printerData);
// Every item of the printer data under the heading "printer data".
void PrintPrinterDataItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                           const std::vector<BYTE>& printerData);

}  // namespace kvt::ui

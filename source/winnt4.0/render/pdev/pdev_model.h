// The model behind a PDEV: its device description, opened under the driver's lock, and the printer's
// data from the spooler, converted to this driver's layout.
#pragma once

namespace kvt::render {

struct Pdev;

// Opens the device description the engine names for the PDEV's device; false when it cannot.
bool OpenPdevModel(Pdev* pdev);
// The printer data through the printer handle; false when it cannot be read or converted.
bool LoadPdevPrinterData(Pdev* pdev);
void ClosePdevModel(Pdev* pdev);

}  // namespace kvt::render

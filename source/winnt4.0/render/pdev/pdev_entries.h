// Workers of the PDEV and surface entries.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

// On success the handle holds one resource-service use, which DDI_DrvDisablePDEV gives back.
DHPDEV DDI_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns,
                         ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV engineDevice,
                         LPWSTR deviceName, HANDLE printer);
BOOL DDI_DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev);
VOID DDI_DrvCompletePDEV(DHPDEV pdev, HDEV engineDevice);
VOID DDI_DrvDisablePDEV(DHPDEV pdev);
// The surface covers the current form's imageable area at the devmode's print quality; the PDEV
// keeps the handle.
HSURF DDI_DrvEnableSurface(DHPDEV pdev);
VOID DDI_DrvDisableSurface(DHPDEV pdev);

}  // namespace kvt::render

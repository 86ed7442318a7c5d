#include "winnt4.0/render/pdev/pdev_entries.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

DHPDEV DDI_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patternCount, HSURF* patterns, ULONG, ULONG* gdiInfo,
                         ULONG, DEVINFO* devInfo, HDEV engineDevice, LPWSTR, HANDLE printer) {
  if (gdiInfo == nullptr || devInfo == nullptr || engineDevice == nullptr || printer == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Pdev* pdev = CreatePdev(devmode, printer, engineDevice);
  if (pdev == nullptr) return nullptr;
  for (ULONG i = 0; patterns != nullptr && i < patternCount; ++i) patterns[i] = nullptr;
  return HandleOf(pdev);
}

BOOL DDI_DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev) { return ResetPdev(PdevOf(oldPdev), PdevOf(newPdev)); }

VOID DDI_DrvCompletePDEV(DHPDEV handle, HDEV engineDevice) {
  Pdev* pdev = PdevOf(handle);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  pdev->engineDevice = engineDevice;
}

VOID DDI_DrvDisablePDEV(DHPDEV handle) {
  Pdev* pdev = PdevOf(handle);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  stream::psinitbuf(&pdev->stream);
  FreePdev(pdev);
}

// The engine's device surfaces are not part of its stand-in yet: no surface can be made.
HSURF DDI_DrvEnableSurface(DHPDEV handle) {
  EngSetLastError(bValidatePDEV(PdevOf(handle)) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  return nullptr;
}

VOID DDI_DrvDisableSurface(DHPDEV handle) {
  Pdev* pdev = PdevOf(handle);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  pdev->surface = nullptr;
}

}  // namespace kvt::render

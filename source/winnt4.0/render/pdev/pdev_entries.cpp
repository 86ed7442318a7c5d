#include "winnt4.0/render/pdev/pdev_entries.h"

#include <cstring>

#include "core/util/resource_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/engine_surface.h"
#include "winnt4.0/render/pdev/device_caps.h"
#include "winnt4.0/render/pdev/form_select.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_model.h"

namespace kvt::render {

namespace {

constexpr FLONG kSurfaceHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_STROKEPATH | HOOK_FILLPATH |
                                HOOK_STROKEANDFILLPATH | HOOK_COPYBITS;
constexpr LONG kPdevEntriesFormUnitsPerInch = 18432;

// Every PDEV holds one use of the resource service, which records the driver file and its folder on
// the first use. A PDEV needs its driver file. The module loaded to check it is not handed over: the
// service would keep the handle past the free here, and it reads string 32767 (the resource module's
// name) from the recorded driver file itself when it first needs the resource module.
bool StartResourceUse(HDEV engineDevice) {
  LPWSTR driver = EngGetDriverName(engineDevice);
  HANDLE module = driver != nullptr ? EngLoadModule(driver) : nullptr;
  if (module == nullptr) return false;
  EngFreeModule(module);
  return resource_startToUse(nullptr, driver) == TRUE;
}

// The model, the printer data, the forms and what the engine is told; false frees nothing.
bool SetUpPdev(Pdev* pdev, const AppMarginSlot& slot, ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize,
               DEVINFO* devInfo) {
  if (!OpenPdevModel(pdev) || !LoadPdevPrinterData(pdev) || !SetFormMetrics(pdev)) return false;
  AppMargin margin{};
  if (slot.present) std::memcpy(&margin, slot.record, sizeof(margin));
  return FillPsDevCaps(pdev, slot.present ? &margin : nullptr, gdiInfoSize, gdiInfo) &&
         FillPsDevInfo(pdev, devInfoSize, devInfo);
}

LONG FormPixels(LONG formUnits, LONG resolution) {
  return static_cast<LONG>(static_cast<int64_t>(formUnits) * resolution / kPdevEntriesFormUnitsPerInch);
}

}  // namespace

DHPDEV DDI_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                         ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV engineDevice, LPWSTR,
                         HANDLE printer) {
  if (gdiInfo == nullptr || devInfo == nullptr || engineDevice == nullptr || printer == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  AppMarginSlot slot{};
  Pdev* pdev = CreatePdev(devmode, printer, engineDevice, &slot);
  if (pdev == nullptr) return nullptr;
  if (!StartResourceUse(engineDevice)) {
    FreePdev(pdev);
    return nullptr;
  }
  if (!SetUpPdev(pdev, slot, gdiInfoSize, gdiInfo, devInfoSize, devInfo)) {
    FreePdev(pdev);
    resource_unload();
    return nullptr;
  }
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
  resource_unload();
}

HSURF DDI_DrvEnableSurface(DHPDEV handle) {
  Pdev* pdev = PdevOf(handle);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const FormMetrics& form = pdev->currentForm;
  const LONG resolution = PublicDevmode(pdev)->dmPrintQuality;
  const SIZEL size{FormPixels(form.imageableRight - form.imageableLeft, resolution),
                   FormPixels(form.imageableBottom - form.imageableTop, resolution)};
  HSURF surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), size, BMF_24BPP);
  if (surface == nullptr) return nullptr;
  if (!EngAssociateSurface(surface, pdev->engineDevice, kSurfaceHooks)) {
    EngDeleteSurface(surface);
    return nullptr;
  }
  // A second enable replaces the surface instead of leaking the first.
  if (pdev->surface != nullptr) EngDeleteSurface(pdev->surface);
  pdev->surface = surface;
  return surface;
}

VOID DDI_DrvDisableSurface(DHPDEV handle) {
  Pdev* pdev = PdevOf(handle);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  if (pdev->surface != nullptr) EngDeleteSurface(pdev->surface);
  pdev->surface = nullptr;
}

}  // namespace kvt::render

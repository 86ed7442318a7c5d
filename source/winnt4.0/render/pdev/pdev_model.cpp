/*
 * Opens, uses and closes the device description of a PDEV, which LoadPdevPrinterData needs open
 * before it can convert the printer's data.
 */
#include "winnt4.0/render/pdev/pdev_model.h"

#include "core/handle/cddd_handle.h"
#include "core/store/printer_data_access.h"
#include "core/util/device_kind.h"
#include "platform/engine/engine_module.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr WORD kDeviceKindFax = 2;

}  // namespace

bool OpenPdevModel(Pdev* pdev) {
  LPWSTR path = EngGetPrinterDataFileName(pdev->engineDevice);
  HSEMAPHORE lock = DddSemaphore();
  if (path == nullptr || lock == nullptr) return false;
  // Two PDEVs may be enabled at once on different threads; the reader set-up is not shared-safe.
  EngAcquireSemaphore(lock);
  pdev->ddd = cddd_OpenPath(path);
  EngReleaseSemaphore(lock);
  if (pdev->ddd == nullptr) return false;
  // The fax answer is kept twice, for the PDEV and for the stream's fax record, and both must
  // agree.
  pdev->isFax = qvLib_WhatDevice(pdev->ddd->main, pdev->ddd->linked) == kDeviceKindFax ? 1 : 0;
  pdev->faxInfo.faxDevice = pdev->isFax;
  return true;
}

bool LoadPdevPrinterData(Pdev* pdev) {
  return pd_GetPrinterData(pdev->printer, pdev->printerData, pdev->ddd) == TRUE;
}

// Clearing the pointer makes a second close harmless and lets PdevCapability answer false
// afterwards.
void ClosePdevModel(Pdev* pdev) {
  if (pdev->ddd != nullptr) cddd_Close(pdev->ddd);
  pdev->ddd = nullptr;
}

}  // namespace kvt::render

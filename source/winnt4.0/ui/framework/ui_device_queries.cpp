/*
 * Answers questions about the device and its current settings, and acts on some of the answers: it
 * writes a matching print quality and puts a chosen icon into a control. Items are read through
 * uiReadItem and written through ddm_SetValue, while device traits come from the capability checks
 * and the device kind.
 */
#include "framework/ui_device_queries.h"

#include "core/devmode/ddm_access.h"
#include "core/util/capability.h"
#include "core/util/device_kind.h"
#include "framework/dispatch.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_item_read.h"
#include "framework/ui_queries.h"
#include "core/util/resource_service.h"
#include "platform/user/controls.h"
#include "platform/user/images.h"
#include "platform/user/propsheet.h"
#include "platform/user/com.h"

namespace {

constexpr DDMID kResolution = 271;
constexpr DDMID kDepth = 443;
constexpr DDMID kPrintQuality = 20;
constexpr DDMID kYResolution = 21;
constexpr DWORD kCapQualityByResolution = 0x80000;
constexpr DWORD kCapAccountingComponent = kCapabilityNumberBase + 0x2B;

constexpr DWORD kInprocServerOrHandler = 0x1 | 0x2;
// The outside accounting component and the interface this system asks it for.
constexpr CLSID kAccountingClass = {0x6C3A4F10, 0x52D1, 0x4B8E, {0x9A, 0x27, 0x31, 0x4D, 0x8E, 0x60, 0xB2, 0x15}};
constexpr IID kAccountingInterface = {0x6C3A4F11, 0x52D1, 0x4B8E, {0x9A, 0x27, 0x31, 0x4D, 0x8E, 0x60, 0xB2, 0x15}};

// The print quality the resolution gives, or 0 for none.
SHORT QualityOfResolution(LONG resolution) {
  // The cases are resolution codes, not dpi: 257 and 776 give 600, 264 gives 300. A result of 0
  // tells the caller to leave the quality as it is.
  switch (resolution) {
    case 257:
    case 776: return 600;
    case 264: return 300;
    default: return 0;
  }
}

}  // namespace

const CLSID& uiAccountingComponentClass() { return kAccountingClass; }
const IID& uiAccountingComponentInterface() { return kAccountingInterface; }

BOOL uiCom_IsFaxDriver(const UiData* data) {
  if (data == nullptr || data->ddd == nullptr) return FALSE;
  return qvLib_WhatDevice(data->ddd->main, data->ddd->linked) == kDeviceFax ? TRUE : FALSE;
}

BOOL uiCom_GetDmWordValue(const MsgInfo* info, DDMID id, LONG* value) {
  if (info == nullptr || value == nullptr) return FALSE;
  return uiReadItem(info->devmode, info->printerData, id, value);
}

BOOL uiCom_SetPrintQualityXY(KVTDEVMODE* devmode, PrinterData* printerData, SHORT dpi) {
  // The first failed write ends the loop, so when item 21 fails, item 20 already holds the new
  // value.
  for (DDMID id : {kPrintQuality, kYResolution}) {
    if (ddm_SetValue(id, devmode, printerData, DdmTypeI16, sizeof dpi, &dpi) != DdmOk) return FALSE;
  }
  return TRUE;
}

BOOL uiCom_SetPrtQltyByDpthAndRsltn(const MsgInfo* info, DDMID changed) {
  if (info == nullptr) return FALSE;
  const UiData* data = uiGetUiData(info->dialog);
  // Without the capability the quality isn't tied to anything, which counts as success.
  if (data == nullptr || !qvLib_CheckCapability(data->capabilities, kCapQualityByResolution)) return TRUE;
  SHORT quality = 0;
  if (changed == kResolution) {
    LONG depth = 0;
    if (!uiReadItem(info->devmode, info->printerData, kDepth, &depth)) return FALSE;
    if (depth == 0) quality = 300;
  } else {
    LONG resolution = 0;
    if (!uiReadItem(info->devmode, info->printerData, kResolution, &resolution)) return FALSE;
    quality = QualityOfResolution(resolution);
  }
  // Having no quality to set is a success too; both items keep their values.
  if (quality == 0) return TRUE;
  return uiCom_SetPrintQualityXY(info->devmode, info->printerData, quality);
}

BOOL uiCom_IsEnableAltQMR(CdddHandle* ddd, BOOL* usable) {
  if (usable == nullptr) return FALSE;
  *usable = FALSE;
  // A null ddd is answered like a missing capability: the call succeeds and *usable stays FALSE.
  if (ddd == nullptr || !qvLib_CheckCapability_Indirect(ddd->main, kCapAccountingComponent)) return TRUE;
  const HRESULT started = CoInitialize(nullptr);
  IUnknown* component = nullptr;
  // Creating the component is the test itself; only the answer is kept, not the object.
  if (SUCCEEDED(CoCreateInstance(kAccountingClass, nullptr, kInprocServerOrHandler, kAccountingInterface,
                                 reinterpret_cast<LPVOID*>(&component))) &&
      component != nullptr) {
    // The reference has to go before CoUninitialize below, which may unload the component's
    // server.
    component->Release();
    *usable = TRUE;
  }
  // S_FALSE, for COM already started on this thread, also counts as success and needs its own
  // CoUninitialize. A failed start must not be balanced, or it would undo someone else's.
  if (SUCCEEDED(started)) CoUninitialize();
  return TRUE;
}

int uiCom_DrawIconByUiSetting(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row,
                              UiIconChooser chooser) {
  if (info == nullptr || row == nullptr || chooser == nullptr) return 0;
  if (message != UIMSG_REDISPLAY && uiNotifyCode(message, lParam) != static_cast<UINT>(PSN_SETACTIVE)) return 0;
  UINT iconId = 0;
  // A nonzero answer means no icon was chosen, so the control keeps the one it has.
  if (chooser(info, uiTab_GetNowFuncID(info->dialog, row), row->controlId, &iconId) != 0) return 0;
  // LoadIconW gives a shared icon that must not be destroyed, so no handle is kept for cleanup.
  HICON icon = LoadIconW(resource_get_hInstance_forIcon(), MAKEINTRESOURCEW(iconId));
  if (icon != nullptr) SendDlgItemMessageW(info->dialog, row->controlId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  return 0;
}

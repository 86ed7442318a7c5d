#include "fax/fax_page_items.h"

#include "core/handle/cddd_handle.h"
#include "core/util/capability.h"
#include "core/util/device_kind.h"

#include "core/devmode/ddm_access.h"
#include "framework/ui_accessors.h"

#include <algorithm>

BOOL uiFaxReadTextItem(HWND window, DDMID id, std::u16string* text) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (text == nullptr || !uiGetDdmPrtDataByHDlg(window, &devmode, &printerData)) return FALSE;
  DWORD type = DdmTypeSame, bytes = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &bytes, &value) != DdmOk || type != DdmTypeWStr || value == 0) {
    return FALSE;
  }
  const auto* start = reinterpret_cast<LPCWSTR>(value);
  const LPCWSTR end = start + bytes / sizeof(WCHAR);
  const LPCWSTR stop = std::find(start, end, u'\0');
  if (stop == end) return FALSE;
  text->assign(start, stop);
  return TRUE;
}

BOOL uiFaxIsSimpleController(HWND window) {
  constexpr DWORD kSimpleController = kCapabilityNumberBase + 41;
  CdddHandle* ddd = uiGetCFileInfoByHDlg(window);
  return ddd != nullptr && qvLib_CheckCapability_Indirect(ddd->main, kSimpleController);
}

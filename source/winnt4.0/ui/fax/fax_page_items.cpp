#include "fax/fax_page_items.h"

#include "core/handle/cddd_handle.h"
#include "core/util/capability.h"
#include "core/util/device_kind.h"

#include "core/devmode/ddm_access.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"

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

void uiFaxReadLineKit(HWND window, FaxLineKit* kit) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (kit == nullptr) return;
  *kit = FaxLineKit{};
  if (!uiGetDdmPrtDataByHDlg(window, &devmode, &printerData)) return;
  auto number = [&](DDMID id) {
    LONG value = 0;
    return uiReadItem(devmode, printerData, id, &value) ? value : 0;
  };
  std::u16string outside, extension;
  uiFaxReadTextItem(window, 0x1415, &outside);
  uiFaxReadTextItem(window, 0x1417, &extension);
  kit->item4111 = static_cast<DWORD>(number(0x100F));
  outside.copy(kit->textA, 5);
  kit->switchA = static_cast<WORD>(number(0x1416));
  extension.copy(kit->textB, 5);
  kit->switchB = static_cast<WORD>(number(0x1418));
  kit->switchC = static_cast<WORD>(number(0x1419));
}

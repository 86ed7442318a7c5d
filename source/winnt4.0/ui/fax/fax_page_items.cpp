/*
 * Answers questions the fax pages ask about a window, starting from nothing but its handle. The
 * helpers look up the window's devmode and printer data, or its device description, and read
 * single items from there. A failed lookup is reported through the result, so callers can tell it
 * from a real value where the difference matters.
 */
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
  // The type is tested as well, because the value of a number item must not be used as an address.
  if (ddm_GetValue(id, devmode, printerData, &type, &bytes, &value) != DdmOk || type != DdmTypeWStr || value == 0) {
    return FALSE;
  }
  const auto* start = reinterpret_cast<LPCWSTR>(value);
  const LPCWSTR end = start + bytes / sizeof(WCHAR);
  const LPCWSTR stop = std::find(start, end, u'\0');
  // A text with no NUL inside the item is refused, not cut; *text is then left alone.
  if (stop == end) return FALSE;
  text->assign(start, stop);
  return TRUE;
}

BOOL uiFaxIsSimpleController(HWND window) {
  constexpr DWORD kSimpleController = kCapabilityNumberBase + 41;
  CdddHandle* ddd = uiGetCFileInfoByHDlg(window);
  return ddd != nullptr && qvLib_CheckCapability_Indirect(ddd->main, kSimpleController);
}

namespace {

constexpr DDMID kItemLineKitWord = 0x100F, kItemG4 = 0x1010, kItemExtensionMemory = 0x1011;
constexpr DDMID kPageOutsideAccessItem = 0x1415, kItemOutsidePort = 0x1416, kPageExtensionAccessItem = 0x1417;
constexpr DDMID kItemExtensionPort = 0x1418, kItemNoLinePort = 0x1419;

// Three-way answer: -1 counts as true in a plain test, so compare with 1 to ask whether the option
// is installed.
int OptionInstalled(HWND window, DDMID id) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  LONG value = 0;
  if (!uiGetDdmPrtDataByHDlg(window, &devmode, &printerData) || !uiReadItem(devmode, printerData, id, &value)) return -1;
  return value == 1 ? 1 : 0;
}

}  // namespace

int uiIsG4Kit(HWND window) { return OptionInstalled(window, kItemG4); }

int uiIsExtMemory(HWND window) { return OptionInstalled(window, kItemExtensionMemory); }

BOOL uiMakeLineKitInfo(HWND window, LineKitInfo* kit) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (kit == nullptr) return FALSE;
  *kit = LineKitInfo{};
  if (!uiGetDdmPrtDataByHDlg(window, &devmode, &printerData)) return FALSE;
  // Reading goes on after a failure, so one missing item still leaves the others filled in; only
  // the final result tells.
  bool complete = true;
  auto number = [&](DDMID id) {
    LONG value = 0;
    if (!uiReadItem(devmode, printerData, id, &value)) complete = false;
    return value;
  };
  auto text = [&](DDMID id, WCHAR* field) {
    std::u16string value;
    if (!uiFaxReadTextItem(window, id, &value)) complete = false;
    // Copies at most five characters and writes no NUL; a shorter text ends properly because the
    // record was cleared above.
    value.copy(field, 5);
  };
  kit->item4111 = static_cast<DWORD>(number(kItemLineKitWord));
  text(kPageOutsideAccessItem, kit->textA);
  kit->switchA = static_cast<WORD>(number(kItemOutsidePort));
  text(kPageExtensionAccessItem, kit->textB);
  kit->switchB = static_cast<WORD>(number(kItemExtensionPort));
  kit->switchC = static_cast<WORD>(number(kItemNoLinePort));
  return complete ? TRUE : FALSE;
}

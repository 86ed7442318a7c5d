/*
 * Reads one numeric item as a LONG. A signed 16-bit item is sign-extended, so 0xFFFF becomes -1;
 * string and font items are refused and leave *value untouched.
 */
#include "framework/ui_item_read.h"

#include "core/devmode/ddm_access.h"

BOOL uiReadItem(KVTDEVMODE* devmode, PrinterData* printerData, DDMID id, LONG* value) {
  if (value == nullptr || (devmode == nullptr && printerData == nullptr)) return FALSE;
  DWORD type = DdmTypeSame, size = 0;
  ULONG_PTR raw = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &raw) != DdmOk) return FALSE;
  switch (type) {
    case DdmTypeI16: *value = static_cast<SHORT>(raw); break;
    case DdmTypeWStr:
    case DdmTypeLogFont: return FALSE;
    default: *value = static_cast<LONG>(raw); break;
  }
  return TRUE;
}

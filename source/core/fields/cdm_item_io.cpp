/*
 * Moves numbers between a 32-bit LONG and an item's own width, asking ddm_GetValue for the stored
 * type before either conversion.
 */
#include "core/fields/cdm_item_io.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"

BOOL cdm_ReadNumber(DWORD id, void* devmode, void* printerData, LONG* value) {
  if (value == nullptr) return FALSE;
  DWORD type = 0, size = 0;
  ULONG_PTR raw = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &raw) != DdmOk) return FALSE;
  switch (type) {
    // Only this type needs its sign restored: a raw 0xFFFF becomes -1 here, not 65535.
    case DdmTypeI16:
      *value = static_cast<SHORT>(raw);
      return TRUE;
    case DdmTypeWStr:
    case DdmTypeLogFont:
      return FALSE;
    default:
      *value = static_cast<LONG>(static_cast<DWORD>(raw));
      return TRUE;
  }
}

BOOL cdm_WriteNumber(DWORD id, void* devmode, void* printerData, LONG value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  // The current value is fetched only for its type and size; the caller must pass a number that
  // fits them, as no range is checked.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &current) != DdmOk) return FALSE;
  if (type == DdmTypeWStr || type == DdmTypeLogFont) return FALSE;
  // Little-endian: the first size bytes of the number are its value in the item's width.
  const DWORD number = static_cast<DWORD>(value);
  return ddm_SetValue(id, devmode, printerData, type, size, &number) == DdmOk ? TRUE : FALSE;
}

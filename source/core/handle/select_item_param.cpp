/*
 * Fills the records a handler callback answers with for select items: method, count and name for
 * the item, then one choice per call. The choice setters read record->index, which must be set
 * beforehand, and write value, type and name for that choice alone. A return of FALSE means that
 * nothing was written to the record.
 */
#include "core/handle/select_item_param.h"

#include "core/devmode/ddm_items.h"
#include "core/fields/cdm_helpers.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

void CopyName(LPCWSTR text, WCHAR* name) {
  // At most 127 characters are copied, which leaves room for the terminator; a null text gives an
  // empty name.
  int n = 0;
  while (text != nullptr && text[n] != u'\0' && n < kSelectNameChars - 1) ++n;
  if (n > 0) std::memcpy(name, text, n * sizeof(WCHAR));
  name[n] = u'\0';
}

void LoadName(int id, WCHAR* name) {
  name[0] = u'\0';
  HINSTANCE resource = resource_get_hInstance();
  if (id >= 0 && resource != nullptr) LoadStringW(resource, static_cast<UINT>(id), name, kSelectNameChars);
}

BOOL SetNumber(CdmSelectDataParam* record, LONG value, WORD valueType) {
  // Going through DWORD keeps the upper half of a 64-bit value zero: -1 is stored as 0xFFFFFFFF,
  // not sign-extended.
  record->value = static_cast<ULONG_PTR>(static_cast<DWORD>(value));
  record->valueType = valueType;
  record->name[0] = u'\0';
  return TRUE;
}

}  // namespace

BOOL cdmSetParamSelectItemInfoData(WORD method, LONG count, int nameId, CdmSelectInfoParam* record) {
  if (record == nullptr) return FALSE;
  record->method = method;
  record->count = count;
  LoadName(nameId, record->name);
  return TRUE;
}

BOOL cdmSetParamSelectItemListData(int stringIdBase, LPCWSTR name, const void* value, WORD valueType,
                                   CdmSelectDataParam* record) {
  if (record == nullptr || value == nullptr) return FALSE;
  if (stringIdBase >= 0) {
    // With base 500, index 2 loads string 502.
    LoadName(stringIdBase + record->index, record->name);
  } else {
    CopyName(name, record->name);
  }
  record->valueType = valueType;
  // A string is passed on by pointer, so the text must stay alive until the builder has copied it.
  record->value = valueType == DdmTypeWStr ? reinterpret_cast<ULONG_PTR>(value)
                                            : static_cast<ULONG_PTR>(static_cast<DWORD>(cdmDmConvertLONG(valueType, value)));
  return TRUE;
}

BOOL cdmSetParamSelectItemMaxMinData(LONG lower, LONG upper, LONG step, WORD valueType, CdmSelectDataParam* record) {
  if (record == nullptr || record->index < 0 || record->index > 2) return FALSE;
  const LONG values[3] = {lower, upper, step};
  return SetNumber(record, values[record->index], valueType);
}

BOOL cdmSetParamSelectItemBoolData(LONG off, LONG on, WORD valueType, CdmSelectDataParam* record) {
  if (record == nullptr || record->index < 0 || record->index > 1) return FALSE;
  return SetNumber(record, record->index == 0 ? off : on, valueType);
}

BOOL cdmSetParamSelectItemInputData(LONG lower, LONG upper, CdmSelectDataParam* record) {
  if (record == nullptr || record->index < 0 || record->index > 2) return FALSE;
  const LONG values[3] = {lower, upper, 0};
  return SetNumber(record, values[record->index], DdmTypeI32);
}

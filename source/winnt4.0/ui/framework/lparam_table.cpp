/*
 * Makes, restores and frees the settings record of a window. A new table holds two copies of the
 * source, one to edit and one to go back to; the renewal copy appears when one is passed in or at
 * the first uiLParamRenewalSettingData. Cancelling then copies renewal or cancel back over
 * current.
 */
#include "framework/lparam_table.h"

#include "platform/win/memory.h"

namespace {

// target := a new copy of source.
bool MakeCopy(UiSettingData* target, const UiSettingData* source) {
  if (!uiSetDat_AllocSettingData(target)) return false;
  // A failed copy frees the target again, so the caller has no half-filled copy to deal with.
  if (uiSetDat_MemcpySettingData(target, source)) return true;
  uiSetDat_FreeSettingData(target);
  return false;
}

// On failure the lists made so far stay in the table; the caller deletes the table, which destroys
// them.
bool MakeLists(UiLParamTbl* table) {
  for (UiComChainList*& list : table->keep) {
    list = uiComChainListCreate();
    if (list == nullptr) return false;
  }
  table->tables = static_cast<UiDataTablePair*>(GlobalAlloc(GPTR, sizeof(UiDataTablePair)));
  if (table->tables == nullptr) return false;
  table->tables->displayStates = uiComChainListCreate();
  table->tables->constraintInfo = uiComChainListCreate();
  return table->tables->displayStates != nullptr && table->tables->constraintInfo != nullptr;
}

}  // namespace

UiLParamTbl* uiLParamMakeLParamTbl(HWND owner, UiData* uiData, const UiSettingData* source,
                                   const UiSettingData* renewal) {
  if (uiData == nullptr || !uiSetDat_IsExistSettingData(source)) return nullptr;
  // GPTR zero-fills, so uiLParamDeleteLParamTbl can take a table at any stage of building: parts
  // not reached yet are null.
  auto* table = static_cast<UiLParamTbl*>(GlobalAlloc(GPTR, sizeof(UiLParamTbl)));
  if (table == nullptr) return nullptr;
  table->uiData = uiData;
  table->owner = owner;
  bool made = MakeCopy(&table->current, source) && MakeCopy(&table->cancel, source);
  if (made && uiSetDat_IsExistSettingData(renewal)) made = MakeCopy(&table->renewal, renewal);
  if (!made || !MakeLists(table)) {
    uiLParamDeleteLParamTbl(&table);
    return nullptr;
  }
  return table;
}

BOOL uiLParamDeleteLParamTbl(UiLParamTbl** table) {
  if (table == nullptr) return FALSE;
  UiLParamTbl* doomed = *table;
  // A table already deleted counts as success, so a second call through the same pointer returns
  // 1.
  if (doomed == nullptr) return TRUE;
  uiLParamDeleteSettingData(doomed);
  for (UiComChainList*& list : doomed->keep) uiComChainListDestroy(&list);
  if (doomed->tables != nullptr) {
    uiComChainListDestroy(&doomed->tables->displayStates);
    uiComChainListDestroy(&doomed->tables->constraintInfo);
    GlobalFree(doomed->tables);
  }
  GlobalFree(doomed);
  *table = nullptr;
  return TRUE;
}

void uiLParamDeleteSettingData(UiLParamTbl* table) {
  if (table == nullptr) return;
  uiSetDat_FreeSettingData(&table->current);
  uiSetDat_FreeSettingData(&table->cancel);
  uiSetDat_FreeSettingData(&table->renewal);
}

BOOL uiLParamCancelSettingData(UiLParamTbl* table, BOOL useCancel) {
  if (table == nullptr || table->current.devmode == nullptr) return FALSE;
  // With useCancel 0 and no renewal copy yet, the cancel copy is used, the same as with useCancel
  // set.
  const bool fromRenewal = !useCancel && uiSetDat_IsExistSettingData(&table->renewal);
  return uiSetDat_MemcpySettingData(&table->current, fromRenewal ? &table->renewal : &table->cancel);
}

BOOL uiLParamRenewalSettingData(UiLParamTbl* table) {
  if (table == nullptr) return FALSE;
  if (!uiSetDat_IsExistSettingData(&table->renewal)) return MakeCopy(&table->renewal, &table->current);
  return uiSetDat_MemcpySettingData(&table->renewal, &table->current);
}

/*
 * Keeps records that pair a key with a caller's object pointer, in one of the lists of the
 * dialog's window table. Add, get and delete first pick the list by kind, then search it by the
 * key pair. The records are allocated and freed here; the objects stay the caller's.
 */
#include "framework/keep_data.h"

#include "framework/msg_info.h"
#include "platform/win/memory.h"

UiComChainList* uiTabSearchCtlKeepDataHandlePtr(int kind, HWND dialog) {
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  if (table == nullptr || kind < 0 || kind >= UI_KEEP_KINDS) return nullptr;
  return table->keep[kind];
}

// On 64-bit Windows the cast keeps the low 32 bits of the handle, as the list keys are LONG.
LONG uiTabKeepKey(HWND dialog) { return static_cast<LONG>(reinterpret_cast<ULONG_PTR>(dialog)); }

int uiTabAddCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2, void* object) {
  UiComChainList* list = uiTabSearchCtlKeepDataHandlePtr(kind, dialog);
  if (object == nullptr || list == nullptr) return -1;
  if (uiTabSearchCtlKeepData(list, nullptr, key, key2) != nullptr) return 2;
  auto* record = static_cast<UiCtlKeepData*>(GlobalAlloc(GPTR, sizeof(UiCtlKeepData)));
  if (record == nullptr) return -1;
  *record = {key, object};
  // A record that did not get into the list has no other holder, so it is freed here.
  if (!uiComChainListAdd(list, key, key2, record)) {
    GlobalFree(record);
    return -1;
  }
  return 0;
}

void* uiTabGetCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2) {
  const UiCtlKeepData* record =
      uiTabSearchCtlKeepData(uiTabSearchCtlKeepDataHandlePtr(kind, dialog), nullptr, key, key2);
  return record == nullptr ? nullptr : record->object;
}

UiCtlKeepData* uiTabSearchCtlKeepData(const UiComChainList* list, const void*, LONG key, LONG key2) {
  return static_cast<UiCtlKeepData*>(uiComChainListSearch(list, key, key2));
}

BOOL uiTabDelCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2) {
  UiComChainList* list = uiTabSearchCtlKeepDataHandlePtr(kind, dialog);
  UiCtlKeepData* record = uiTabSearchCtlKeepData(list, nullptr, key, key2);
  if (record == nullptr) return FALSE;
  // The record was looked up first because its pointer is still needed for the free after the
  // entry is gone.
  uiComChainListDelete(list, key, key2);
  GlobalFree(record);
  return TRUE;
}

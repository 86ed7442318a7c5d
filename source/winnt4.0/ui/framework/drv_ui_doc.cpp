/*
 * Builds, looks up and frees the per-sheet data that a sheet's windows share. Creation fills a
 * table indexed by dialog number and then adds the select list; a failure on the way goes through
 * the same destroy routine as a normal end. The lookups share one range check and hand out
 * pointers into the doc, so these are valid only until it is destroyed.
 */
#include "framework/drv_ui_doc.h"

#include "framework/page_tables.h"
#include "platform/win/memory.h"

UiControlInfo* uiCreateControlInfo(const UiControlInfo* info) {
  if (info == nullptr) return nullptr;
  auto* copy = static_cast<UiControlInfo*>(GlobalAlloc(GPTR, sizeof(UiControlInfo)));
  if (copy == nullptr) return nullptr;
  *copy = *info;
  copy->rebuild = 0;
  return copy;
}

DrvUiDoc* uiData_CreateDrvUiDoc(const UiWndInfo* const* windows, int count) {
  if (windows == nullptr || count < 0) return nullptr;
  // GPTR zeroes the block, so a null slot means the number is not taken yet.
  auto* doc = static_cast<DrvUiDoc*>(GlobalAlloc(GPTR, sizeof(DrvUiDoc)));
  if (doc == nullptr) return nullptr;
  bool made = true;
  for (int i = 0; i < count && made; ++i) {
    const UiWndInfo* window = windows[i];
    // Such an entry is skipped and does not fail the sheet.
    if (window == nullptr || window->dialogNo < 0 || window->dialogNo >= UI_DLGNO_COUNT) continue;
    UiControlInfo*& slot = doc->controls[window->dialogNo];
    // A window without controls leaves its number free for a later one.
    if (slot != nullptr || window->controls == nullptr) continue;  // the first window of a number wins
    slot = uiCreateControlInfo(window->controls);
    made = slot != nullptr;
  }
  if (made) doc->selectInfo = uiComChainListCreate();
  if (!made || doc->selectInfo == nullptr) {
    uiData_DestroyDrvUiDoc(doc);
    return nullptr;
  }
  return doc;
}

BOOL uiData_DestroyDrvUiDoc(DrvUiDoc* doc) {
  if (doc == nullptr) return FALSE;
  for (UiControlInfo* copy : doc->controls) {
    if (copy != nullptr) GlobalFree(copy);
  }
  // Select lists still referenced when the sheet ends go with it.
  UiComChainNode* next = nullptr;
  for (void* record = uiComChainListSeqSearchStart(doc->selectInfo, &next); record != nullptr;
       record = uiComChainListSeqSearchNext(next, &next)) {
    auto* select = static_cast<UiSelInfo*>(record);
    // The information goes first, as its pointer is in the record freed next.
    if (select->info != nullptr) cdmSelectInfoFree(select->info);
    GlobalFree(select);
  }
  uiComChainListDestroy(&doc->selectInfo);
  GlobalFree(doc);
  return TRUE;
}

UiControlInfo* uiDrvUiDoc_GetControlInfo(const DrvUiDoc* doc, LONG dialogNo) {
  if (doc == nullptr || dialogNo < 0 || dialogNo >= UI_DLGNO_COUNT) return nullptr;
  return doc->controls[dialogNo];
}

BOOL uiDrvUiDoc_GetControlTblPtrAndNum(const DrvUiDoc* doc, LONG dialogNo, const UiControlTbl** rows, WORD* count) {
  const UiControlInfo* info = uiDrvUiDoc_GetControlInfo(doc, dialogNo);
  if (info == nullptr || rows == nullptr || count == nullptr) return FALSE;
  *rows = info->rows;
  *count = info->rowCount;
  return TRUE;
}

int uiDrvUiDoc_GetControlInfoNum(const DrvUiDoc* doc, LONG dialogNo) {
  const UiControlInfo* info = uiDrvUiDoc_GetControlInfo(doc, dialogNo);
  // -1 keeps a missing dialog distinct from one with 0 rows.
  return info == nullptr ? -1 : info->rowCount;
}

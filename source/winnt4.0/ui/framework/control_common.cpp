/*
 * Turns constraint actions and page rules into the shown and enabled state of windows, and looks
 * after the pictures, changed items and choice tables those windows use. Pictures travel through
 * holder blocks in the keep data: uiCreatePicList fills them, the two getters read them and
 * uiDestroyPicList releases them under the same key. uiSelectinfoReMake replaces an item's select
 * list first and its constraint records second, because the number of records is taken from the
 * new list.
 */
#include "framework/control_common.h"

#include "core/constraint/const_engine.h"
#include "core/fields/cdm_helpers.h"
#include "core/handle/select_item_info.h"
#include "core/paper/user_paper_name.h"
#include "core/util/resource_service.h"
#include "framework/keep_data.h"
#include "framework/page_tables.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"

namespace {

// Action 15: shown but not selectable, like 1; 14 makes an edit read-only.
constexpr SHORT kActionShownDisabled = 15;
constexpr SHORT kActionReadOnly = 14;
constexpr LONG kPictureListEnd = -1;

// A kept picture handle: the holder block is the kept object.
template <typename Handle>
Handle* KeptHandle(MsgInfo* info, int kind, LONG id) {
  return static_cast<Handle*>(uiTabGetCtlKeepDataX(kind, info->dialog, id, uiTabKeepKey(info->dialog)));
}

// On false the holder is gone and the handle still belongs to the caller, who has to release it if
// it needs releasing.
template <typename Handle>
bool Keep(MsgInfo* info, int kind, LONG id, Handle handle) {
  auto* holder = static_cast<Handle*>(GlobalAlloc(GPTR, sizeof(Handle)));
  if (holder == nullptr) return false;
  *holder = handle;
  // 0 means the entry was added; from then on the keep data refers to the holder, so it is freed
  // here only on the other results.
  if (uiTabAddCtlKeepDataX(kind, info->dialog, id, uiTabKeepKey(info->dialog), holder) == 0) return true;
  GlobalFree(holder);
  return false;
}

}  // namespace

BOOL uiUpdateDisplayByConstAction(HWND control, SHORT action) {
  if (control == nullptr) return FALSE;
  const bool hidden = action == kActionHidden;
  const bool disabled = hidden || action == kActionDisabled || action == kActionShownDisabled;
  EnableWindow(control, !disabled);
  ShowWindow(control, hidden ? SW_HIDE : SW_SHOW);
  return TRUE;
}

// False means the row was left alone: it is null, names no items, or has a select list for the
// item it shows now.
bool uiHideWithoutChoices(HWND dialog, const UiControlTbl* row) {
  if (row == nullptr || row->dspCount == 0 || uiGetNowSelInfo(dialog, row) != nullptr) return false;
  // A control that shows one of the UI's own items for the moment (none to show) keeps its place,
  // dimmed: another state of the page gives it a setting again.
  if (uiTab_GetNowFuncID(dialog, row) >= UI_OWN_ITEMS_START) {
    EnableWindow(GetDlgItem(dialog, row->controlId), FALSE);
    return true;
  }
  uiUpdateDisplayByConstAction(GetDlgItem(dialog, row->controlId), kActionHidden);
  if (row->labelId > 0) uiUpdateDisplayByConstAction(GetDlgItem(dialog, row->labelId), kActionHidden);
  return true;
}

// Builds a whole select list just to see whether one comes back and frees it at once. Nothing is
// cached, so every call pays for a build.
bool uiModelDescribesItem(CdddHandle* ddd, DDMID id) {
  CdmSelectItemInfo* described = local_CreateSelectInfoExceptItemInfo(resource_get_hInstance(), ddd, id, nullptr);
  if (described == nullptr) return false;
  cdmSelectInfoFree(described);
  return true;
}

BOOL uiUpdateDisplayByConstActionForEdit(HWND control, LONG controlId, SHORT action) {
  if (control == nullptr) return FALSE;
  const HWND dialog = GetParent(control);
  const bool hidden = action == kActionHidden;
  const bool disabled = hidden || action == kActionDisabled;
  // Worked out for every action and sent even when FALSE, so that an earlier read-only state is
  // lifted: after 14 the edit is read-only, and a following 0 sends FALSE and makes it writable
  // again.
  const BOOL readOnly = !disabled && action == kActionReadOnly;
  if (dialog != nullptr) SendDlgItemMessageW(dialog, controlId, EM_SETREADONLY, readOnly, 0);
  EnableWindow(control, !disabled);
  ShowWindow(control, hidden ? SW_HIDE : SW_SHOW);
  return TRUE;
}

// The action read is handed back through action as well as applied. For an edit row the result
// also depends on the window being there; for other types a readable action is enough for TRUE.
BOOL uiCheckFuncConst(HWND dialog, const UiControlTbl* row, SHORT* action) {
  if (row == nullptr || action == nullptr || row->controlId == UI_ID_NONE) return FALSE;
  if (!uiGetNowFuncConst(dialog, row, action, nullptr)) return FALSE;
  const HWND control = GetDlgItem(dialog, row->controlId);
  if (row->type == UI_CTL_EDIT) return uiUpdateDisplayByConstActionForEdit(control, row->controlId, *action);
  uiUpdateDisplayByConstAction(control, *action);
  return TRUE;
}

BOOL uiShowWindowStatus(MsgInfo* info, HWND dialog, const UiControlTbl* row, const UiShowRule* rule, BOOL* visible) {
  if (info == nullptr || dialog == nullptr || row == nullptr || rule == nullptr || visible == nullptr ||
      info->dialogNo == UI_DLGNO_NONE) {
    return FALSE;
  }
  // The reference is looked up by ID among the rows of the same dialog number, so a rule cannot
  // point at a control of another page.
  const UiControlTbl* reference = uiSameIdTbl(dialog, info->dialogNo, rule->referenceId);
  if (reference == nullptr) return FALSE;
  UiDmData* shown = uiGetNowDmData(dialog, reference);
  // A reference that shows no item at the moment does not hide the controls that depend on it.
  if (shown == nullptr) {
    *visible = TRUE;
    return TRUE;
  }
  *visible = shown->ddmId == rule->ddmId;
  // The value counts only once the item matches. With compare 1 and value 2, a reference showing
  // the right item with value 3 gives FALSE; without compare the same state gives TRUE.
  if (*visible && rule->compare == UI_SHOWRULE_COMPARE) {
    // Widened into a local because cdmCompare takes both values by address.
    const ULONG_PTR wanted = rule->value;
    *visible = cdmCompare(shown->type, uiDmValuePtr(shown->type, &shown->value), &wanted) == 0;
  }
  return TRUE;
}

BOOL uiShowWindow(MsgInfo* info, HWND dialog, const UiControlTbl* row, const UiShowRule* rule) {
  BOOL visible = FALSE;
  if (!uiShowWindowStatus(info, dialog, row, rule, &visible)) return FALSE;
  const HWND control = GetDlgItem(dialog, row->controlId);
  const HWND label = rule->labelId == UI_ID_NONE ? nullptr : GetDlgItem(dialog, rule->labelId);
  // Both windows are checked before either is touched, so a missing label leaves the control as it
  // was instead of changing half of the pair.
  if (control == nullptr || (rule->labelId != UI_ID_NONE && label == nullptr)) return FALSE;
  for (HWND window : {control, label}) {
    if (window == nullptr) continue;
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
    EnableWindow(window, visible);
  }
  return TRUE;
}

BOOL uiCreatePicList(MsgInfo* info, const LONG* bitmapIds, const LONG* iconIds) {
  if (info == nullptr) return FALSE;
  const HINSTANCE module = resource_get_hInstance();
  BOOL all = TRUE;
  // A null list counts as an empty one, so a caller with only icons or only bitmaps passes null
  // for the other.
  for (const LONG* id = bitmapIds; id != nullptr && *id != kPictureListEnd; ++id) {
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(*id));
    // Bitmaps kept before this one stay kept, and the icons are not reached. uiDestroyPicList with
    // the same lists still cleans up, since it passes over IDs that have no holder.
    if (bitmap == nullptr) return FALSE;
    if (KeptHandle<HBITMAP>(info, UI_KEEP_BITMAP, *id) != nullptr || !Keep(info, UI_KEEP_BITMAP, *id, bitmap)) {
      DeleteObject(bitmap);  // kept already, or no memory to keep it
    }
  }
  for (const LONG* id = iconIds; id != nullptr && *id != kPictureListEnd; ++id) {
    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(*id));
    if (icon == nullptr) all = FALSE;
    // The holder is made even for a null icon, so uiGetCommonIcon then answers null just as it
    // does for an ID that was not kept.
    if (KeptHandle<HICON>(info, UI_KEEP_ICON, *id) == nullptr && !Keep(info, UI_KEEP_ICON, *id, icon)) all = FALSE;
  }
  return all;
}

BOOL uiDestroyPicList(MsgInfo* info, const LONG* bitmapIds, const LONG* iconIds) {
  if (info == nullptr) return FALSE;
  const LONG key2 = uiTabKeepKey(info->dialog);
  for (const LONG* id = bitmapIds; id != nullptr && *id != kPictureListEnd; ++id) {
    HBITMAP* holder = KeptHandle<HBITMAP>(info, UI_KEEP_BITMAP, *id);
    if (holder == nullptr) continue;
    if (*holder != nullptr) DeleteObject(*holder);
    // The entry leaves the keep data before its holder is freed; the other way round a lookup
    // could still return the freed block.
    uiTabDelCtlKeepDataX(UI_KEEP_BITMAP, info->dialog, *id, key2);
    GlobalFree(holder);
  }
  for (const LONG* id = iconIds; id != nullptr && *id != kPictureListEnd; ++id) {
    HICON* holder = KeptHandle<HICON>(info, UI_KEEP_ICON, *id);
    if (holder == nullptr) continue;
    uiTabDelCtlKeepDataX(UI_KEEP_ICON, info->dialog, *id, key2);
    GlobalFree(holder);
  }
  return TRUE;
}

HICON uiGetCommonIcon(MsgInfo* info, LONG iconId) {
  HICON* holder = info == nullptr ? nullptr : KeptHandle<HICON>(info, UI_KEEP_ICON, iconId);
  return holder == nullptr ? nullptr : *holder;
}

// The handle is lent: the keep data owns the bitmap, so callers must not delete it, and it is no
// longer valid after uiDestroyPicList.
HBITMAP uiGetCommonBitmap(MsgInfo* info, LONG bitmapId) {
  HBITMAP* holder = info == nullptr ? nullptr : KeptHandle<HBITMAP>(info, UI_KEEP_BITMAP, bitmapId);
  return holder == nullptr ? nullptr : *holder;
}

// IDs are appended without a check for duplicates. Since 0 ends the list, a 0 among ids would hide
// whatever follows it from readers.
BOOL uiAddChangedId(MsgInfo* info, const DDMID* ids, LONG count) {
  if (info == nullptr || count < 0 || (ids == nullptr && count != 0)) return FALSE;
  size_t length = 0;
  while (info->changedIds != nullptr && info->changedIds[length] != 0) ++length;
  // One element more than needed for the IDs; GPTR clears the block, so that element is already
  // the closing 0. Two old IDs and count 1 give four elements: the new ID goes to index 2 and
  // index 3 stays 0.
  auto* list = static_cast<DDMID*>(GlobalAlloc(GPTR, (length + static_cast<size_t>(count) + 1) * sizeof(DDMID)));
  if (list == nullptr) return FALSE;
  for (size_t i = 0; i < length; ++i) list[i] = info->changedIds[i];
  for (LONG i = 0; i < count; ++i) list[length + static_cast<size_t>(i)] = ids[i];
  // Handed over only after the old IDs were copied, and not reached when memory runs out, so a
  // failure leaves the context unchanged.
  uiSetChangedID(info, list);
  return TRUE;
}

UiControlFunc uiGetCommonFuncPtr(const MsgInfo* info) { return info == nullptr ? nullptr : info->common; }

// Relies on info->common, which the dispatcher sets for the row just before it calls the handler.
// info->message keeps the dispatched message even when a different one is passed here.
int uiCallCommonHandler(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  const UiControlFunc common = uiGetCommonFuncPtr(info);
  return common == nullptr ? 0 : common(info, message, wParam, lParam, row, param);
}

BOOL uiSelectinfoReMake(HWND dialog, LONG dialogNo, DDMID id) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  const HINSTANCE resource = resource_get_hInstance();
  UiComChainList* constList = uiTabGetConstInfoList(dialog);
  if (!uiGetControlTblPtrAndNum(dialog, dialogNo, &rows, &count) || resource == nullptr || table == nullptr ||
      table->uiData == nullptr || table->uiData->ddd == nullptr || constList == nullptr) {
    return FALSE;
  }
  UiSelInfo* shared = uiTabGetUiSelInfoTblPtr(dialog, id);
  // No window of the sheet has asked for this item yet: the shared entry is made first and then
  // fetched again to get its address.
  if (shared == nullptr) {
    CdmSelectItemInfo* made = nullptr;
    if (uiTabSelInfoMakeTbl(dialog, resource, table->uiData->ddd, id, 0, 0, &made) != UI_TBL_ADDED) return FALSE;
    shared = uiTabGetUiSelInfoTblPtr(dialog, id);
  } else {
    // The list every window of the sheet reads is replaced in place, so no window keeps reading
    // the old choices with tables made for the new ones.
    PaperSizeUnit unit{};
    uiCom_GetPaperSizeUnit(table->uiData, &unit);
    const CdmPaperUnit paperUnit{static_cast<LONG>(unit.inch), static_cast<LONG>(unit.oneDecimal)};
    CdmSelectItemInfo* fresh = cdmCreateSelectItemInfo(resource, table->uiData->ddd, id, table->current.devmode,
                                                       table->current.printerData, &paperUnit, table->uiData->printer);
    // The new list is made before the old one is freed, so a failure here leaves the old list and
    // its constraint records together as they were.
    if (fresh == nullptr) return FALSE;
    // Pointers to the old list taken before this call are stale from here on; the entry itself
    // stays where it is, so windows that go through it see the new list.
    cdmSelectInfoFree(shared->info);
    shared->info = fresh;
  }
  const LONG choices = cdmGetSelectItemNum(shared->info);
  UiConstInfo* record = uiTabGetConstInfoByAppointDdmId(dialog, id);
  if (record == nullptr) return uiTabConstInfoMake(dialog, id, choices) != UI_TBL_FAILED;
  // The old records are sized for the old choices, so they are dropped before new ones are made.
  // An item with no choices needs none and counts as success.
  uiFreeItemConst(record);
  return choices <= 0 || uiMakeItemConst(record, choices);
}

// Runs the constraint engine for the item as a whole, not for one of its choices. When the engine
// reports anything but kConstOk, the window keeps its present state and the result is FALSE.
BOOL uiButtonConstCheck(MsgInfo* info, const UiControlTbl* row) {
  const UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr || row == nullptr) return FALSE;
  ConstData* record = const_AllocConstData();
  if (record == nullptr) return FALSE;
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  BOOL applied = FALSE;
  if (const_UpdateConstDataX(kPassNormal, const_cast<UiData*>(data), data->ddd, info->devmode, info->printerData,
                             nullptr, id, 0, nullptr, record, nullptr, FALSE) == kConstOk) {
    SHORT action = record->action;
    // Missing permission can only tighten the state: an item without constraint stays usable and a
    // hidden one stays hidden, while 14, for example, becomes plain disabled.
    if (!data->permission && action != kActionNone && action != kActionHidden) action = kActionDisabled;
    applied = uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, row->controlId), action);
  }
  const_FreeConstData(record);
  return applied;
}

/*
 * Builds, finds and frees the records that tie a window's control rows to driver items: a display
 * state per control, and counted choice lists and constraint records per item ID.
 * uiTabMakeAllDataTbl takes them for a set of rows and uiTabFreeAllDataTbl, given the same rows,
 * gives them back. Lookups start at the dialog, so its table must be in the DWLP_USER slot first.
 * A control's shown position picks a display entry, and that entry's item ID leads to the choice
 * list and constraints. Display states and constraints hang from the window's table, choice lists
 * from the sheet's drvUiDoc.
 */
#include "framework/page_tables.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/paper/user_paper_name.h"
#include "core/ui_services/ui_data.h"
#include "core/util/resource_service.h"
#include "framework/drv_ui_doc.h"
#include "platform/win/memory.h"

#include <vector>

namespace {

// Second key of the display states: windows that share a table may use the same control ID. Window
// handles have 32 significant bits even in 64-bit processes, so the cast loses nothing.
LONG WindowKey(HWND window) { return static_cast<LONG>(reinterpret_cast<ULONG_PTR>(window)); }

UiDataTablePair* PairOf(HWND dialog) {
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  return table == nullptr ? nullptr : table->tables;
}

// Also takes a state whose entries were not allocated yet, as the failure paths of
// uiTabCtlDspDataStateMakeTbl need.
void FreeDspState(UiCtlDspDataState* state) {
  if (state == nullptr) return;
  if (state->entries != nullptr) GlobalFree(state->entries);
  GlobalFree(state);
}

void FreeSelInfo(UiSelInfo* record) {
  if (record == nullptr) return;
  if (record->info != nullptr) cdmSelectInfoFree(record->info);
  GlobalFree(record);
}

// What one build took for a display entry, so that a failed build gives back exactly that.
struct Taken {
  const UiControlTbl* row;
  DDMID id;
  // Set just for the entry that created the state; later entries of the same row find it present
  // and must not free it.
  bool state;
  bool select;
  // Set also when the record was already there, because that call added a reference.
  bool constraint;
};

// Each flag stands for one reference or one new record, so records that other rows or windows hold
// lose just the references of this build.
void GiveBack(HWND dialog, UiDataTablePair* pair, const std::vector<Taken>& taken) {
  for (const Taken& t : taken) {
    if (t.state) uiTabFreeCtlDspDataStateByAppointResId(dialog, t.row->controlId, pair->displayStates);
    if (t.select) uiTabFreeSelInfoByAppointDdmId(dialog, t.id);
    if (t.constraint) uiTabFreeConstInfoByAppointDdmId(t.id, pair->constraintInfo);
  }
}

// Common range check of the entry accessors: a missing state, a negative position or one past the
// end all give null.
UiDspEntryState* EntryOf(HWND dialog, const UiControlTbl* row, LONG entry) {
  UiCtlDspDataState* state = uiTabGetCtlDspDataState(dialog, row);
  if (state == nullptr || entry < 0 || static_cast<DWORD>(entry) >= state->count) return nullptr;
  return &state->entries[entry];
}

}  // namespace

UiComChainList* uiTabGetDspStateList(HWND dialog) {
  UiDataTablePair* pair = PairOf(dialog);
  return pair == nullptr ? nullptr : pair->displayStates;
}

UiComChainList* uiTabGetConstInfoList(HWND dialog) {
  UiDataTablePair* pair = PairOf(dialog);
  return pair == nullptr ? nullptr : pair->constraintInfo;
}

// The list belongs to the sheet's document, so windows with the same UiData share one choice list
// per item.
UiComChainList* uiData_GetTabSelInfo(HWND dialog) {
  const UiData* data = uiGetUiData(dialog);
  return data == nullptr || data->drvUiDoc == nullptr ? nullptr : data->drvUiDoc->selectInfo;
}

UiControlInfo* uiGetControlInfoByDlgNo(HWND dialog, LONG dialogNo) {
  const UiData* data = uiGetUiData(dialog);
  return data == nullptr ? nullptr : uiDrvUiDoc_GetControlInfo(data->drvUiDoc, dialogNo);
}

BOOL uiGetControlTblPtrAndNum(HWND dialog, LONG dialogNo, const UiControlTbl** rows, WORD* count) {
  const UiData* data = uiGetUiData(dialog);
  return data != nullptr && uiDrvUiDoc_GetControlTblPtrAndNum(data->drvUiDoc, dialogNo, rows, count);
}

// Makes the records for each display entry of each row, or none: a failure undoes what this call
// took. The helpers find their lists through dialog, so table must be the one already in its slot.
// A row with three entries gets one display state and three choice-list references; a row without
// entries gets no state.
BOOL uiTabMakeAllDataTbl(HWND dialog, MsgInfo* info, UiLParamTbl* table, const UiControlTbl* rows, WORD count) {
  const HINSTANCE resource = resource_get_hInstance();
  if (info == nullptr || info->ddd == nullptr || resource == nullptr || table == nullptr || table->tables == nullptr ||
      table->tables->displayStates == nullptr || table->tables->constraintInfo == nullptr ||
      uiData_GetTabSelInfo(dialog) == nullptr || (rows == nullptr && count != 0)) {
    return FALSE;
  }
  UiDataTablePair* pair = table->tables;
  std::vector<Taken> taken;
  for (WORD r = 0; r < count; ++r) {
    const UiControlTbl* row = &rows[r];
    for (DWORD e = 0; e < row->dspCount; ++e) {
      Taken t{row, row->dsp[e].ddmId, false, false, false};
      // Called for each entry, but the first call makes the state for the whole row and the others
      // return UI_TBL_PRESENT.
      const int state = uiTabCtlDspDataStateMakeTbl(dialog, row, pair->displayStates);
      t.state = state == UI_TBL_ADDED;
      CdmSelectItemInfo* select = nullptr;
      const int made = state == UI_TBL_FAILED ? UI_TBL_FAILED
                                              : uiTabSelInfoMakeTbl(dialog, resource, info->ddd, t.id, 0, 0, &select);
      t.select = made == UI_TBL_ADDED;
      // Starts as a success so that an item without a choice list, which takes no constraint
      // record, does not end the build.
      int constraint = UI_TBL_ADDED;
      if (made == UI_TBL_ADDED) {
        constraint = uiTabConstInfoMake(dialog, t.id, cdmGetSelectItemNum(select));
        t.constraint = constraint != UI_TBL_FAILED;
      }
      // Recorded before the failure test, so the parts the failing entry did get are given back
      // too.
      taken.push_back(t);
      if (made == UI_TBL_FAILED || constraint == UI_TBL_FAILED) {
        GiveBack(dialog, pair, taken);
        return FALSE;
      }
    }
  }
  return TRUE;
}

// Walks the rows as uiTabMakeAllDataTbl did and drops one reference per display entry, so it must
// run once per successful build and with the same rows. It needs the window's table, which
// therefore has to be deleted later.
BOOL uiTabFreeAllDataTbl(MsgInfo* info, const UiControlTbl* rows, WORD count) {
  if (info == nullptr) return FALSE;
  UiDataTablePair* pair = PairOf(info->dialog);
  if (pair == nullptr) return FALSE;
  for (WORD r = 0; rows != nullptr && r < count; ++r) {
    const UiControlTbl& row = rows[r];
    for (DWORD e = 0; e < row.dspCount; ++e) {
      // The first entry frees the state of the whole row; for the others the search finds nothing
      // and the call does nothing.
      uiTabFreeCtlDspDataStateByAppointResId(info->dialog, row.controlId, pair->displayStates);
      // Items without a select list took neither a list nor constraint information.
      if (uiTabGetUiSelInfoTblPtr(info->dialog, row.dsp[e].ddmId) == nullptr) continue;
      uiTabFreeSelInfoByAppointDdmId(info->dialog, row.dsp[e].ddmId);
      uiTabFreeConstInfoByAppointDdmId(row.dsp[e].ddmId, pair->constraintInfo);
    }
  }
  return TRUE;
}

// The state starts with no position shown and no choice selected; each entry carries its item ID
// from the row, while type, size and value stay zero. On success the list holds the state, and on
// failure it is freed here.
int uiTabCtlDspDataStateMakeTbl(HWND dialog, const UiControlTbl* row, UiComChainList* list) {
  if (row == nullptr || list == nullptr) return UI_TBL_FAILED;
  if (uiComChainListSearch(list, row->controlId, WindowKey(dialog)) != nullptr) return UI_TBL_PRESENT;
  auto* state = static_cast<UiCtlDspDataState*>(GlobalAlloc(GPTR, sizeof(UiCtlDspDataState)));
  if (state == nullptr) return UI_TBL_FAILED;
  state->controlId = row->controlId;
  state->shownPos = UI_DSPPOS_NONE;
  state->count = row->dspCount;
  if (row->dspCount != 0) {
    state->entries = static_cast<UiDspEntryState*>(GlobalAlloc(GPTR, row->dspCount * sizeof(UiDspEntryState)));
    if (state->entries == nullptr) {
      FreeDspState(state);
      return UI_TBL_FAILED;
    }
    for (DWORD e = 0; e < row->dspCount; ++e) {
      state->entries[e].selPos = -1;
      state->entries[e].dmData.ddmId = row->dsp[e].ddmId;
    }
  }
  if (!uiComChainListAdd(list, row->controlId, WindowKey(dialog), state)) {
    FreeDspState(state);
    return UI_TBL_FAILED;
  }
  return UI_TBL_ADDED;
}

BOOL uiTabFreeCtlDspDataStateByAppointResId(HWND dialog, LONG controlId, UiComChainList* list) {
  auto* state = static_cast<UiCtlDspDataState*>(uiComChainListSearch(list, controlId, WindowKey(dialog)));
  if (state == nullptr) return FALSE;
  // The node goes first, so the list does not hold a freed state.
  uiComChainListDelete(list, controlId, WindowKey(dialog));
  FreeDspState(state);
  return TRUE;
}

UiCtlDspDataState* uiTabGetCtlDspDataState(HWND dialog, const UiControlTbl* row) {
  if (row == nullptr) return nullptr;
  return static_cast<UiCtlDspDataState*>(
      uiComChainListSearch(uiTabGetDspStateList(dialog), row->controlId, WindowKey(dialog)));
}

LONG uiTabGetDspPos(HWND dialog, const UiControlTbl* row) {
  const UiCtlDspDataState* state = uiTabGetCtlDspDataState(dialog, row);
  if (state == nullptr) return -1;
  // A control with one entry has nothing to choose between, so its position is 0 even before
  // uiTabSetDspPos was called. With more entries the stored position counts, which is
  // UI_DSPPOS_NONE at first.
  return row->dspCount == 1 ? 0 : state->shownPos;
}

// Stores the position and nothing else; the control's window is not touched. A position outside
// the entries leaves the old one in place.
BOOL uiTabSetDspPos(HWND dialog, const UiControlTbl* row, LONG position) {
  UiCtlDspDataState* state = uiTabGetCtlDspDataState(dialog, row);
  if (state == nullptr || position < 0 || static_cast<DWORD>(position) >= state->count) return FALSE;
  state->shownPos = position;
  return TRUE;
}

// -1 has two meanings: no such entry, or an entry whose choice has not been set yet.
LONG uiTabGetDspSelItemPosByAppointTblPos(HWND dialog, const UiControlTbl* row, LONG entry) {
  const UiDspEntryState* state = EntryOf(dialog, row, entry);
  return state == nullptr ? -1 : state->selPos;
}

LONG uiTabGetDspSelItemPosByShowPos(HWND dialog, const UiControlTbl* row) {
  return uiTabGetDspSelItemPosByAppointTblPos(dialog, row, uiTabGetDspPos(dialog, row));
}

const UiDspInfo* uiGetDspInfoByTblPos(const UiControlTbl* row, LONG entry) {
  if (row == nullptr || row->dsp == nullptr || entry < 0 || static_cast<DWORD>(entry) >= row->dspCount) return nullptr;
  return &row->dsp[entry];
}

const UiDspInfo* uiTab_GetNowDspInfo(HWND dialog, const UiControlTbl* row) {
  return uiGetDspInfoByTblPos(row, uiTabGetDspPos(dialog, row));
}

// 0 stands for no item, and callers such as uiGetNowFuncConst test for it before they look up
// constraints.
DDMID uiTab_GetNowFuncID(HWND dialog, const UiControlTbl* row) {
  const UiDspInfo* shown = uiTab_GetNowDspInfo(dialog, row);
  return shown == nullptr ? 0 : shown->ddmId;
}

// Gives the address inside the display state, so writes change the stored value; it ends with the
// state.
UiDmData* uiGetPosDmData(const MsgInfo* info, const UiControlTbl* row, LONG entry) {
  if (info == nullptr) return nullptr;
  UiDspEntryState* state = EntryOf(info->dialog, row, entry);
  return state == nullptr ? nullptr : &state->dmData;
}

UiDmData* uiGetNowDmData(HWND dialog, const UiControlTbl* row) {
  UiDspEntryState* state = EntryOf(dialog, row, uiTabGetDspPos(dialog, row));
  return state == nullptr ? nullptr : &state->dmData;
}

// Each out-argument may be null to skip it. The value comes back as the address of the slot in
// data, not as a copy.
BOOL uiGetDmDataValue(UiDmData* data, DDMID* id, WORD* type, DWORD* size, ULONG_PTR** value) {
  if (data == nullptr) return FALSE;
  if (id != nullptr) *id = data->ddmId;
  if (type != nullptr) *type = data->type;
  if (size != nullptr) *size = data->size;
  if (value != nullptr) *value = &data->value;
  return TRUE;
}

WORD uiGetDmDataType(const UiDmData* data) { return data == nullptr ? 0 : data->type; }
ULONG_PTR* uiGetDmDevData(UiDmData* data) { return data == nullptr ? nullptr : &data->value; }
DDMID uiGetDmDdmId(const UiDmData* data) { return data == nullptr ? 0 : data->ddmId; }

const void* uiDmValuePtr(WORD type, const ULONG_PTR* slot) {
  if (slot == nullptr) return nullptr;
  // For strings and fonts the slot holds an address, which is returned; for other types the value
  // lies in the slot, so the slot's own address is returned. Comparisons can then treat both
  // alike.
  if (type == DdmTypeWStr || type == DdmTypeLogFont) return reinterpret_cast<const void*>(*slot);
  return slot;
}

// Makes row show the same item as another control of the dialog. If the other control shows item
// 359 and row lists 306, 359, 385, row moves to position 1; when row does not list the item, its
// position stays as it was.
BOOL uiTabChangedDspInfoTblPosByOtherCtlId(HWND dialog, const void*, const UiControlTbl* row, LONG dialogNo,
                                          LONG otherControlId) {
  const UiControlTbl* other = uiSameIdTbl(dialog, dialogNo, otherControlId);
  const DDMID shown = uiTab_GetNowFuncID(dialog, other);
  LONG position = 0;
  if (shown == 0 || !uiSerchDispInfoNum(row, shown, &position)) return FALSE;
  return uiTabSetDspPos(dialog, row, position);
}

// Gives the choice list of an item and takes one reference to it. Both a new and a known list
// return UI_TBL_ADDED, because the caller owes one uiTabFreeSelInfoByAppointDdmId either way: two
// rows with item 306 leave the count at 2. UI_TBL_NO_LIST means that no list could be made for the
// item and no reference was taken; uiTabMakeAllDataTbl goes on after it.
int uiTabSelInfoMakeTbl(HWND dialog, HINSTANCE resource, CdddHandle* ddd, DDMID id, LONG, LONG,
                        CdmSelectItemInfo** out) {
  UiComChainList* list = uiData_GetTabSelInfo(dialog);
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  if (list == nullptr || table == nullptr || out == nullptr) return UI_TBL_FAILED;
  if (auto* known = static_cast<UiSelInfo*>(uiComChainListSearch(list, id, UI_CHAIN_ANY_KEY2)); known != nullptr) {
    ++known->refCount;
    *out = known->info;
    return UI_TBL_ADDED;
  }
  PaperSizeUnit unit{};
  // table->uiData needs no test, as uiLParamMakeLParamTbl makes no table without it.
  uiCom_GetPaperSizeUnit(table->uiData, &unit);
  const CdmPaperUnit paperUnit{static_cast<LONG>(unit.inch), static_cast<LONG>(unit.oneDecimal)};
  // The list is built from the window's current settings; a known list found above is returned as
  // it is and not rebuilt.
  CdmSelectItemInfo* select = cdmCreateSelectItemInfo(resource, ddd, id, table->current.devmode,
                                                      table->current.printerData, &paperUnit, table->uiData->printer);
  if (select == nullptr) return UI_TBL_NO_LIST;
  auto* record = static_cast<UiSelInfo*>(GlobalAlloc(GPTR, sizeof(UiSelInfo)));
  if (record == nullptr) {
    cdmSelectInfoFree(select);
    return UI_TBL_FAILED;
  }
  *record = {id, select, 1};
  if (!uiComChainListAdd(list, id, UI_CHAIN_ANY_KEY2, record)) {
    // Frees the choice list together with the record, as the record already owns it.
    FreeSelInfo(record);
    return UI_TBL_FAILED;
  }
  *out = select;
  return UI_TBL_ADDED;
}

// Replaces or adds the choice list of an item and takes over select in each case: when it cannot
// be stored it is freed here, so the caller must not use or free it after a failure.
BOOL uiTabSelInfoSetTbl(HWND dialog, CdmSelectItemInfo* select) {
  UiComChainList* list = uiData_GetTabSelInfo(dialog);
  if (select == nullptr) return FALSE;
  if (list == nullptr) {
    cdmSelectInfoFree(select);
    return FALSE;
  }
  if (auto* known = static_cast<UiSelInfo*>(uiComChainListSearch(list, select->id, UI_CHAIN_ANY_KEY2))) {
    // The record and its count stay, so earlier holders still balance. Pointers to the old list
    // are dead from here on, so callers must fetch it again.
    cdmSelectInfoFree(known->info);
    known->info = select;
    return TRUE;
  }
  auto* record = static_cast<UiSelInfo*>(GlobalAlloc(GPTR, sizeof(UiSelInfo)));
  if (record == nullptr) {
    cdmSelectInfoFree(select);
    return FALSE;
  }
  *record = {select->id, select, 1};
  if (!uiComChainListAdd(list, select->id, UI_CHAIN_ANY_KEY2, record)) {
    FreeSelInfo(record);
    return FALSE;
  }
  return TRUE;
}

BOOL uiTabFreeSelInfoByAppointDdmId(HWND dialog, DDMID id) {
  UiComChainList* list = uiData_GetTabSelInfo(dialog);
  auto* record = static_cast<UiSelInfo*>(uiComChainListSearch(list, id, UI_CHAIN_ANY_KEY2));
  if (record == nullptr) return FALSE;
  // Other holders keep the list alive; the last release unlinks the record before freeing it.
  if (--record->refCount <= 0) {
    uiComChainListDelete(list, id, UI_CHAIN_ANY_KEY2);
    FreeSelInfo(record);
  }
  return TRUE;
}

// Lookup without a new reference, so the result must not be released for it.
UiSelInfo* uiTabGetUiSelInfoTblPtr(HWND dialog, DDMID id) {
  return static_cast<UiSelInfo*>(uiComChainListSearch(uiData_GetTabSelInfo(dialog), id, UI_CHAIN_ANY_KEY2));
}

CdmSelectItemInfo* uiTabGetSelInfoTblPtr(const MsgInfo* info, DDMID id) {
  if (info == nullptr) return nullptr;
  const UiSelInfo* record = uiTabGetUiSelInfoTblPtr(info->dialog, id);
  return record == nullptr ? nullptr : record->info;
}

CdmSelectItemInfo* uiGetPosSelInfo(HWND dialog, const UiControlTbl* row, LONG entry) {
  const UiDspInfo* dsp = uiGetDspInfoByTblPos(row, entry);
  if (dsp == nullptr) return nullptr;
  const UiSelInfo* record = uiTabGetUiSelInfoTblPtr(dialog, dsp->ddmId);
  return record == nullptr ? nullptr : record->info;
}

// Follows the shown position to its item and then to that item's list; null when nothing is shown
// or the item has no list.
CdmSelectItemInfo* uiGetNowSelInfo(HWND dialog, const UiControlTbl* row) {
  return uiGetPosSelInfo(dialog, row, uiTabGetDspPos(dialog, row));
}

LPCWSTR uiGetPosFuncName(HWND dialog, const UiControlTbl* row, LONG entry) {
  return cdmGetSelectFuncName(uiGetPosSelInfo(dialog, row, entry));
}

// Gives the index of the choice equal to value, counted over all entries, or -1. For a typed item
// the search starts behind the two bounds, so a match there is index 2.
LONG uiSelectSearchSelPos(const CdmSelectItemInfo* info, const void* value, WORD type) {
  const LONG count = cdmGetSelectItemNum(info);
  // The first two entries of a typed item are its length bounds, numbers of another type than its
  // value: only the entry without bounds is compared.
  const LONG first = cdmGetSelMethod(info) == kSelectInput ? 2 : 0;
  for (LONG i = first; value != nullptr && i < count; ++i) {
    const CdmSelectItemData* choice = cdmGetSelectItemData(info, i);
    if (choice != nullptr && cdmCompare(type, uiDmValuePtr(type, &choice->value), value) == 0) return i;
  }
  return -1;
}

// Finds which choice the current settings hold, reading the value from the devmode or printer data
// rather than from a control. When the value matches no choice, *choice is -1 and the result 0.
BOOL uiDoc_GetNowSelectItemByDdmID(MsgInfo* info, DDMID id, LONG* choice) {
  if (info == nullptr || choice == nullptr || info->devmode == nullptr) return FALSE;
  CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, id);
  // An item that no row of an open window uses may have no list yet. One made here stays in the
  // sheet's list with its reference, so later calls find it.
  if (select == nullptr &&
      uiTabSelInfoMakeTbl(info->dialog, resource_get_hInstance(), info->ddd, id, 0, 0, &select) != UI_TBL_ADDED) {
    return FALSE;
  }
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The buffer is the size of one slot: a string or font value arrives as an address, which
  // uiDmValuePtr resolves below.
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return FALSE;
  *choice = uiSelectSearchSelPos(select, uiDmValuePtr(static_cast<WORD>(type), &value), static_cast<WORD>(type));
  return *choice >= 0;
}

LPCWSTR uiDoc_GetNowSelectItemNameByDdmID(MsgInfo* info, DDMID id) {
  LONG choice = -1;
  if (!uiDoc_GetNowSelectItemByDdmID(info, id, &choice)) return nullptr;
  // The lookup finds a list even if none existed before, because the call above made and stored
  // it.
  return cdmGetSelectItemName(uiTabGetSelInfoTblPtr(info, id), choice);
}

// Gives the limits of the shown item's value. Combo boxes use the fixed table; other controls take
// them from the choice list: a list of 5 choices gives 1 to 5, a range its first two entries.
BOOL uiGetMinMax(MsgInfo* info, const UiControlTbl* row, LONG* minimum, LONG* maximum) {
  if (info == nullptr || row == nullptr || minimum == nullptr || maximum == nullptr) return FALSE;
  if (row->type == UI_CTL_COMBOBOX) {
    // Typed values of the editable combo boxes: font size, stamp size and zoom.
    static constexpr struct { DDMID id; LONG low, high; } kTyped[] = {{306, 7, 600}, {359, 5, 24}, {385, 50, 240}};
    const DDMID shown = uiTab_GetNowFuncID(info->dialog, row);
    for (const auto& typed : kTyped) {
      // For a shown item outside the table the loop writes nothing, and the result is still 1; a
      // caller has to preset both limits.
      if (typed.id != shown) continue;
      *minimum = typed.low;
      *maximum = typed.high;
    }
    return TRUE;
  }
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  const LONG count = cdmGetSelectItemNum(select);
  switch (cdmGetSelMethod(select)) {
    case kSelectList:
      *minimum = 1;
      *maximum = count;
      return TRUE;
    case kSelectRange:
    case kSelectInput: {
      if (count < 2) return FALSE;  // a range needs both bounds
      // The first two entries of a typed item are text lengths held as 16-bit numbers, whatever
      // the type of its value; a range's bounds have the value's own type.
      const WORD type = cdmGetSelMethod(select) == kSelectRange ? select->valueType : WORD{DdmTypeI16};
      const CdmSelectItemData* low = cdmGetSelectItemData(select, 0);
      const CdmSelectItemData* high = cdmGetSelectItemData(select, 1);
      *minimum = cdmDmConvertLONG(type, &low->value);
      *maximum = cdmDmConvertLONG(type, &high->value);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Takes one reference to the constraint record of an item, making it on first use with one record
// for the item as a whole and one for each of count choices. A count of 0 makes the whole-item
// record alone.
int uiTabConstInfoMake(HWND dialog, DDMID id, LONG count) {
  UiComChainList* list = uiTabGetConstInfoList(dialog);
  if (list == nullptr) return UI_TBL_FAILED;
  if (auto* known = static_cast<UiConstInfo*>(uiComChainListSearch(list, id, UI_CHAIN_ANY_KEY2)); known != nullptr) {
    // The known record is kept as it is; count is not compared with the number of choices it was
    // made for.
    ++known->refCount;
    return UI_TBL_PRESENT;
  }
  auto* record = static_cast<UiConstInfo*>(GlobalAlloc(GPTR, sizeof(UiConstInfo)));
  if (record == nullptr) return UI_TBL_FAILED;
  record->ddmId = id;
  record->refCount = 1;
  record->whole = const_AllocConstData();
  if (record->whole == nullptr || (count > 0 && !uiMakeItemConst(record, count)) ||
      !uiComChainListAdd(list, id, UI_CHAIN_ANY_KEY2, record)) {
    // The record is not in the list here, hence the null list. The zero-filled block lets the free
    // routine skip parts that were not made.
    uiTabFreeConstInfo(id, nullptr, record);
    return UI_TBL_FAILED;
  }
  return UI_TBL_ADDED;
}

// Makes all choice records or none. A record that already has choices is refused, because
// overwriting the array would lose them; uiFreeItemConst has to run first.
BOOL uiMakeItemConst(UiConstInfo* record, LONG count) {
  if (record == nullptr || record->choices != nullptr || count <= 0) return FALSE;
  auto* choices = static_cast<ConstData**>(GlobalAlloc(GPTR, static_cast<size_t>(count) * sizeof(ConstData*)));
  if (choices == nullptr) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    choices[i] = const_AllocConstData();
    if (choices[i] != nullptr) continue;
    // Entry i failed, so those from 0 to i - 1 exist and are freed.
    for (LONG j = 0; j < i; ++j) const_FreeConstData(choices[j]);
    GlobalFree(choices);
    return FALSE;
  }
  // Array and count are set together after the loop, so count matches the array that
  // uiFreeItemConst walks.
  record->choices = choices;
  record->count = count;
  return TRUE;
}

void uiFreeItemConst(UiConstInfo* record) {
  if (record == nullptr || record->choices == nullptr) return;
  for (LONG i = 0; i < record->count; ++i) const_FreeConstData(record->choices[i]);
  GlobalFree(record->choices);
  // Clearing both fields makes a second call harmless and lets uiMakeItemConst run again.
  record->choices = nullptr;
  record->count = 0;
}

// Frees the record whatever its count is; holders go through uiTabFreeConstInfoByAppointDdmId,
// which counts down first. A null list means that the record was not linked.
void uiTabFreeConstInfo(DDMID id, UiComChainList* list, UiConstInfo* record) {
  if (record == nullptr) return;
  if (list != nullptr) uiComChainListDelete(list, id, UI_CHAIN_ANY_KEY2);
  uiFreeItemConst(record);
  if (record->whole != nullptr) const_FreeConstData(record->whole);
  GlobalFree(record);
}

BOOL uiTabFreeConstInfoByAppointDdmId(DDMID id, UiComChainList* list) {
  auto* record = static_cast<UiConstInfo*>(uiComChainListSearch(list, id, UI_CHAIN_ANY_KEY2));
  if (record != nullptr && --record->refCount <= 0) uiTabFreeConstInfo(id, list, record);
  // Returns 1 even when no record was found, unlike uiTabFreeSelInfoByAppointDdmId.
  return TRUE;
}

UiConstInfo* uiTabGetConstInfoByAppointDdmId(HWND dialog, DDMID id) {
  return static_cast<UiConstInfo*>(uiComChainListSearch(uiTabGetConstInfoList(dialog), id, UI_CHAIN_ANY_KEY2));
}

ConstData* uiTabGetFuncConstTblForConstInfo(UiConstInfo* record) { return record == nullptr ? nullptr : record->whole; }

// Null for a choice outside the list, so -1 from uiSelectSearchSelPos can be passed straight in.
ConstData* uiTabGetSelItemConstTbl(UiConstInfo* record, LONG choice) {
  if (record == nullptr || record->choices == nullptr || choice < 0 || choice >= record->count) return nullptr;
  return record->choices[choice];
}

ConstData* uiTabGetFuncConstTbl(HWND dialog, DDMID id) {
  return uiTabGetFuncConstTblForConstInfo(uiTabGetConstInfoByAppointDdmId(dialog, id));
}

ConstData* uiTabGetItemConstTbl(HWND dialog, DDMID id, LONG choice) {
  return uiTabGetSelItemConstTbl(uiTabGetConstInfoByAppointDdmId(dialog, id), choice);
}

// Finds how an item as a whole is to be shown. The preset configuration comes before the
// constraint result, so a preset flag also overrides an action stored by uiTabSetFuncConstAction.
BOOL uiTabGetFuncConstAction(HWND dialog, DDMID id, SHORT* action, const ConstData** rules) {
  if (action == nullptr) return FALSE;
  const UiData* data = uiGetUiData(dialog);
  WORD flags = 0;
  if (data != nullptr && data->ddd != nullptr && PreConfig_GetPropertyFlg(id, data->ddd->preConfig, &flags)) {
    // The order of the tests ranks the flags: hide wins over dim, and dim over show. In these
    // three cases rules is not written, so a caller that reads it must preset it.
    if ((flags & kPrCfgHide) != 0) {
      *action = kActionHidden;
      return TRUE;
    }
    if ((flags & kPrCfgDimout) != 0) {
      *action = kActionDisabled;
      return TRUE;
    }
    if ((flags & kPrCfgShow) != 0) {
      *action = kActionNone;
      return TRUE;
    }
  }
  const ConstData* whole = uiTabGetFuncConstTbl(dialog, id);
  // No preset flag and no constraint record: the action is left unwritten.
  if (whole == nullptr) return FALSE;
  *action = whole->action;
  if (rules != nullptr) *rules = whole;
  return TRUE;
}

// Stores the action for later reads; the control is not redrawn or disabled here.
BOOL uiTabSetFuncConstAction(HWND dialog, DDMID id, SHORT action) {
  ConstData* whole = uiTabGetFuncConstTbl(dialog, id);
  if (whole == nullptr) return FALSE;
  whole->action = action;
  return TRUE;
}

BOOL uiGetNowFuncConst(HWND dialog, const UiControlTbl* row, SHORT* action, const ConstData** rules) {
  const DDMID shown = uiTab_GetNowFuncID(dialog, row);
  return shown != 0 && uiTabGetFuncConstAction(dialog, shown, action, rules);
}

// Reads the record of a single choice; the preset configuration is not consulted here, unlike in
// uiTabGetFuncConstAction.
BOOL uiTabGetItemConstAction(HWND dialog, DDMID id, LONG choice, SHORT* action, const ConstData** rules) {
  const ConstData* record = uiTabGetItemConstTbl(dialog, id, choice);
  if (record == nullptr || action == nullptr) return FALSE;
  *action = record->action;
  if (rules != nullptr) *rules = record;
  return TRUE;
}

// Sets the action of one choice, not of the whole item; it fails for an item without choice
// records or a choice out of range.
BOOL uiTabSetConstInfoByAppointDdmId(HWND dialog, DDMID id, LONG choice, SHORT action) {
  ConstData* record = uiTabGetItemConstTbl(dialog, id, choice);
  if (record == nullptr) return FALSE;
  record->action = action;
  return TRUE;
}

// Gives the shown item's ID and the related-ID array of its constraint record. The array is lent
// by the record and must not be freed; on 0 the out-arguments are not written.
DDMID uiTab_GetCnstRelationID(HWND dialog, const UiControlTbl* row, const WORD** related, WORD* count) {
  const DDMID shown = uiTab_GetNowFuncID(dialog, row);
  const ConstData* whole = uiTabGetFuncConstTbl(dialog, shown);
  if (shown == 0 || whole == nullptr) return 0;
  if (related != nullptr) *related = whole->related.array.entries;
  if (count != nullptr) *count = whole->related.array.count;
  return shown;
}

BOOL uiGetControlResId(const UiControlTbl* row, LONG* id) {
  if (row == nullptr || id == nullptr) return FALSE;
  *id = row->controlId;
  return TRUE;
}

BOOL uiGetCtlType(const UiControlTbl* row, WORD* type) {
  if (row == nullptr || type == nullptr) return FALSE;
  *type = row->type;
  return TRUE;
}

LONG uiGetControlDspInfoNum(const UiControlTbl* row) { return row == nullptr ? -1 : static_cast<LONG>(row->dspCount); }
const void* uiGetControllParam(const UiControlTbl* row) { return row == nullptr ? nullptr : row->param; }

// Searches the rows that the sheet's document holds for dialogNo and returns the first with the
// control ID, so the result points into that table.
const UiControlTbl* uiSameIdTbl(HWND dialog, LONG dialogNo, LONG controlId) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!uiGetControlTblPtrAndNum(dialog, dialogNo, &rows, &count)) return nullptr;
  for (WORD i = 0; i < count; ++i) {
    if (rows[i].controlId == controlId) return &rows[i];
  }
  return nullptr;
}

BOOL uiSerchDispInfoNum(const UiControlTbl* row, DDMID id, LONG* position) {
  // The position is cleared before the search, so on failure it reads 0; the return value tells
  // that apart from a match at entry 0.
  if (position != nullptr) *position = 0;
  for (DWORD e = 0; row != nullptr && e < row->dspCount; ++e) {
    if (row->dsp[e].ddmId != id) continue;
    if (position != nullptr) *position = static_cast<LONG>(e);
    return TRUE;
  }
  return FALSE;
}

const UiControlTbl* uiGetSameControlTbl(const MsgInfo* info, HWND dialog, const UiControlTbl* row, WORD type) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (info == nullptr || row == nullptr || !uiGetControlTblPtrAndNum(dialog, info->dialogNo, &rows, &count)) {
    return nullptr;
  }
  // Two rows belong together when they point to the same display array; equal contents in separate
  // arrays do not match. The passed row itself is found if it has the wanted type.
  for (WORD i = 0; i < count; ++i) {
    if (rows[i].type == type && rows[i].dsp == row->dsp) return &rows[i];
  }
  return nullptr;
}

// The number of rows is not known here, so the caller must keep n below it.
const UiControlTbl* uiGetControlTblByAppointTblPos(const UiControlTbl* rows, LONG n) {
  return rows == nullptr || n < 0 ? nullptr : &rows[n];
}

/*
 * Brings the controls of a page back in line with the settings. uiUpdateDisplay re-reads the
 * values into the entry records, chooses the shown entries, evaluates the constraints, chooses
 * again and only then tells the rows and labels. Later steps read what earlier ones left in the
 * dialog's tables, so the order matters, and a failing step ends the run before any row is told.
 * The open-time conflict check stands apart and keeps its done flag and texts in the UiData.
 */
#include "framework/redisplay.h"

#include "core/constraint/const_engine.h"
#include "core/constraint/const_imageable_area.h"
#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/dispatch.h"
#include "framework/labels.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"

#include <algorithm>

namespace {

// UI pseudo items have no value in the settings; 0x9029 stands for no item.
constexpr DDMID kFirstPseudoItem = 0x9000;
constexpr DDMID kNoItem = 0x9029;
// Actions under which an entry may be shown.
constexpr SHORT kShownDisabledAction = 15;
bool Allowed(SHORT action) { return action == kActionNone || action == kShownDisabledAction; }

// The open-time check: repair constraints with solutions and poster settings.
constexpr WORD kOpenCheckFlags = kOpenCheckRepair | kOpenCheckPoster;
constexpr INT kOpenCheckMessage = 711;

bool HasList(HWND dialog, DDMID id) { return uiTabGetUiSelInfoTblPtr(dialog, id) != nullptr; }

// Only these two methods offer choices among which a value can be searched; entries of other
// methods keep their selPos untouched.
bool IsListMethod(const CdmSelectItemInfo* select) {
  const WORD method = cdmGetSelMethod(select);
  return method == kSelectOnOff || method == kSelectList;
}

// One row's choice of entry; false when an action cannot be read.
bool ChooseEntry(HWND dialog, const UiControlTbl& row, UiCtlDspDataState* state) {
  // A state found by a control ID that another row of the window shares may hold more entries.
  const DWORD entries = std::min(state->count, row.dspCount);
  // An entry already on show is kept while its item is listed and allowed, even if an earlier
  // entry has become allowed too. Otherwise the loop below takes the first allowed one.
  if (state->shownPos >= 0 && static_cast<DWORD>(state->shownPos) < entries) {
    const DDMID shown = row.dsp[state->shownPos].ddmId;
    SHORT action = kActionNone;
    if (!HasList(dialog, shown) || !uiTabGetFuncConstAction(dialog, shown, &action, nullptr) || !Allowed(action)) {
      state->shownPos = UI_DSPPOS_NONE;
    }
  } else {
    state->shownPos = UI_DSPPOS_NONE;
  }
  // The loop goes on after an entry is chosen: the selected positions of the other entries are
  // refreshed as well, and an unreadable action of any listed entry fails the row.
  for (DWORD e = 0; e < entries; ++e) {
    const DDMID id = row.dsp[e].ddmId;
    const UiSelInfo* select = uiTabGetUiSelInfoTblPtr(dialog, id);
    if (select == nullptr) continue;
    SHORT action = kActionNone;
    if (!uiTabGetFuncConstAction(dialog, id, &action, nullptr)) return false;
    if (state->shownPos == UI_DSPPOS_NONE && Allowed(action)) state->shownPos = static_cast<LONG>(e);
    if (IsListMethod(select->info)) {
      UiDmData& data = state->entries[e].dmData;
      state->entries[e].selPos = uiSelectSearchSelPos(select->info, uiDmValuePtr(data.type, &data.value), data.type);
    }
  }
  return true;
}

}  // namespace

BOOL uiUpdateDisplay(MsgInfo* info, const DDMID* changed) {
  if (info == nullptr || info->dialog == nullptr) return FALSE;
  info->message = UIMSG_REDISPLAY;
  if (info->windowKind == UI_WND_ROOT) {
    // PSM_CHANGED has to reach the property sheet window, with the page as wParam; without a
    // stored owner that is the page's parent.
    const HWND frame = info->owner != nullptr ? info->owner : GetParent(info->dialog);
    if (frame != nullptr) SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(info->dialog), 0);
  }
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) return FALSE;
  // The entries are chosen twice: first for the new values, then again because the constraint
  // update can change the actions that decide which entries are allowed.
  if (!uiGetAllDmIdData(info, rows, count) || !uiTabDspTblPosChange(info, rows, count) ||
      !uiGetAllConstraintsUpdate(info, rows, count, UI_CNST_PASS_CHANGE, changed) ||
      !uiTabDspTblPosChange(info, rows, count)) {
    return FALSE;
  }
  // lParam is the list of changed items here, not a notification header.
  uiAllControl(info, UIMSG_REDISPLAY, 0, reinterpret_cast<LPARAM>(changed), rows, count, 0);
  uiFuncNameSet(info, rows, count, TRUE);
  return TRUE;
}

BOOL uiTabDmDataRenewalData(MsgInfo* info, UiDmData* data) {
  if (info == nullptr || data == nullptr) return FALSE;
  // Pseudo items count as success, so a row that mixes them with real items does not fail.
  if (data->ddmId >= kFirstPseudoItem) return TRUE;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The record is written only after a successful read, so a failure leaves the old type, size and
  // value together.
  if (ddm_GetValue(data->ddmId, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return FALSE;
  data->type = static_cast<WORD>(type);
  data->size = size;
  data->value = value;
  return TRUE;
}

BOOL uiGetDmIdData(MsgInfo* info, const UiControlTbl* row) {
  if (info == nullptr || row == nullptr) return FALSE;
  for (DWORD e = 0; e < row->dspCount; ++e) {
    UiDmData* data = uiGetPosDmData(info, row, static_cast<LONG>(e));
    if (data != nullptr && data->ddmId != kNoItem && !uiTabDmDataRenewalData(info, data)) return FALSE;
  }
  return TRUE;
}

BOOL uiGetAllDmIdData(MsgInfo* info, const UiControlTbl* rows, WORD count) {
  for (WORD r = 0; rows != nullptr && r < count; ++r) {
    if (!uiGetDmIdData(info, &rows[r])) return FALSE;
  }
  return info != nullptr;
}

BOOL uiTabDspTblPosChange(MsgInfo* info, const UiControlTbl* rows, WORD count) {
  if (info == nullptr) return FALSE;
  std::vector<UiCtlDspDataState*> states;
  for (WORD r = 0; rows != nullptr && r < count; ++r) {
    UiCtlDspDataState* state = uiTabGetCtlDspDataState(info->dialog, &rows[r]);
    if (state == nullptr) continue;
    if (!ChooseEntry(info->dialog, rows[r], state)) return FALSE;
    states.push_back(state);
  }
  for (UiCtlDspDataState* state : states) {
    // A control with a single entry gets position 0 even when its item is disallowed; with two or
    // more entries the position stays UI_DSPPOS_NONE. This waits for the first loop because rows
    // can share a state, and ChooseEntry would clear the forced position again.
    if (state->shownPos == UI_DSPPOS_NONE && state->count == 1) state->shownPos = 0;
  }
  return TRUE;
}

BOOL uiGetAllConstraintsUpdate(MsgInfo* info, const UiControlTbl* rows, WORD count, SHORT pass, const DDMID* changed) {
  if (info == nullptr) return FALSE;
  for (WORD r = 0; rows != nullptr && r < count; ++r) {
    const UiControlTbl& row = rows[r];
    for (DWORD e = 0; e < row.dspCount; ++e) {
      const UiDmData* data = uiGetPosDmData(info, &row, static_cast<LONG>(e));
      const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, &row, static_cast<LONG>(e));
      const UiDspInfo* dsp = uiGetDspInfoByTblPos(&row, static_cast<LONG>(e));
      // The mask is tested bit by bit: an entry with mask 1 is evaluated at activation but not
      // after a change (pass 2), one with mask 3 at both.
      if (data == nullptr || select == nullptr || dsp == nullptr || (dsp->passMask & pass) == 0) continue;
      if (!uiConstraintsUpdate(info->dialog, info->devmode, info->printerData, &row, dsp->ddmId, data->type, select,
                               static_cast<LONG>(e), pass, changed)) {
        return FALSE;
      }
    }
  }
  return TRUE;
}

BOOL uiConstraintsUpdate(HWND dialog, void* devmode, void* printerData, const UiControlTbl* row, DDMID id, WORD type,
                         const CdmSelectItemInfo* select, LONG entry, SHORT pass, const DDMID* changed) {
  UiData* data = uiGetUiData(dialog);
  UiConstInfo* record = uiTabGetConstInfoByAppointDdmId(dialog, id);
  if (data == nullptr || data->ddd == nullptr || record == nullptr || record->whole == nullptr) return FALSE;
  // The item as a whole comes first, with no choice value, and fills the record's whole result;
  // single choices have results of their own.
  if (const_UpdateConstDataX(kPassNormal, data, data->ddd, devmode, printerData, changed, id, type, nullptr,
                             record->whole, nullptr, FALSE) != kConstOk) {
    return FALSE;
  }
  // Evaluates one choice with that choice's value as the candidate and puts the answer at the same
  // position of the record. A position without an item or a result slot is a failure.
  const auto evaluate = [&](LONG choice) {
    const CdmSelectItemData* item = cdmGetSelectItemData(select, choice);
    ConstData* result = uiTabGetSelItemConstTbl(record, choice);
    if (item == nullptr || result == nullptr) return false;
    return const_UpdateConstDataX(kPassNormal, data, data->ddd, devmode, printerData, changed, id, type,
                                  uiDmValuePtr(type, &item->value), result, nullptr, FALSE) == kConstOk;
  };
  switch (cdmGetSelMethod(select)) {
    case 0:
      return FALSE;
    // Range and input items have no choices to evaluate one by one, so the whole result is enough.
    case kSelectRange:
    case kSelectInput:
      return TRUE;
    default:
      break;
  }
  if (pass == UI_CNST_PASS_ACTIVATE) {
    for (LONG choice = 0; choice < record->count; ++choice) {
      if (!evaluate(choice)) return FALSE;
    }
    return TRUE;
  }
  // After a change only the selected choice is evaluated, not the full list as at activation; no
  // selection counts as success.
  if (pass == UI_CNST_PASS_CHANGE) {
    const LONG selected = uiTabGetDspSelItemPosByAppointTblPos(dialog, row, entry);
    return selected < 0 || evaluate(selected);
  }
  return FALSE;
}

void local_CheckAllConst(HWND dialog, UiLParamTbl* table) {
  if (dialog == nullptr || table == nullptr || table->uiData == nullptr) return;
  UiData* data = table->uiData;
  if (data->allConstCheckDone) return;
  PaperSizeUnit unit{};
  uiCom_GetPaperSizeUnit(data, &unit);
  ConstCheckTexts* pair = nullptr;
  const BOOL documentSheet = (data->sheetMode & UI_SHEETMODE_DOCUMENT) != 0;
  if (!uiComAllConstCheckCreate(resource_get_hInstance(), data, data->ddd, table->current.devmode, nullptr,
                                table->current.printerData, TRUE, kOpenCheckFlags, documentSheet, kOpenCheckMessage,
                                &unit, &pair)) {
    return;
  }
  // Set only after the check has run, so a failed attempt is repeated at the next call.
  data->allConstCheckDone = TRUE;
  // The texts stay in the UiData because the message below is posted and is handled only after
  // this function has returned.
  data->conflictTexts = pair;
  if (pair != nullptr && pair->text[0] != nullptr) PostMessageW(dialog, UIMSG_DISPLAYCONSTMSG, 0, 0);
}

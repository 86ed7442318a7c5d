/*
 * Carries a new value from a control into the current settings, and writes defaults back for a
 * whole dialog. Except for typed texts and the paper size, both paths let const_UpdateConstDataX
 * prepare a constraint record for the item and value, then pass it to
 * const_CheckCnst_CnfmMsg_SetDev, which checks and stores. A change runs under the busy flag of
 * the window's UiData and is rolled back from a snapshot unless it is stored whole. A restore goes
 * item by item and leaves the items that fail out of its list.
 */
#include "framework/change_cycle.h"

#include "core/constraint/const_check_devmode.h"
#include "core/constraint/const_confirm.h"
#include "core/constraint/const_engine.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_helpers.h"
#include "platform/win/memory.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The item whose default is written directly (the paper size).
constexpr DDMID kPaperSizeItem = 12;

// Clears the busy flag on every exit.
struct BusyGuard {
  UiData* data;
  ~BusyGuard() { data->busy = FALSE; }
};

// The settings as they were before a change, put back when the change fails after storing.
class SettingsSnapshot {
 public:
  // Both blocks are copied whole, so the pointers must reach at least kDevmodeLongSize and
  // sizeof(PrinterData) bytes; Restore writes the same sizes back.
  SettingsSnapshot(const void* devmode, const void* printerData)
      : devmode_(Bytes(devmode, kDevmodeLongSize)), printerData_(Bytes(printerData, sizeof(PrinterData))) {}
  void Restore(void* devmode, void* printerData) const {
    std::memcpy(devmode, devmode_.data(), devmode_.size());
    std::memcpy(printerData, printerData_.data(), printerData_.size());
  }

 private:
  static std::vector<BYTE> Bytes(const void* from, size_t size) {
    const auto* bytes = static_cast<const BYTE*>(from);
    return std::vector<BYTE>(bytes, bytes + size);
  }
  std::vector<BYTE> devmode_;
  std::vector<BYTE> printerData_;
};

// A row without a subId takes part. The counting and the restoring loop share this test, so the
// count bounds the list that is filled.
bool TakesPart(const UiControlTbl& row) {
  return row.controlId != UI_ID_NONE && (row.subId == nullptr || (*row.subId & UI_SUBID_NO_RESTORE) == 0);
}

}  // namespace

int uiSetRightData(MsgInfo* info, const UiControlTbl* row, UiDmData* current, WORD type, const void* newValue,
                   DDMID** changed) {
  return uiSetRightDataByMethod(info, row, current, type, newValue, changed, 0);
}

// The type argument is ignored: the type comes from current, so newValue must be laid out in that
// one.
int uiSetRightDataByMethod(MsgInfo* info, const UiControlTbl* /*row*/, UiDmData* current, WORD /*type*/,
                           const void* newValue, DDMID** changed, WORD method) {
  if (info == nullptr || current == nullptr || newValue == nullptr || changed == nullptr || info->dialog == nullptr) {
    return UI_SET_ERROR;
  }
  *changed = nullptr;
  UiData* data = uiGetUiData(info->dialog);
  if (data == nullptr || data->ddd == nullptr) return UI_SET_ERROR;
  // Tested before the guard exists: a nested call leaves here and cannot clear the flag of the
  // change still running.
  if (data->busy) return UI_SET_NOT_STORED;
  data->busy = TRUE;
  const BusyGuard guard{data};

  const DDMID id = current->ddmId;
  const WORD type = current->type;
  if (PreConfig_IsEnforcedProperty(id, data->ddd->preConfig)) return UI_SET_NOT_STORED;
  // An equal value ends here, before the engine is asked and with *changed still null.
  if (cdmCompare(type, uiDmValuePtr(type, &current->value), newValue) == 0) return UI_SET_UNCHANGED;

  const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, id);
  // A typed text has no choices: it is written as it is (a text longer than its item is refused).
  if (select == nullptr && type == DdmTypeWStr && info->devmode != nullptr && info->printerData != nullptr) {
    // Two zeroed entries: the id and the 0 that ends the list. Allocating before the write means
    // that a lack of memory is noticed while the text is still unstored.
    auto* list = static_cast<DDMID*>(GlobalAlloc(GPTR, 2 * sizeof(DDMID)));
    const auto* text = static_cast<LPCWSTR>(newValue);
    // The size counts bytes with the closing NUL: "A4" gives (2 + 1) * 2 = 6.
    const CdmValue value{DdmTypeWStr, static_cast<LONG>((std::char_traits<char16_t>::length(text) + 1) * 2),
                         reinterpret_cast<ULONG_PTR>(text)};
    if (list == nullptr || !cdm_SetValue(id, info->devmode, info->printerData, value)) {
      if (list != nullptr) GlobalFree(list);
      return UI_SET_ERROR;
    }
    list[0] = id;
    *changed = list;
    return UI_SET_STORED;
  }
  UiConstInfo* constInfo = uiTabGetConstInfoByAppointDdmId(info->dialog, id);
  if (select == nullptr || constInfo == nullptr || info->devmode == nullptr || info->printerData == nullptr) {
    return UI_SET_ERROR;
  }
  ConstData* record = nullptr;
  BOOL wholeItem = FALSE;
  // A range or free input is checked by the one record of the whole item, as its value need not be
  // a listed choice. The other methods find the value's position among the choices and take the
  // record of that choice.
  switch (method != 0 ? method : cdmGetSelMethod(select)) {
    case 0:
      return UI_SET_ERROR;
    case kSelectRange:
    case kSelectInput:
      record = constInfo->whole;
      wholeItem = TRUE;
      break;
    default: {
      const LONG choice = uiSelectSearchSelPos(select, newValue, type);
      if (choice < 0) return UI_SET_ERROR;  // not among the choices
      record = uiTabGetSelItemConstTbl(constInfo, choice);
      break;
    }
  }
  if (record == nullptr ||
      const_UpdateConstDataX(kPassNormal, data, data->ddd, info->devmode, info->printerData, nullptr, id, type,
                             newValue, record, nullptr, wholeItem) != kConstOk) {
    return UI_SET_ERROR;
  }
  // Must be taken before the engine call below, which can store the value and its consequences.
  const SettingsSnapshot before(info->devmode, info->printerData);
  WORD* written = nullptr;
  const WORD outcome = const_CheckCnst_CnfmMsg_SetDev(info->dialog, data, FALSE, data->ddd, info->devmode,
                                                      info->printerData, id, type, newValue, &written, record);
  if (outcome == kConstWritten) {
    // The output bin and the enforced values follow the engine's writes. Both steps run before the
    // result is decided, so a failed bin update rolls back everything, the enforced values
    // included.
    const BOOL binDone = const_UpdateOutputBin(data->ddd, info->devmode, info->printerData);
    PreConfig_SetAllDataToDDM(data->ddd->preConfig, kPrCfgWriteEnforced, info->devmode, info->printerData);
    if (binDone) {
      *changed = written;
      return UI_SET_STORED;
    }
  }
  // Nothing of a change that was not stored whole stays, also when it failed after storing.
  before.Restore(info->devmode, info->printerData);
  // Only the successful return hands the list to the caller; here it is still owned by this
  // function.
  if (written != nullptr) GlobalFree(written);
  // A written change whose bin update failed is an error, like a failure of the engine; other
  // outcomes report UI_SET_NOT_STORED.
  return outcome == kConstWritten || outcome == kConstFailure ? UI_SET_ERROR : UI_SET_NOT_STORED;
}

BOOL uiGetMaxNumOfDefaultDdmId(MsgInfo* info, LONG* count) {
  const UiControlTbl* rows = nullptr;
  WORD rowCount = 0;
  if (info == nullptr || count == nullptr || !uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &rowCount)) {
    return FALSE;
  }
  *count = 0;
  for (WORD r = 0; r < rowCount; ++r) {
    if (TakesPart(rows[r])) *count += static_cast<LONG>(rows[r].dspCount);
  }
  return TRUE;
}

BOOL uiSetDefaultDdmIdValue(MsgInfo* info, void* devmode, void* printerData, DDMID id) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr || data->ddd == nullptr) return FALSE;
  if (id == kPaperSizeItem) return cdmSetDefaultData(data->ddd, devmode, id, printerData, data->printerName) != 0;
  CdmValue value{};
  const int found = cdmGetDefaultData(data->ddd, id, data->printerName, &value);
  // Counts as done, so the item still enters the list of restored items.
  if (found == 2) return TRUE;  // no default
  if (found != 1) return FALSE;
  // A number is handed on in the item's own type, as a control hands on a choice: the model's value
  // type of a choice (a byte) is not the stored type of every item (a flag).
  DWORD storedType = 0, storedSize = 0;
  ULONG_PTR stored = 0;
  // A text default keeps its own type and the stored value is not read. A number keeps the model's
  // type when the item cannot be read or holds a text.
  const WORD type = value.type != DdmTypeWStr && ddm_GetValue(id, devmode, printerData, &storedType, &storedSize, &stored) == DdmOk &&
                            storedType != DdmTypeWStr
                        ? static_cast<WORD>(storedType)
                        : static_cast<WORD>(value.type);
  const ULONG_PTR slot = value.value;
  const void* valuePtr = uiDmValuePtr(type, &slot);
  ConstData* record = const_AllocConstData();
  bool done = false;
  if (record != nullptr && const_UpdateConstDataX(kPassRestoreDefaults, data, data->ddd, devmode, printerData, nullptr,
                                                  id, type, valuePtr, record, nullptr, FALSE) == kConstOk) {
    WORD* discarded = nullptr;
    // TRUE here, where a user's change passes FALSE, makes the call ask nothing. Outcomes other
    // than kConstFailure count as done.
    done = const_CheckCnst_CnfmMsg_SetDev(info->dialog, data, TRUE, data->ddd, devmode, printerData, id, type,
                                          valuePtr, &discarded, record) != kConstFailure;
    if (discarded != nullptr) GlobalFree(discarded);
  }
  if (record != nullptr) const_FreeConstData(record);
  // Released only after the engine has finished, because valuePtr was made from this value.
  cdmGetDefaultDataFree(&value);
  return done;
}

BOOL uiSetDefaultCurrentDialog(MsgInfo* info, void* devmode, void* printerData, LONG* count, DDMID** changed) {
  LONG entries = 0;
  const UiControlTbl* rows = nullptr;
  WORD rowCount = 0;
  if (count == nullptr || changed == nullptr || !uiGetMaxNumOfDefaultDdmId(info, &entries) ||
      !uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &rowCount)) {
    return FALSE;
  }
  *changed = nullptr;
  *count = 0;
  // One slot more than the entries, zeroed, ends the list: rows with 2 and 3 entries get 6 slots.
  auto* list = static_cast<DDMID*>(GlobalAlloc(GPTR, (static_cast<size_t>(entries) + 1) * sizeof(DDMID)));
  if (list == nullptr) return FALSE;
  LONG done = 0;
  for (WORD r = 0; r < rowCount; ++r) {
    if (!TakesPart(rows[r])) continue;
    for (DWORD e = 0; e < rows[r].dspCount; ++e) {
      const DDMID id = rows[r].dsp[e].ddmId;
      // An item that fails is skipped and the rest are still restored; the call fails only when
      // none was done.
      if (uiSetDefaultDdmIdValue(info, devmode, printerData, id)) list[done++] = id;
    }
  }
  if (done == 0) {
    GlobalFree(list);
    return FALSE;
  }
  *changed = list;
  *count = done;
  return TRUE;
}

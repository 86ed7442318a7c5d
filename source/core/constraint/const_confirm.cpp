/*
 * Takes one proposed setting change from a property page through a check, any message it calls
 * for, and the write into the devmode. const_CheckCnst_CnfmMsg_SetDev drives it: an unchanged
 * value ends early, the item's check type selects the test, a conflict goes to local_ConfirmMsg,
 * and a go-on result lets local_SetDevmodeAndAppSolution write the value with its solutions. The
 * steps report to each other in ConstResult codes. The range record is filled in two stages, facts
 * about the edit control first and the bounds to show after a failed test.
 */
#include "core/constraint/const_confirm.h"

#include "core/constraint/const_builtin.h"
#include "core/constraint/const_edge.h"
#include "core/constraint/const_message_parts.h"
#include "core/constraint/const_poster.h"
#include "core/ui_services/ui_services.h"
#include "core/ui_services/ui_sheet_rows.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DDMID kConstConfirmZoom = 0x0107;
constexpr DDMID kConstConfirmZoomEnabled = 0x0501;
constexpr DDMID kConstConfirmOutputBin = 0x010A;
constexpr UINT kStampsFull = 427;
constexpr UINT kNoEditRangeText = 300, kNoEditSizeText = 301;

// The message a conflict leads to: the check step stores it and local_ConfirmMsg switches on it. A
// kind without a case there, the initial 0 included, ends as kConstNothingWritten.
enum ConfirmKind : WORD { kKindRules = 1, kKindRange = 2, kKindStamps = 3, kKindRulesThenPoster = 4 };

// Check types by item: {item, without a value, with a value (used unless it has bit 0x2)}.
struct CheckTypeRow {
  DDMID id;
  WORD plain;
  WORD withValue;
};
// Scanned from the top until the row with id 0, so new rows belong before that one. The types are
// bit sets as well as case labels: 12 is the range bit 0x8 plus 4, 36 is 0x20 plus 4, 132 is 0x80
// plus 4. A new type also needs a case in const_CheckConstToChangeDevValue, which fails on those
// it does not know.
constexpr CheckTypeRow const_SpecialCheckType[] = {
    {0x000B, 12, 12},  {0x000C, 12, 12},  {0x0716, 12, 12},  {0x0709, 12, 12},  {0x070A, 12, 12},  {0x0714, 12, 12},
    {0x2012, 12, 12},  {0x0143, 12, 12},  {0x01C3, 8, 8},    {0x01C4, 8, 8},    {0x010C, 8, 8},    {0x010D, 8, 8},
    {0x01CC, 8, 8},    {0x01CD, 8, 8},    {0x0112, 8, 8},    {0x0113, 8, 8},    {0x0114, 8, 8},    {0x0115, 8, 8},
    {0x0116, 8, 8},    {0x0117, 8, 8},    {0x0118, 8, 8},    {0x0119, 8, 8},    {0x011A, 8, 8},    {0x011B, 8, 8},
    {0x011C, 8, 8},    {0x011D, 8, 8},    {0x0144, 8, 8},    {0x0191, 8, 8},    {0x0188, 8, 8},    {0x018B, 8, 8},
    {0x018E, 8, 8},    {0x0189, 8, 8},    {0x0192, 8, 8},    {0x018C, 8, 8},    {0x018F, 8, 8},    {0x0193, 8, 8},
    {0x018A, 8, 8},    {0x018D, 8, 8},    {0x0190, 8, 8},    {0x0107, 8, 8},    {0x0132, 8, 8},    {0x0167, 8, 8},
    {0x0181, 8, 8},    {0x0137, 8, 8},    {0x0135, 8, 8},    {0x0136, 8, 8},    {0x9001, 16, 16},  {0x0110, 16, 16},
    {0x0128, 36, 68},  {0x0141, 100, 100}, {0x0106, 68, 68}, {0x0008, 68, 68},  {0x0127, 1, 132},  {0x0007, 1, 132},
    {0, 0, 0},
};
constexpr WORD kDefaultCheckType = 4;
constexpr WORD kKeepPlainType = 0x2;

// Items whose range is tested without an edit control, with the text that names them.
struct NoEditRange {
  DDMID id;
  // Both bounds are inclusive and in the unit of the stored value.
  LONG smallest, largest;
  UINT text;
  SHORT shownDivisor;  // the bounds are shown divided by it
  // Only handed on in the range record; the bounds are not divided by it here.
  SHORT divisor;
};
constexpr NoEditRange kNoEditRanges[] = {
    {0x0135, -900, 900, kNoEditRangeText, 1, 10}, {0x0136, -900, 900, kNoEditRangeText, 1, 10},
    {0x0137, -900, 900, kNoEditRangeText, 1, 10}, {0x0132, 7, 600, kNoEditSizeText, 1, 1},
    {0x0167, 5, 24, kNoEditSizeText, 1, 1},       {0x0181, 50, 240, kNoEditSizeText, 10, 1},
};

LONG AsLong(const ConstScalar& s) { return static_cast<LONG>(s.number); }

// The bounds an item's choices give: its first and second choice, or the first two elements of a
// grouped first choice.
bool ItemBounds(const ConstContext& ctx, DDMID id, LONG* smallest, LONG* largest) {
  // The first value found becomes the smallest bound and the second the largest, without sorting.
  // A first choice that groups 25 and 400 fills both, and the second choice is then not fetched;
  // two single choices of 25 and 400 give the same bounds in two rounds.
  LONG bounds[2] = {};
  int found = 0;
  for (WORD n = 1; n <= 2 && found < 2; ++n) {
    WORD category = 0;
    DddRecordHeader* choice = nullptr;
    if (ddma_GetItemDataX(TRUE, ctx.ddd->main, ctx.ddd->linked, id, n, &category, &choice) != DDD_OK) return false;
    auto* item = reinterpret_cast<DddOptionItemData*>(choice);
    WORD r = DFILE_ExpandGroupedDevmodeValues(ctx.ddd->main, ctx.ddd->linked, &item->value);
    for (WORD e = 0; r == DDD_OK && e < item->value.count && found < 2; ++e) {
      ConstScalar s{};
      if (!cnstUtil_ScalarFromDdd(item->value, e, &s)) break;
      bounds[found++] = AsLong(s);
    }
    // Each round fetches a choice of its own, so it is released before the next round starts.
    ddd_Free(&choice, DDD_KIND_ANY);
  }
  if (found < 2) return false;
  *smallest = bounds[0];
  *largest = bounds[1];
  return true;
}

void FillRange(ConstRangeMessage* range, UINT textId, LONG smallest, LONG largest, SHORT divisor, DWORD noDecimals,
               WORD type) {
  // Cleared first because a textId of 0 loads nothing and must leave an empty text.
  std::fill(std::begin(range->text), std::end(range->text), u'\0');
  if (textId != 0) LoadStringW(resource_get_hInstance(), textId, range->text, static_cast<int>(std::size(range->text)));
  range->smallest = smallest;
  range->largest = largest;
  range->divisor = divisor;
  range->noDecimals = noDecimals;
  range->type = type;
}

// True when the edit row shows the item: with a value, any of its display entries; without one, the
// entry it shows now.
bool ShowsItem(HWND window, const UiControlTbl& row, DDMID id, bool valueGiven) {
  if (!valueGiven) return uiTab_GetNowFuncID(window, &row) == id;
  for (DWORD i = 0; row.dsp != nullptr && i < row.dspCount; ++i) {
    if (row.dsp[i].ddmId == id) return true;
  }
  return false;
}

WORD local_CheckConst(HWND window, void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                      const ConstData& data, WORD checkType, WORD* kind, ConstRangeMessage* range) {
  // Only a range test needs the unit, digits and flags, and they must be in the record before it
  // runs. When the unit cannot be read, range->unit keeps the caller's 0 and the bounds stay
  // unconverted.
  if ((checkType & kCheckRange) != 0) {
    PaperSizeUnit unit{};
    if (uiCom_GetPaperSizeUnit(uiGetUiData(window), &unit)) range->unit = unit.inch;
    local_GetDotPosAndRangeType(window, test.value != nullptr ? TRUE : FALSE, test.id, &range->digits, &range->flags);
  }
  return const_CheckConstToChangeDevValue(uiContext, ctx, test, data, checkType, kind, range);
}

WORD local_ConfirmMsg(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                      WORD kind, const ConstRangeMessage& range, const ConstSolutionPack& pack) {
  PaperSizeUnit unit{};
  if (!uiCom_GetPaperSizeUnit(uiGetUiData(window), &unit)) return kConstFailure;
  switch (kind) {
    case kKindRules:
      return constDDD_ActionConfirmMsg(window, ctx, test, data, pack.before, pack.after);
    case kKindRange:
      cnstMsg_ConfirmRangeOver(window, ctx, test.id, range);
      // An out-of-range value is refused rather than corrected: the user sees the bounds and the
      // devmode keeps its old value.
      return kConstNothingWritten;
    case kKindStamps: {
      const std::u16string text = cnst_text::LoadText(resource_get_hInstance(), kStampsFull);
      const std::u16string caption = cnst_text::LoadText(resource_get_hInstance(), kConstCaption);
      MessageBoxW(window, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
      return kConstStopped;
    }
    case kKindRulesThenPoster: {
      const WORD r = constDDD_ActionConfirmMsg(window, ctx, test, data, pack.before, pack.after);
      // The poster check runs only after the rules' message came back with go on; another answer
      // is returned as it is.
      return r == kConstGoOn ? cnst_HardCheckPOSTER(window, ctx, test) : r;
    }
    default:
      return kConstNothingWritten;
  }
}

WORD local_SetDevmodeAndAppSolution(const ConstContext& ctx, const ConstItemValue& test, const ConstSolutionPack& pack,
                                    ConstChangedList* changed, const ConstData& data) {
  // The value goes in before its solutions, and each item written is meant to end up in changed. A
  // failure midway returns at once without restoring what was already written. Without a value and
  // without an action there is nothing to do, and the result stays kConstNothingWritten.
  WORD result = kConstNothingWritten;
  if (test.value != nullptr) {
    ConstScalar value{};
    if (!cnstUtil_ScalarFromItemValue(test, &value) || cnstUtil_SetDevmodeValue(ctx, test.id, value) != kConstOk ||
        cnstUtil_Add(*changed, test.id) != kConstOk) {
      return kConstFailure;
    }
    result = kConstWritten;
  }
  // With no action from the rules the solutions are skipped, the built-in pack among them.
  if (data.action == kActionNone) return result;
  // The order is category-7 rules, category-8 rules, then the built-in solution.
  if (cnstDDD_ApplySolution(TRUE, ctx, changed, data.rules7.array.count, data.rules7.array.entries) == kConstFailure ||
      cnstDDD_ApplySolution(FALSE, ctx, changed, data.rules8.array.count, data.rules8.array.entries) == kConstFailure ||
      cnstDDD_ApplySolutionData(ctx, changed, pack.count, pack.values) == kConstFailure) {
    return kConstFailure;
  }
  return kConstWritten;
}

// The changed items as a GlobalAlloc 0-ended list.
WORD* ChangedListOut(const ConstChangedList& changed) {
  // GPTR zeroes the block, so the extra element is the terminator. An empty list still yields a
  // block holding just that 0, which leaves null to mean that the allocation failed.
  auto* out = static_cast<WORD*>(GlobalAlloc(GPTR, (changed.array.count + 1) * sizeof(WORD)));
  if (out != nullptr) std::memcpy(out, changed.array.entries, changed.array.count * sizeof(WORD));
  return out;
}

}  // namespace

BOOL local_GetConstCheckType(DDMID id, BOOL valueGiven, WORD* type) {
  // Unlisted items keep the default type 4, which goes straight to the rules. Item 0x0127 shows
  // the two columns: 132 with a value, 1 without one, and type 1 writes nothing.
  if (id == 0 || type == nullptr) return FALSE;
  *type = kDefaultCheckType;
  for (const CheckTypeRow* row = const_SpecialCheckType; row->id != 0; ++row) {
    if (row->id != id) continue;
    *type = valueGiven && (row->withValue & kKeepPlainType) == 0 ? row->withValue : row->plain;
    break;
  }
  return TRUE;
}

WORD local_IsValueChange(const ConstContext& ctx, const ConstItemValue& test) {
  const WORD r = cnstUtil_IsDevmodeUpdated(ctx, test);
  if (r == kConstFailure) return kConstFailure;
  // kConstGoOn means here that the value equals the stored one, which normally ends the change.
  // The two excepted items go on to their checks even when equal.
  if (r == kConstGoOn && test.id != kConstConfirmZoom && test.id != kConstConfirmOutputBin) return kConstNothingWritten;
  return 0;
}

WORD const_RangeCheckConstraints(void* /*uiContext*/, const ConstContext& ctx, const ConstItemValue& test,
                                 ConstRangeMessage* range) {
  // The test compares stored units throughout; scaling and unit conversion touch only the bounds
  // put in the message. The caller must have set digits, flags and unit in the record, since they
  // select the branch and the conversions.
  if (range == nullptr) return kConstFailure;
  LONGLONG raw = 0;
  if (!cnstUtil_ReadNumber(ctx, &test, test.id, &raw)) return kConstFailure;
  const auto value = static_cast<LONG>(raw);
  // Without an edit control the bounds come from kNoEditRanges, and an item missing there fails.
  // For 0x0181 a value of 245 exceeds 240, so the record gets 50 / 10 = 5 and 240 / 10 = 24 as the
  // bounds to show.
  if ((range->flags & kRangeNoEditControl) != 0) {
    for (const NoEditRange& row : kNoEditRanges) {
      if (row.id != test.id) continue;
      if (value >= row.smallest && value <= row.largest) return kConstGoOn;
      FillRange(range, row.text, row.smallest / row.shownDivisor, row.largest / row.shownDivisor, row.divisor, 1,
                DdmTypeI32);
      return kConstConflict;
    }
    return kConstFailure;
  }
  // This item is held to its range only while the stored 0x0501 is nonzero; otherwise any value
  // passes.
  if (test.id == kConstConfirmZoom) {
    LONGLONG zoomOn = 0;
    if (!cnstUtil_ReadNumber(ctx, nullptr, kConstConfirmZoomEnabled, &zoomOn)) return kConstFailure;
    if (zoomOn == 0) return kConstGoOn;
  }
  LONG smallest = 0, largest = 0;
  if (!ItemBounds(ctx, test.id, &smallest, &largest)) return kConstFailure;
  if (value >= smallest && value <= largest) return kConstGoOn;
  // A power of ten from the control's decimals: 2 digits give 100, 0 digits leave 1 and set
  // noDecimals below.
  LONG divisor = 1;
  for (LONG d = 0; d < range->digits && divisor < 100000000; ++d) divisor *= 10;
  // The scaling comes before the inch conversion, which therefore works on the scaled bounds.
  if ((range->flags & kRangeCalculated) != 0) {
    smallest = uiCalcSetValue(2, test.id, smallest);
    largest = uiCalcSetValue(2, test.id, largest);
  }
  if ((range->flags & kRangeInchUnit) != 0 && range->unit != 0) {
    smallest = uiMMToInchByDdmId(smallest, test.id);
    largest = uiMMToInchByDdmId(largest, test.id);
  }
  FillRange(range, 0, smallest, largest, static_cast<SHORT>(divisor), range->digits == 0 ? 1 : 0, DdmTypeI32);
  return kConstConflict;
}

WORD const_CheckConstToChangeDevValue(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                                      const ConstData& /*data*/, WORD checkType, WORD* kind, ConstRangeMessage* range) {
  // kConstConflict does not always mean that a test failed. It sends the caller to the
  // confirmation step, where *kind tells what to show, while kConstGoOn lets the value be written
  // without a message.
  if (kind == nullptr) return kConstFailure;
  switch (checkType) {
    // Range first, then rules: a value outside its range gets the range message, and one inside
    // still goes to the rules' message.
    case 12: {
      const WORD r = const_RangeCheckConstraints(uiContext, ctx, test, range);
      if (r == kConstFailure) return r;
      *kind = r == kConstConflict ? kKindRange : kKindRules;
      return kConstConflict;
    }
    // Range only: a value inside its bounds is written without consulting the rules' message.
    case 8: {
      const WORD r = const_RangeCheckConstraints(uiContext, ctx, test, range);
      if (r == kConstConflict) *kind = kKindRange;
      return r;
    }
    // The hard check chooses both the result and the kind itself.
    case 16:
      return const_HardCheckConstraints(uiContext, ctx, test, kind);
    case 1:
      return kConstNothingWritten;
    // Nothing is tested here, because the caller has already evaluated the rules and passes the
    // outcome in data.
    case 4:
    case 36:
    case 132:
      *kind = kKindRules;
      return kConstConflict;
    case 68:
    case 100:
      *kind = kKindRulesThenPoster;
      return kConstConflict;
    default:
      return kConstFailure;
  }
}

BOOL local_GetDotPosAndRangeType(HWND window, BOOL valueGiven, DDMID id, LONG* digits, BYTE* flags) {
  if (digits == nullptr || flags == nullptr) return FALSE;
  *digits = 0;
  *flags = kRangeNoEditControl;
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  // Without a control table the defaults above stand and the call still succeeds, which sends the
  // range test to its fixed table.
  if (!uiGetControlTblPtrAndNum(window, uiData_GetDspDlgNo(uiGetUiData(window)), &rows, &count)) return TRUE;
  for (WORD i = 0; rows != nullptr && i < count; ++i) {
    // The first edit row that shows the item and has edit info decides; later rows are not looked
    // at.
    if (rows[i].type != UI_CTL_EDIT_TYPE || !ShowsItem(window, rows[i], id, valueGiven != FALSE)) continue;
    const auto* param = static_cast<const UiEditTbl*>(rows[i].param);
    const UiEditInfo* edit = param == nullptr ? nullptr : param->info;
    if (edit == nullptr) continue;
    BYTE found = (edit->flags & UI_EDITF_LENGTH_UNIT) != 0 ? kRangeInchUnit : 0;
    if (edit->num != nullptr) {
      *digits = edit->num->decimals;
      if (edit->num->scaling == 1) found |= kRangeCalculated;
    }
    *flags = found;
    return TRUE;
  }
  return TRUE;
}

WORD const_CheckCnst_CnfmMsg_SetDev(HWND window, void* uiContext, BOOL quiet, CdddHandle* ddd, void* devmode,
                                    void* printerData, DDMID id, WORD type, const void* value, WORD** changed,
                                    const ConstData* data) {
  // *changed is left alone on this path, since changed itself may be null; past this point it
  // starts as null.
  if (devmode == nullptr || ddd == nullptr || printerData == nullptr || data == nullptr || window == nullptr ||
      changed == nullptr) {
    return kConstFailure;
  }
  *changed = nullptr;
  const ConstContext ctx{ddd, devmode, printerData};
  const ConstItemValue test{id, type, value};
  // A call without a value has nothing to compare, so it goes straight to the check type.
  if (value != nullptr) {
    const WORD r = local_IsValueChange(ctx, test);
    if (r != 0) return r;
  }
  WORD checkType = 0;
  if (!local_GetConstCheckType(id, value != nullptr, &checkType)) return kConstFailure;

  ConstSolutionPack pack{};
  ConstChangedList list{};
  // From here on every path must reach the two releases at the end, so failures are carried in
  // result instead of returned.
  cnstUtil_Init(list);
  ConstRangeMessage range{};
  WORD kind = 0;
  WORD result = local_CheckConst(window, uiContext, ctx, test, *data, checkType, &kind, &range);
  if (result == kConstConflict) {
    // Types with the 0x20 bit, 36 and 100, need their built-in solution before the message, which
    // takes its before and after parts from the pack. If it cannot be made, result stays
    // kConstConflict and nothing is written.
    const bool solutionMade =
        (checkType & kCheckStampNone) == 0 || const_MakeHardSolution(uiContext, ctx, test, &pack) == kConstOk;
    const bool rules = kind == kKindRules || kind == kKindRulesThenPoster;
    // quiet skips only the kinds that involve rules, the poster check included; a range or stamp
    // message still appears.
    if (solutionMade) result = quiet && rules ? static_cast<WORD>(kConstGoOn) : local_ConfirmMsg(window, ctx, test, *data, kind, range, pack);
  }
  // Go on can come from the check itself, from the user's answer or from quiet, and all three end
  // in the same write.
  if (result == kConstGoOn) result = local_SetDevmodeAndAppSolution(ctx, test, pack, &list, *data);
  if (result == kConstWritten) {
    // Runs after the write so that the positions follow the new orientation or pages per sheet.
    // These positions are not added to list.
    if ((checkType & kCheckEdges) != 0 && const_TransEdge(ctx, test) != 0) result = kConstFailure;
    // This message comes after the value is in place, and its outcome does not alter the result.
    if (result == kConstWritten && data->action == kActionChangeConfirm) {
      cnstDDD_MsgConstraintsCHANGE_CONFIRM(window, ctx, *data);
    }
  }
  local_FreeSolutionDataPack(&pack);
  if (result == kConstNoMemory) result = kConstFailure;
  // The caller receives its own GlobalAlloc copy, so the working list can be freed below.
  if (result == kConstWritten) {
    *changed = ChangedListOut(list);
    if (*changed == nullptr) result = kConstFailure;
  }
  cnstUtil_Free(list);
  return result;
}

// Conditions of a rule and how they form groups.
#include "core/constraint/const_condition.h"

#include "core/util/user_paper.h"
#include "platform/win/win32.h"

namespace {

constexpr BYTE kOpNotEqual = 2;
constexpr BYTE kConstConditionOpSize = 9;
constexpr BYTE kOpTrayOfItem0185 = 8;
constexpr BYTE kConstConditionJoinOr = 2;
constexpr WORD kConstConditionOutputPaperSameAsDocument = 267;

// The join says how a condition links to the one after it: 2 makes the next an alternative, 3 and
// 4 close the group, and other values require the next one as well.
bool ConstConditionEndsGroup(const DddCondition& c) { return c.join == 3 || c.join == 4; }

bool IsOptionRecord(const DddRuleHolder* r) {
  return r != nullptr && (r->kind == DDD_CAT_DEVICE_OPTION || r->kind == DDD_CAT_DOCUMENT_ITEM);
}

// Whether the size condition names the item under test (and, for a select item, its value).
bool NamesItemUnderTest(const ConstEval& eval, const DddItem& condition) {
  // An option record stands for the item as a whole, so only a condition without a value names it.
  // A select item stands for one choice, so the condition's first value must equal the tested one.
  if (condition.ddmid != eval.test->id || eval.itemRules == nullptr) return false;
  if (IsOptionRecord(eval.itemRules)) return condition.value.count == 0;
  ConstScalar conditionValue{}, tested{};
  if (!cnstUtil_ScalarFromDdd(condition.value, 0, &conditionValue)) return false;
  if (cnstUtil_ReadValueOrCurrent(*eval.ctx, eval.test, eval.test->id, &tested) != kReadOk) return false;
  conditionValue.type = tested.type;  // the select value and the value under test name one choice
  return cnstUtil_CompareDevmodeValue(1, conditionValue, tested) == kCompareTrue;
}

// The size record of the condition's item and value; 0 when there is none.
WORD SizeRefOfCondition(const ConstEval& eval, const DddItem& condition) {
  // The rules of the item under test are already loaded, so their size reference is used without
  // another read.
  if (NamesItemUnderTest(eval, condition)) return eval.itemRules->sizeRef;
  const void* value = condition.value.count != 0 ? condition.value.value : nullptr;
  DddRuleHolder holder{};
  const WORD r = ddma_GetRuleHolder(eval.ctx->ddd->main, eval.ctx->ddd->linked, condition.ddmid, value, &holder);
  const WORD sizeRef = r == DDD_OK ? holder.sizeRef : 0;
  ddma_FreeRuleHolder(&holder);
  return sizeRef;
}

// The output paper outside the size record's range, when it is user-defined.
WORD SizeCondition(const ConstEval& eval, const DddItem& condition, WORD* flags) {
  // True means the paper lies outside the range. A missing size record or a standard paper gives
  // false, while an unreadable paper is an error. The bounds belong to the range: with an upper x
  // of 200, a width of 200 fits and 201 does not.
  const WORD sizeRef = SizeRefOfCondition(eval, condition);
  if (sizeRef == 0) return kCompareFalse;
  DddPoint lower{}, upper{};
  if (LOCAL_setSizeData(eval.ctx->ddd->main, eval.ctx->ddd->linked, sizeRef, &lower, &upper) != DDD_OK) {
    return kCompareFalse;
  }
  LONGLONG paper = 0;
  if (!cnstUtil_ReadNumber(*eval.ctx, eval.test, 0x0106, &paper)) return kMatchError;
  if (paper == kConstConditionOutputPaperSameAsDocument && !cnstUtil_ReadNumber(*eval.ctx, eval.test, 0x0008, &paper)) {
    return kMatchError;
  }
  if (!qvLib_IsUsrDefPaper(static_cast<WORD>(paper))) return kCompareFalse;
  LONG width = 0, length = 0;
  if (!cnstUtil_GetPaperSize(*eval.ctx, static_cast<WORD>(paper), &width, &length)) return kMatchError;
  if (width >= lower.x && width <= upper.x && length >= lower.y && length <= upper.y) return kCompareFalse;
  *flags |= 0x2;
  return kCompareTrue;
}

bool InRange(LONG value, WORD low, WORD high) { return value >= low && value <= high; }

// A user paper that does not fit the current tray: kCompareTrue (with the flags read), else false.
WORD TraySizeCheck(const ConstEval& eval, BYTE op, WORD* flags) {
  ConstPaperTray pt{};
  if (!local_DecidePaperTray(eval, &pt)) return kMatchError;
  if (!qvLib_IsUsrDefPaper(pt.paper)) return kCompareFalse;
  LONG width = 0, length = 0;
  if (!cnstUtil_GetPaperSize(*eval.ctx, pt.paper, &width, &length)) return kMatchError;
  const WORD tray = op == kOpTrayOfItem0185 ? pt.tray0185 : pt.inputTray;
  DddPoint lower{}, upper{};
  const WORD trayResult = cnstUtil_getTrayAcceptableSize(*eval.ctx, DDD_CAT_INPUT_TRAY, tray, &lower, &upper);
  if (trayResult == kConstFailure) return kMatchError;
  // With a tray taking x 100 to 300 and y 150 to 450, a paper 200 wide and 400 long fits upright
  // but not turned, as 400 exceeds 300. Op 11 therefore reports it, while op 12, which accepts
  // either way, does not.
  const bool shortFirst = InRange(width, lower.x, upper.x) && InRange(length, lower.y, upper.y);
  const bool longFirst = InRange(length, lower.x, upper.x) && InRange(width, lower.y, upper.y);
  bool fits = false;
  if (trayResult == kConstOk) {
    fits = op == 11 ? longFirst : op == 12 ? (shortFirst || longFirst) : shortFirst;
  }
  if (fits) return kCompareFalse;
  *flags |= op == kOpTrayOfItem0185 ? static_cast<WORD>((pt.readBits & 0x3) | 0x10) : static_cast<WORD>(pt.readBits & 0xF);
  return kCompareTrue;
}

}  // namespace

// A rule marked kActionRestoreOnly takes part in kPassRestoreDefaults alone; the two skip bits
// each shut a rule out of one pass.
bool ConstPassAllows(WORD pass, WORD action) {
  if (pass == kPassDefaults && (action & kActionSkipDefaults) != 0) return false;
  if (pass == kPassOutputBin && (action & kActionSkipOutputBin) != 0) return false;
  if (pass != kPassRestoreDefaults && (action & kActionRestoreOnly) != 0) return false;
  return true;
}

WORD cnstUtil_CheckConstAcceptCondition(const ConstEval& eval, const DddItem& condition, WORD* flags) {
  if (condition.op == kConstConditionOpSize) return SizeCondition(eval, condition, flags);
  ConstScalar current{};
  const WORD read = cnstUtil_ReadCurrent(*eval.ctx, condition.ddmid, &current);
  if (read == kReadNoItem) return kCompareFalse;
  if (read != kReadOk) return kMatchError;
  const WORD count = condition.value.count;
  // Not-equal starts as true and must survive each listed value, whereas other operators need a
  // single match. With values 3 and 5 and a current 5, not-equal passes the 3, fails on the 5 and
  // ends false.
  bool holds = condition.op == kOpNotEqual;
  for (WORD i = 0; i < count; ++i) {
    ConstScalar value{};
    if (!cnstUtil_ScalarFromDdd(condition.value, i, &value)) return kMatchError;
    const WORD compared = cnstUtil_CompareDevmodeValue(condition.op, value, current);
    if (compared != kCompareTrue && compared != kCompareFalse) return compared;
    if (condition.op == kOpNotEqual) {
      if (compared == kCompareFalse) holds = false;
    } else if (compared == kCompareTrue) {
      holds = true;
      break;
    }
  }
  // A condition without values does not hold; without this line, not-equal would stay true.
  if (count == 0) holds = false;
  if (!holds) return kCompareFalse;
  const BYTE op = condition.op;
  // For these operators a matching value is only the first half: the condition holds only if a
  // user-defined paper also fails to fit the tray.
  if (op == 7 || op == 8 || op == 10 || op == 11 || op == 12) return TraySizeCheck(eval, op, flags);
  return kCompareTrue;
}

namespace {

// In the defaults passes a group whose items are themselves disabled does not count.
bool AnyDisabled(const ConstEval& eval, const ConstChangedList& scratch) {
  // Each item is probed as kPassNormal. cnstUtil_CheckConstAccept calls this only in the two
  // defaults passes, so a walk in the normal pass does not probe again. If no probe can be
  // allocated, the group is treated as disabled and dropped.
  ConstData* probe = const_AllocConstData();
  if (probe == nullptr) return true;
  bool disabled = false;
  for (WORD i = 0; i < scratch.array.count && !disabled; ++i) {
    cnstUtil_ClearConstInfo(probe);
    const WORD r = const_UpdateConstDataX(kPassNormal, nullptr, eval.ctx->ddd, eval.ctx->devmode, eval.ctx->printerData,
                                          nullptr, scratch.array.entries[i], 0, nullptr, probe, nullptr, FALSE);
    disabled = r == kConstOk && probe->action == kActionDisabled;
  }
  const_FreeConstData(probe);
  return disabled;
}

}  // namespace

// Groups are alternatives to each other. Take A with join 2, B with join 1 and C with join 3,
// meaning "A or B, and C". If A holds, B is skipped unread and C decides; if A fails, B is tried,
// and if B fails too the walk jumps past C to the next group. scratch and groupFlags gather only
// what held in the current group.
WORD cnstUtil_CheckConstAccept(const ConstEval& eval, const DddConstraintsData& rule) {
  const auto& conds = rule.conditions;
  ConstChangedList scratch{};
  cnstUtil_Init(scratch);
  WORD groupFlags = 0;
  WORD result = kNoMatch;
  WORD i = 0;
  auto resetGroup = [&] {
    cnstUtil_Free(scratch);
    groupFlags = 0;
  };
  // A group closed at index end holds: keep it unless its items are disabled in a defaults pass.
  auto groupHolds = [&](WORD end) -> bool {
    bool keep = true;
    if (eval.pass == kPassDefaults || eval.pass == kPassRestoreDefaults) keep = !AnyDisabled(eval, scratch);
    if (keep) {
      eval.result->conditionFlags |= groupFlags;
      if (eval.involved != nullptr &&
          cnstUtil_MergeWordArray(&eval.involved->array, eval.involved->inline_, scratch.array) != kConstOk) {
        result = kMatchError;
        return true;
      }
      result = kMatchConditions;
    }
    resetGroup();
    i = static_cast<WORD>(end + 1);
    // True stops the walk. Without an involved list the first kept group settles the answer; with
    // one, the remaining groups are still walked so that their items are merged in too.
    return keep && eval.involved == nullptr;
  };
  while (i < conds.count) {
    const DddCondition& c = conds.items[i];
    WORD flags = 0;
    const WORD holds = cnstUtil_CheckConstAcceptCondition(eval, c.item, &flags);
    // An unreadable condition fails the whole rule, even when an earlier group already held.
    if (holds != kCompareTrue && holds != kCompareFalse) {
      resetGroup();
      return kMatchError;
    }
    if (holds == kCompareTrue) {
      if (cnstUtil_Add(scratch, c.item.ddmid) != kConstOk) {
        resetGroup();
        return kMatchError;
      }
      groupFlags |= flags;
      WORD last = i;
      if (c.join == kConstConditionJoinOr) {
        while (last < conds.count && conds.items[last].join == kConstConditionJoinOr) ++last;
        if (last >= conds.count) break;  // an OR chain that nothing closes
      }
      if (ConstConditionEndsGroup(conds.items[last])) {
        if (groupHolds(last)) break;
        if (result == kMatchError) break;
      } else {
        // The group is still open here. If the conditions run out before a closing join, it does
        // not count and result keeps what earlier groups gave.
        i = static_cast<WORD>(last + 1);
      }
    } else if (c.join == kConstConditionJoinOr) {
      ++i;
    } else {
      WORD end = i;
      while (end < conds.count && !ConstConditionEndsGroup(conds.items[end])) ++end;
      // Items and flags gathered before the failed condition are discarded, so a half-met group
      // leaves no trace in the result.
      resetGroup();
      i = static_cast<WORD>(end + 1);
    }
  }
  cnstUtil_Free(scratch);
  return result;
}

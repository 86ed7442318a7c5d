/*
 * Evaluates the constraint rules that concern one item and one value, and applies the solutions
 * those rules carry. const_UpdateConstDataX sets the old record aside, lets the built-in rules
 * run, then has DddUpdate load the item's rule holder and pass its conflict list, then its
 * requirement list, to cnstUtil_CheckConstAcceptX. That function loads the rules one by one and
 * asks RuleMatches, which decides through CheckNormal and ApplySizeKind. In mode 1 a match is
 * recorded in the ConstData record; otherwise its solutions are applied. The related ids kept in
 * that record decide whether a later call with a changed list evaluates the device description's
 * rules again.
 */
#include "core/constraint/const_engine.h"

#include "core/constraint/const_builtin.h"
#include "core/constraint/const_condition.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr WORD kEqualOp = 1;
// These two solution values are markers, not data: SolutionValue replaces 0x8000 with the default
// of the solution's own item and 0x8001 with the default of item 0x0008.
constexpr WORD kSolutionOwnDefault = 0x8000;
constexpr WORD kSolutionPaperDefault = 0x8001;
constexpr DDMID kConstEnginePaperSize = 0x0008;

// The list ends at its first 0, so 0 itself can never be found, and a null list counts as empty.
bool ListHas(const WORD* list, WORD value) {
  for (const WORD* p = list; p != nullptr && *p != 0; ++p) {
    if (*p == value) return true;
  }
  return false;
}

// Step 8: a rule with a value applies only to its own item, compared with the item's value.
WORD CompareRuleValue(const ConstEval& eval, const DddConstraintsData& rule, const ConstScalar& candidate) {
  // A rule written for another item cannot be judged against this item's value, so it ends as
  // kMatchError, as does a value that cannot be read.
  if (rule.rule.ddmid != eval.test->id) return kMatchError;
  ConstScalar item{};
  if (cnstUtil_ReadValueOrCurrent(*eval.ctx, eval.test, eval.test->id, &item) != kReadOk) return kMatchError;
  const WORD compared = cnstUtil_CompareDevmodeValue(rule.rule.op, candidate, item);
  if (compared == kCompareTrue) return kMatchConditions;
  return compared == kCompareFalse ? kNoMatch : kMatchError;
}

WORD AddRelated(const ConstEval& eval, WORD list, const DddConstraintsData& rule) {
  ConstData* r = eval.result;
  // A requirement contributes the one item it demands. A conflict contributes the items of its
  // conditions and whatever local_AddRelationID_Tray_Paper adds for its size-check kind.
  if (list == DDD_CAT_REQUIREMENT) return cnstUtil_Add(r->related, rule.rule.ddmid);
  for (WORD i = 0; i < rule.conditions.count; ++i) {
    if (cnstUtil_Add(r->related, rule.conditions.items[i].item.ddmid) != kConstOk) return kConstNoMemory;
  }
  return local_AddRelationID_Tray_Paper(r, ConstSizeCheckKind(rule.action));
}

// Steps 7-9 for one candidate value (null for a rule without a value).
WORD CheckNormal(const ConstEval& eval, WORD list, const DddConstraintsData& rule, const ConstScalar* candidate) {
  if (list == DDD_CAT_REQUIREMENT) {
    if (!ConstPassAllows(eval.pass, rule.action)) return kNoMatch;
    if (eval.involved != nullptr && cnstUtil_Add(*eval.involved, rule.rule.ddmid) != kConstOk) return kMatchError;
    WORD flags = 0;
    // A requirement works the other way round from a conflict: it matches when its condition does
    // not hold, so kCompareTrue becomes kNoMatch and kCompareFalse becomes kMatchConditions.
    const WORD holds = cnstUtil_CheckConstAcceptCondition(eval, rule.rule, &flags);
    if (holds == kCompareTrue) return kNoMatch;
    return holds == kCompareFalse ? kMatchConditions : kMatchError;
  }
  if (candidate != nullptr) {
    const WORD compared = CompareRuleValue(eval, rule, *candidate);
    if (compared != kMatchConditions) return compared;
  }
  // Without conditions the value match alone decides. Size-check kinds 1 to 9 must still be
  // allowed in this pass, while kind 0 and kinds from 10 up match whatever the pass.
  if (rule.conditions.count == 0) {
    const WORD kind = ConstSizeCheckKind(rule.action);
    if (kind == 0 || kind >= 10 || ConstPassAllows(eval.pass, rule.action)) return kMatchNoConditions;
    return kNoMatch;
  }
  if (!ConstPassAllows(eval.pass, rule.action)) return kNoMatch;
  return cnstUtil_CheckConstAccept(eval, rule);
}

// Step 6 after a match: the size-check kind may replace it.
WORD ApplySizeKind(const ConstEval& eval, const DddConstraintsData& rule) {
  // The kind sits in bits 10 to 13 of the action: 0x1002 shifted right by 10 gives 4, which
  // selects local_Check_UserDefRange. Kinds 0 and 10 to 15 have no size check, so the earlier
  // match stands.
  const WORD kind = ConstSizeCheckKind(rule.action);
  if (kind == 0 || kind >= 10) return kMatchConditions;
  if (kind == 4) return local_Check_UserDefRange(eval, rule.action);
  WORD flags = 0;
  const WORD r = local_Check_PaperTraySize(eval, rule.action, &flags);
  // The flags are kept only for a match, because the message code later lists one item for each
  // flag it finds set.
  if (r == kMatchConditions) eval.result->conditionFlags |= flags;
  return r;
}

// Whether a rule matches the item's value: its candidates in turn, the first match ends the loop.
WORD RuleMatches(const ConstEval& eval, WORD list, const DddConstraintsData& rule) {
  const DddValue& values = rule.rule.value;
  if (list == DDD_CAT_REQUIREMENT || values.count == 0) {
    WORD r = CheckNormal(eval, list, rule, nullptr);
    if (r == kMatchConditions || r == kMatchNoConditions) r = ApplySizeKind(eval, rule);
    // Any other outcome, kMatchError included, becomes kNoMatch, so a rule that cannot be judged
    // does not fire and does not stop the evaluation.
    return r == kMatchConditions ? kMatchConditions : kNoMatch;
  }
  ConstScalar item{};
  // With several two-byte values under the equality operator, only the candidate equal to the item
  // can match. For item value 3 and candidates 1, 3, 5, the loop skips 1, tests 3 and stops
  // without trying 5.
  const bool pickEqual = values.count > 1 && values.size == 2 && rule.rule.op == kEqualOp;
  if (pickEqual && cnstUtil_ReadValueOrCurrent(*eval.ctx, eval.test, eval.test->id, &item) != kReadOk) return kNoMatch;
  for (WORD n = 0; n < values.count; ++n) {
    ConstScalar candidate{};
    if (!cnstUtil_ScalarFromDdd(values, n, &candidate)) continue;
    if (pickEqual && (candidate.type != item.type || candidate.number != item.number)) continue;
    WORD r = CheckNormal(eval, list, rule, &candidate);
    if (r == kMatchConditions || r == kMatchNoConditions) r = ApplySizeKind(eval, rule);
    if (r == kMatchConditions) return kMatchConditions;
    if (pickEqual) break;
  }
  return kNoMatch;
}

// Steps 3-8: the rules of the item's record.
WORD DddUpdate(const ConstEval& base, const WORD* changed, const ConstData& saved, BOOL wholeItem) {
  if (changed != nullptr && changed[0] != 0) {
    // Evaluation is worth repeating only if the item itself or one of the related ids from its
    // previous evaluation has changed. An empty or null changed list skips this filter and always
    // evaluates.
    bool touched = ListHas(changed, base.test->id);
    for (WORD i = 0; !touched && i < saved.related.array.count; ++i) touched = ListHas(changed, saved.related.array.entries[i]);
    if (!touched) return kConstNothingToEvaluate;
  }
  const CdddHandle* ddd = base.ctx->ddd;
  const void* value = wholeItem ? nullptr : base.test->value;
  DddRuleHolder holder{};
  if (ddma_GetRuleHolder(ddd->main, ddd->linked, base.test->id, value, &holder) != DDD_OK ||
      (holder.constraints7.count == 0 && holder.constraints8.count == 0)) {
    ddma_FreeRuleHolder(&holder);
    return kConstNothingToEvaluate;
  }
  ConstEval eval = base;
  eval.itemRules = &holder;
  WORD r = cnstUtil_CheckConstAcceptX(eval.pass, 1, DDD_CAT_CONFLICT, *eval.ctx, *eval.test, eval.result,
                                      holder.constraints7, eval.involved, nullptr);
  // Requirements are read only once the conflict list has ended without error. Both lists add to
  // the same result, so the action there reflects the two together.
  if (r == kConstOk) {
    r = cnstUtil_CheckConstAcceptX(eval.pass, 1, DDD_CAT_REQUIREMENT, *eval.ctx, *eval.test, eval.result,
                                   holder.constraints8, eval.involved, nullptr);
  }
  ddma_FreeRuleHolder(&holder);
  return r;
}

// A scratch record on the stack, its heap blocks freed when it goes.
struct ScopedConstData {
  ConstData data{};
  ScopedConstData() { cnstUtil_ClearConstInfo(&data); }
  ~ScopedConstData() { cnstUtil_ClearConstInfo(&data); }
  // Copying is barred because two holders could then clear the same heap blocks.
  ScopedConstData(const ScopedConstData&) = delete;
  ScopedConstData& operator=(const ScopedConstData&) = delete;
};

WORD SolutionValue(const ConstContext& ctx, const DddItem& solution, ConstScalar* out) {
  if (!cnstUtil_ScalarFromDdd(solution.value, 0, out)) return kConstFailure;
  const bool word = out->type == DdmTypeI16 || out->type == DdmTypeU16;
  // Narrowing to a WORD makes the signed and unsigned forms of a marker equal: -32768 and 32768
  // both give 0x8000. Values that are not 16-bit are never taken for markers.
  const auto raw = static_cast<WORD>(out->number);
  if (!word || (raw != kSolutionOwnDefault && raw != kSolutionPaperDefault)) return kConstOk;
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  const DDMID source = raw == kSolutionOwnDefault ? solution.ddmid : kConstEnginePaperSize;
  if (!cdddGetDefaultDataInfo(ctx.ddd, source, &value, &type, &status)) return kConstFailure;
  // A text default cannot stand in a 16-bit value, so it is released and the solution fails.
  if (type == DdmTypeWStr) {
    cdddGetDefaultDataFree(value, type);
    return kConstFailure;
  }
  out->number = out->type == DdmTypeI16 ? static_cast<SHORT>(value) : static_cast<WORD>(value);
  return kConstOk;
}

}  // namespace

// At most capacity - 1 values fit, as the last place is kept for the 0. With capacity 4 and three
// values present, n is 3 and a fourth value is dropped without notice.
void cnstUtil_AddChangedID(WORD value, WORD* list, WORD capacity) {
  WORD n = 0;
  while (n < capacity && list[n] != 0) {
    if (list[n] == value) return;
    ++n;
  }
  if (n + 1 < capacity) {
    list[n] = value;
    list[n + 1] = 0;
  }
}

WORD cnstUtil_ApplySolution(const ConstContext& ctx, const DddConstraintsData& rule, ConstChangedList* changed) {
  if (rule.solutions.count == 0) return kConstNothingWritten;
  // Solutions are written in rule order and the first failure ends the loop; values written before
  // it stay written. An id enters changed only after its value was set.
  for (WORD i = 0; i < rule.solutions.count; ++i) {
    const DddItem& solution = rule.solutions.items[i];
    ConstScalar value{};
    if (SolutionValue(ctx, solution, &value) != kConstOk) return kConstFailure;
    if (cnstUtil_SetDevmodeValue(ctx, solution.ddmid, value) != kConstOk) return kConstFailure;
    if (changed != nullptr && cnstUtil_Add(*changed, solution.ddmid) != kConstOk) return kConstFailure;
  }
  return kConstWritten;
}

// Mode 1 needs a result record. Mode 0 can touch it too, since a matching size check sets its
// condition flags.
WORD cnstUtil_CheckConstAcceptX(WORD pass, WORD mode, WORD list, const ConstContext& ctx, const ConstItemValue& test,
                                ConstData* result, const DddList<WORD>& rules, ConstChangedList* involved,
                                ConstChangedList* changed) {
  ConstEval eval{pass, &ctx, &test, result, involved, nullptr};
  for (WORD n = 0; n < rules.count; ++n) {
    const WORD index = rules.items[n];
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, ctx.ddd->main, ctx.ddd->linked, list, index, &record) != DDD_OK) {
      return kConstFailure;
    }
    auto* rule = reinterpret_cast<DddConstraintsData*>(record);
    // Grouped values are expanded before matching, because RuleMatches walks the value list one
    // candidate at a time.
    WORD r = DFILE_ExpandGroupedDevmodeValues(ctx.ddd->main, ctx.ddd->linked, &rule->rule.value);
    // Related ids are collected before the match is known, so rules that do not fire count as
    // well. A later change to one of their items can make them fire, and DddUpdate must then not
    // skip the evaluation.
    if (r == DDD_OK && mode == 1) r = AddRelated(eval, list, *rule);
    WORD outcome = kConstOk;
    if (r != DDD_OK) {
      outcome = kConstFailure;
    } else if (RuleMatches(eval, list, *rule) == kMatchConditions) {
      if (mode == 1) {
        auto& target = list == DDD_CAT_CONFLICT ? result->rules7 : result->rules8;
        if (cnstUtil_Add(target, index) != kConstOk) outcome = kConstFailure;
        cnstUtil_UpdateAction(result, static_cast<SHORT>(rule->action & kActionKindMask));
      } else if (cnstUtil_ApplySolution(ctx, *rule, changed) == kConstFailure) {
        outcome = kConstFailure;
      }
    }
    // The record is released before the outcome is looked at, so the error path frees it too.
    ddd_Free(&record);
    if (outcome != kConstOk) return outcome;
  }
  return kConstOk;
}

WORD cnstDDD_ApplySolution(BOOL list7, const ConstContext& ctx, ConstChangedList* changed, WORD count,
                           const WORD* ruleIndexes) {
  // One rule that wrote something is enough for kConstWritten; later rules without solutions do
  // not reset it.
  WORD outcome = kConstNothingWritten;
  for (WORD n = 0; n < count; ++n) {
    DddRecordHeader* record = nullptr;
    const WORD category = list7 ? DDD_CAT_CONFLICT : DDD_CAT_REQUIREMENT;
    if (ddd_GetDataByIndexX(TRUE, ctx.ddd->main, ctx.ddd->linked, category, ruleIndexes[n], &record) != DDD_OK) {
      return kConstFailure;
    }
    const WORD r = cnstUtil_ApplySolution(ctx, *reinterpret_cast<DddConstraintsData*>(record), changed);
    ddd_Free(&record);
    if (r == kConstFailure) return kConstFailure;
    if (r == kConstWritten) outcome = kConstWritten;
  }
  return outcome;
}

WORD const_UpdateConstDataX(WORD pass, void* uiContext, CdddHandle* ddd, void* devmode, void* printerData,
                            const WORD* changed, DDMID id, WORD type, const void* value, ConstData* result,
                            WORD** involvedOut, BOOL wholeItem) {
  if (ddd == nullptr || devmode == nullptr || printerData == nullptr || result == nullptr) return kConstFailure;
  if (involvedOut != nullptr) *involvedOut = nullptr;
  // The inner call passes a null value, so it judges the current setting and cannot recurse again.
  // If the action it finds is not one of the four below, its record is the one moved into saved
  // further down.
  if (pass == kPassDefaults && value != nullptr) {
    // A value that the current setting already locks is not evaluated further.
    const WORD r = const_UpdateConstDataX(pass, uiContext, ddd, devmode, printerData, changed, id, type, nullptr,
                                          result, nullptr, wholeItem);
    if (r != kConstOk) return r;
    const SHORT kept = result->action;
    if (kept == kActionDisabled || kept == kActionHidden || kept == kActionNotOpen || kept == kActionButtonWarning) {
      result->action = kActionNone;
      return kConstOk;
    }
  }
  // The caller's record moves aside (no copy: the evaluation starts from a clear record) and comes
  // back when nothing was evaluated.
  ScopedConstData saved;
  cnstUtil_MoveConstInfo(&saved.data, result);
  const ConstContext ctx{ddd, devmode, printerData};
  const ConstItemValue test{id, type, value};
  ConstChangedList involved{};
  cnstUtil_Init(involved);
  ConstChangedList* involvedList = involvedOut != nullptr ? &involved : nullptr;

  WORD outcome = const_HardUpdateConstData(uiContext, ctx, test, &saved.data, result, involvedList);
  // When the built-in rules were evaluated but the device description had nothing to add, the
  // outcome must still be success, or the restore below would discard their findings.
  const bool hardApplied = outcome == kConstOk;
  if (outcome == kConstOk || outcome == kConstNothingToEvaluate) {
    const ConstEval eval{pass, &ctx, &test, result, involvedList, nullptr};
    const WORD dddOutcome = DddUpdate(eval, changed, saved.data, wholeItem);
    if (dddOutcome == kConstNothingToEvaluate) {
      outcome = hardApplied ? kConstOk : kConstNothingToEvaluate;
    } else {
      outcome = dddOutcome;
    }
  }
  // Only this outcome brings the old record back. After a failure the result keeps what was
  // gathered so far, and the old record is cleared with saved.
  if (outcome == kConstNothingToEvaluate) {
    cnstUtil_MoveConstInfo(result, &saved.data);
    outcome = kConstOk;
  }
  if (outcome == kConstOk && involvedOut != nullptr && involved.array.count != 0) {
    // The evaluated item joins the list last, and only when other items are involved, so an
    // uninvolved item yields a null list rather than a list of itself.
    if (cnstUtil_Add(involved, id) != kConstOk) {
      outcome = kConstNoMemory;
    } else {
      *involvedOut = cnstUtil_MakeGlobalList(involved.array);
      if (*involvedOut == nullptr) outcome = kConstNoMemory;
    }
  }
  cnstUtil_Free(involved);
  return outcome;
}

// Rule conditions: one condition, condition groups, size and tray checks.
#pragma once

#include "core/constraint/const_engine.h"

// What one evaluation carries through the rule walk.
struct ConstEval {
  WORD pass;
  const ConstContext* ctx;
  const ConstItemValue* test;
  ConstData* result;
  ConstChangedList* involved;       // null when the caller wants no involved-item list
  const DddRuleHolder* itemRules;  // of the option record or select item of the item under test
};

enum ConstMatch : WORD { kNoMatch = 0, kMatchConditions = 1, kMatchError = 2, kMatchNoConditions = 3 };

// Whether the action word's pass bits let the rule take part in this pass.
bool ConstPassAllows(WORD pass, WORD action);

// One condition: kCompareTrue / kCompareFalse with its flags, or an error code.
WORD cnstUtil_CheckConstAcceptCondition(const ConstEval& eval, const DddItem& condition, WORD* flags);
// The condition groups of a category-7 rule (kMatchConditions / kNoMatch / kMatchError).
WORD cnstUtil_CheckConstAccept(const ConstEval& eval, const DddConstraintsData& rule);

// The current paper and trays, each from the value under test where it is that item.
struct ConstPaperTray {
  WORD paper;
  WORD inputTray;
  WORD tray0185;
  WORD flag0521;
  WORD tray014D;
  WORD value014C;
  WORD outputBin;
  WORD paper019A;
  WORD paper019B;
  WORD readBits;
};
BOOL local_DecidePaperTray(const ConstEval& eval, ConstPaperTray* out);

// The size check of the rule's size-check kind (1-3, 5-9): kMatchConditions when the paper does not fit.
WORD local_Check_PaperTraySize(const ConstEval& eval, WORD action, WORD* flags);
// Size-check kind 4: kMatchConditions when the user paper lies outside its record's range.
WORD local_Check_UserDefRange(const ConstEval& eval, WORD action);
// The items a size-check kind reads, added to the related items.
WORD local_AddRelationID_Tray_Paper(ConstData* result, WORD kind);

// The constraint engine: for one item and one value, the strongest matched rule (action kind), the
// rules and items involved, and the solutions that resolve a conflict. Built-in rules run first,
// then the rules of the device description that hang on the item's record or its value's select item.
#pragma once

#include "core/constraint/const_data.h"
#include "core/constraint/const_values.h"

// Pass kinds.
enum ConstPass : WORD {
  kPassNormal = 0,
  kPassDefaults = 1,
  kPassOutputBin = 2,
  kPassRestoreDefaults = 3,
};

// Action word of a rule.
inline constexpr WORD kActionKindMask = 0x00FF;
inline constexpr WORD kActionSkipOutputBin = 0x0100;
inline constexpr WORD kActionSkipDefaults = 0x0200;
inline constexpr WORD kActionRestoreOnly = 0x4000;
inline constexpr WORD ConstSizeCheckKind(WORD action) { return (action >> 10) & 0xF; }

// Evaluates item id with value (null: its current value) into result. changed (0-ended, may be null)
// limits the DDD rules to items touched by it; involved (may be null) receives a GlobalAlloc 0-ended
// list of the items in the matched conditions, or null. wholeItem 1 uses the item's own record.
// 0 success, 1 bad argument or failure, 2 out of memory.
WORD const_UpdateConstDataX(WORD pass, void* uiContext, CdddHandle* ddd, void* devmode, void* printerData,
                            const WORD* changed, DDMID id, WORD type, const void* value, ConstData* result,
                            WORD** involved, BOOL wholeItem);

// One rule list (7 or 8) of an item record. Mode 1 records matches into result; mode 0 applies the
// solutions of every matching rule and adds the written items to changed. 0, or 1 on error.
using ConstChangedList = ConstWordArrayInline<5>;
WORD cnstUtil_CheckConstAcceptX(WORD pass, WORD mode, WORD list, const ConstContext& ctx, const ConstItemValue& test,
                                ConstData* result, const DddList<WORD>& rules, ConstChangedList* involved,
                                ConstChangedList* changed);

// Writes the solutions of one rule: kConstNothingWritten without solutions, kConstWritten, kConstFailure.
WORD cnstUtil_ApplySolution(const ConstContext& ctx, const DddConstraintsData& rule, ConstChangedList* changed);
// The solutions of listed rule indexes (list 7 when list7 is nonzero, else 8): kConstWritten when a
// rule wrote values, kConstNothingWritten when none had solutions, kConstFailure.
WORD cnstDDD_ApplySolution(BOOL list7, const ConstContext& ctx, ConstChangedList* changed, WORD count,
                           const WORD* ruleIndexes);

// Appends value to a 0-ended list of that capacity unless present, keeping room for the terminator.
void cnstUtil_AddChangedID(WORD value, WORD* list, WORD capacity);

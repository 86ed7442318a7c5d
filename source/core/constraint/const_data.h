// The constraint engine's result record (ConstData), its word arrays and the action priorities.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// Results shared by the engine's functions.
enum ConstResult : WORD {
  kConstOk = 0,
  kConstFailure = 1,
  kConstNoMemory = 2,
  kConstNothingWritten = 3,
  kConstWritten = 4,
  kConstNothingToEvaluate = 6,
  kConstGoOn = 9,
  kConstStopped = 10,
  kConstConflict = 11,
};

// Action kinds of a rule (low byte of its action word).
enum ConstAction : SHORT {
  kActionNone = 0,
  kActionDisabled = 1,
  kActionError = 2,
  kActionWarning = 3,
  kActionNoMessage = 4,
  kActionMargin = 5,
  kActionHidden = 6,
  kActionNotOpen = 7,
  kActionButtonWarning = 8,
  kActionChangeConfirm = 9,
};

// A set of distinct u16 values: inline storage first, a heap block once it outgrows it.
struct ConstWordArray {
  WORD count;
  WORD capacity;
  WORD* entries;
};

template <WORD N>
struct ConstWordArrayInline {
  ConstWordArray array;
  WORD inline_[N];
};

struct ConstData {
  void* reserved;  // never read or written by the engine
  SHORT action;
  WORD conditionFlags;
  ConstWordArrayInline<8> rules7;    // array A: matched category-7 rule indexes
  ConstWordArrayInline<8> rules8;    // array B: matched category-8 rule indexes
  ConstWordArrayInline<20> related;  // array C: items the evaluated rules read
};

// Zeroed record with its arrays on their inline areas; null without memory.
ConstData* const_AllocConstData();
void const_FreeConstData(ConstData* data);
// Frees heap blocks, zeroes the record and points the arrays at their inline areas again.
void cnstUtil_ClearConstInfo(ConstData* data);
// Copies source into target (cleared first), giving the copy its own storage. kConstNoMemory on failure.
WORD cnstUtil_CopyConstInfo(ConstData* target, const ConstData* source);
// Moves source's content into target (cleared first) and leaves source cleared; needs no memory.
void cnstUtil_MoveConstInfo(ConstData* target, ConstData* source);

// Points an array at its inline storage of that capacity, empty.
void cnstUtil_InitWordArray(ConstWordArray* array, WORD* inlineEntries, WORD capacity);
// Frees the heap block (never the inline one) and empties the array.
void cnstUtil_FreeWordArray(ConstWordArray* array, const WORD* inlineEntries, WORD inlineCapacity);
// Adds value unless present; a full array grows by 5 entries into a new heap block (the inline block
// is never freed). kConstOk, or kConstNoMemory.
WORD cnstUtil_AddWordArray(ConstWordArray* array, const WORD* inlineEntries, WORD value);
WORD cnstUtil_MergeWordArray(ConstWordArray* target, const WORD* inlineEntries, const ConstWordArray& source);
BOOL cnstUtil_WordArrayHas(const ConstWordArray& array, WORD value);

template <WORD N>
void cnstUtil_Init(ConstWordArrayInline<N>& a) {
  cnstUtil_InitWordArray(&a.array, a.inline_, N);
}
template <WORD N>
void cnstUtil_Free(ConstWordArrayInline<N>& a) {
  cnstUtil_FreeWordArray(&a.array, a.inline_, N);
}
template <WORD N>
WORD cnstUtil_Add(ConstWordArrayInline<N>& a, WORD value) {
  return cnstUtil_AddWordArray(&a.array, a.inline_, value);
}

// The priority of an action kind; 0 for a kind the table lacks.
int cnstUtil_ActionPriority(SHORT kind);
// Keeps the stronger of the kept and the offered kind.
void cnstUtil_UpdateAction(ConstData* data, SHORT kind);

// A 0-ended copy of the values in a GlobalAlloc block, or null for an empty array (or no memory).
WORD* cnstUtil_MakeGlobalList(const ConstWordArray& array);

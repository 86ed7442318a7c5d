// Prepared solutions: values that a built-in rule wants written beside the user's change, with the
// two texts that describe them in the confirmation message.
#pragma once

#include "core/constraint/const_engine.h"

// One value to write. For a string (type 6) value points to a holder of the string's pointer.
struct ConstSolutionValue {
  DDMID id;
  WORD type;
  DWORD size;
  void* value;
};

// Every block is GlobalAlloc'd and freed by local_FreeSolutionDataPack.
struct ConstSolutionPack {
  LPWSTR before;  // appended to the conflicting settings
  LPWSTR after;   // appended to the settings to be changed
  DWORD count;
  ConstSolutionValue* values;
};

// Frees every block of the pack (string values twice: the string and its holder) and empties it. 1.
BOOL local_FreeSolutionDataPack(ConstSolutionPack* pack);

// Writes prepared values and adds their items to changed: kConstWritten, kConstNothingWritten for
// none, kConstFailure when a write fails.
WORD cnstDDD_ApplySolutionData(const ConstContext& ctx, ConstChangedList* changed, DWORD count,
                               const ConstSolutionValue* values);

// What a handler callback answers for the select-item operations: the item's method, number of
// choices and name (operation 4), and one choice (operation 8). The setters fill these records.
#pragma once

#include "platform/win/types.h"

inline constexpr int kSelectNameChars = 128;

// Operation 4.
struct CdmSelectInfoParam {
  WORD method;
  LONG count;
  WCHAR name[kSelectNameChars];
};

// Operation 8: index says which choice (from 0) is asked; the builder copies the name and, for value
// type 6, the string value points at into blocks of its own.
struct CdmSelectDataParam {
  LONG index;
  ULONG_PTR value;  // a number, or (value type 6) a pointer to the text
  WORD valueType;
  WCHAR name[kSelectNameChars];  // empty: the choice has no name
};

// Method, count and the name loaded from resource string nameId (-1: no name). 1, or 0 for a null record.
BOOL cdmSetParamSelectItemInfoData(WORD method, LONG count, int nameId, CdmSelectInfoParam* record);
// A list choice named by string (base + index) of the resource module, or by the given text when
// base is -1; the value is read through value in the value type. 1, or 0 for a missing argument.
BOOL cdmSetParamSelectItemListData(int stringIdBase, LPCWSTR name, const void* value, WORD valueType,
                                   CdmSelectDataParam* record);
// Choice 0, 1 or 2 of a range: the lower bound, the upper bound, the step.
BOOL cdmSetParamSelectItemMaxMinData(LONG lower, LONG upper, LONG step, WORD valueType, CdmSelectDataParam* record);
// Choice 0 (off) or 1 (on).
BOOL cdmSetParamSelectItemBoolData(LONG off, LONG on, WORD valueType, CdmSelectDataParam* record);
// Choice 0 (lower bound), 1 (upper bound) or 2 (free input, no value).
BOOL cdmSetParamSelectItemInputData(LONG lower, LONG upper, CdmSelectDataParam* record);

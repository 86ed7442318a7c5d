// The growable array of the kernel build: items of one size back to back.
#pragma once

#include "platform/win/types.h"

struct variableArray {
  WORD count;
  WORD itemSize;
  WORD growth;
  BYTE* items;
};

INT variableArray_init(variableArray* array);
// Zeroed storage for `count` items of `itemSize` bytes; the growth step is `count`. -1 (array cleared)
// for a zero argument or a memory failure.
INT variableArray_create(variableArray* array, WORD itemSize, WORD count);
// Grows by the growth step, new items zero; -1 on failure (or when the count would pass 65535).
INT variableArray_expand(variableArray* array);
WORD variableArray_getArrayNum(const variableArray* array);
WORD variableArray_getBlockSize(const variableArray* array);
INT variableArray_setItem(variableArray* array, WORD index, const void* item);
INT variableArray_getItem(const variableArray* array, WORD index, void* item);
INT variableArray_setFillData(variableArray* array, WORD index, BYTE fill);
VOID variableArray_dispose(variableArray* array);

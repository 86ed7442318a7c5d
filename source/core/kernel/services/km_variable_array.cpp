// The growable array over zeroed engine allocations.
#include "core/kernel/services/km_variable_array.h"

#include <cstring>

#include "core/kernel/services/km_memory.h"

// Leaves items null, so the other calls refuse the array and dispose has nothing to free. A live
// array must be disposed first.
INT variableArray_init(variableArray* array) {
  if (array == nullptr) return -1;
  *array = variableArray{};
  return 0;
}

INT variableArray_create(variableArray* array, WORD itemSize, WORD count) {
  if (array == nullptr) return -1;
  *array = variableArray{};
  if (itemSize == 0 || count == 0) return -1;
  // ULONG holds the largest product, 65535 * 65535 = 4294836225; two WORDs alone would multiply as
  // signed int.
  array->items = static_cast<BYTE*>(NTKernel_MAlloc(static_cast<ULONG>(itemSize) * count));
  if (array->items == nullptr) return -1;
  *array = variableArray{count, itemSize, count, array->items};
  return 0;
}

INT variableArray_expand(variableArray* array) {
  if (array == nullptr || array->items == nullptr) return -1;
  // Growth is linear: an array created with 10 items goes to 20, then 30.
  const ULONG newCount = static_cast<ULONG>(array->count) + array->growth;
  if (newCount > 0xFFFF) return -1;
  const ULONG oldBytes = static_cast<ULONG>(array->count) * array->itemSize;
  auto* items = static_cast<BYTE*>(MEMREALLOC(array->items, oldBytes, newCount * array->itemSize));
  if (items == nullptr) return -1;
  // The fields change after the new block is in hand, so count matches the storage. Pointers into
  // the old items must not be kept.
  array->items = items;
  array->count = static_cast<WORD>(newCount);
  return 0;
}

WORD variableArray_getArrayNum(const variableArray* array) { return array != nullptr ? array->count : 0; }
WORD variableArray_getBlockSize(const variableArray* array) { return array != nullptr ? array->itemSize : 0; }

INT variableArray_setItem(variableArray* array, WORD index, const void* item) {
  if (array == nullptr || item == nullptr || array->items == nullptr || index >= array->count) return -1;
  // Copies itemSize bytes whatever the caller's type is, so item must point to at least that many.
  std::memcpy(array->items + static_cast<size_t>(index) * array->itemSize, item, array->itemSize);
  return 0;
}

INT variableArray_getItem(const variableArray* array, WORD index, void* item) {
  if (array == nullptr || item == nullptr || array->items == nullptr || index >= array->count) return -1;
  std::memcpy(item, array->items + static_cast<size_t>(index) * array->itemSize, array->itemSize);
  return 0;
}

INT variableArray_setFillData(variableArray* array, WORD index, BYTE fill) {
  if (array == nullptr || array->items == nullptr || index >= array->count) return -1;
  // The fill is per byte: fill 1 over 4-byte items makes each read 0x01010101.
  std::memset(array->items + static_cast<size_t>(index) * array->itemSize, fill, array->itemSize);
  return 0;
}

VOID variableArray_dispose(variableArray* array) {
  if (array == nullptr) return;
  // Clearing the fields afterwards makes a second dispose harmless. The structure itself stays the
  // caller's.
  if (array->items != nullptr) EngFreeMem(array->items);
  *array = variableArray{};
}

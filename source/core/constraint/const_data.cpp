/*
 * Manages the record in which the constraint engine gathers its results: an action kind and three
 * sets of distinct words. Each set starts in storage inside the record and moves to a heap block
 * when full, so its entries pointer may point into the record itself. Such a record must therefore
 * be copied or moved through the functions here, not by plain assignment, and must be initialised
 * before use and cleared before it is dropped. The action is only ever raised by priority, through
 * cnstUtil_UpdateAction.
 */
#include "core/constraint/const_data.h"

#include "platform/win/win32.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct PriorityRow {
  SHORT kind;
  int priority;
};

// Priority does not follow the kind's number: 6 outranks 1, and 4 ranks below 3. Kind 0 has the
// lowest listed priority, so every other listed kind replaces it.
constexpr PriorityRow kPriorities[] = {
    {6, 900}, {1, 800}, {7, 700}, {8, 600}, {15, 590}, {14, 580}, {12, 555}, {10, 550},
    {13, 545}, {11, 540}, {2, 500}, {5, 400}, {3, 300}, {9, 270}, {4, 200}, {0, 100},
};

// The capacities must equal the inline sizes declared in ConstData, as they decide when an array
// moves to the heap.
void InitArrays(ConstData* data) {
  cnstUtil_InitWordArray(&data->rules7.array, data->rules7.inline_, 8);
  cnstUtil_InitWordArray(&data->rules8.array, data->rules8.inline_, 8);
  cnstUtil_InitWordArray(&data->related.array, data->related.inline_, 20);
}

// Leaves entries pointing at the freed block, so InitArrays has to follow before the array is used
// again.
template <WORD N>
void FreeHeapBlock(ConstWordArrayInline<N>& a) {
  if (a.array.entries != nullptr && a.array.entries != a.inline_) std::free(a.array.entries);
}

// Target (cleared) takes source's entries: its heap block, or a copy of its inline ones. Source is
// left pointing at nothing it owns; the caller clears it.
template <WORD N>
void MoveArray(ConstWordArrayInline<N>& target, ConstWordArrayInline<N>& source) {
  // An inline area belongs to its own record, so its values are copied; only a heap block can
  // change hands by pointer.
  if (source.array.entries == source.inline_) {
    std::memcpy(target.inline_, source.inline_, sizeof source.inline_);
  } else {
    target.array.entries = source.array.entries;
    target.array.capacity = source.array.capacity;
    // Without this, clearing source would free the block that target now owns.
    source.array.entries = source.inline_;
  }
  target.array.count = source.array.count;
}

}  // namespace

ConstData* const_AllocConstData() {
  auto* data = new (std::nothrow) ConstData{};
  // Value initialisation leaves the entries pointers null, so the arrays need this step before the
  // first add.
  if (data != nullptr) InitArrays(data);
  return data;
}

void const_FreeConstData(ConstData* data) {
  if (data == nullptr) return;
  cnstUtil_ClearConstInfo(data);
  delete data;
}

void cnstUtil_ClearConstInfo(ConstData* data) {
  if (data == nullptr) return;
  FreeHeapBlock(data->rules7);
  FreeHeapBlock(data->rules8);
  FreeHeapBlock(data->related);
  // Field by field: it runs for every item a pass evaluates, where a fill of the whole record costs
  // more than the evaluation's own reads.
  data->reserved = nullptr;
  data->action = 0;
  data->conditionFlags = 0;
  InitArrays(data);
}

void cnstUtil_MoveConstInfo(ConstData* target, ConstData* source) {
  // Target and source must be different records, because clearing target first would empty source
  // as well.
  cnstUtil_ClearConstInfo(target);
  target->reserved = source->reserved;
  target->action = source->action;
  target->conditionFlags = source->conditionFlags;
  MoveArray(target->rules7, source->rules7);
  MoveArray(target->rules8, source->rules8);
  MoveArray(target->related, source->related);
  cnstUtil_ClearConstInfo(source);
}

WORD cnstUtil_CopyConstInfo(ConstData* target, const ConstData* source) {
  cnstUtil_ClearConstInfo(target);
  target->reserved = source->reserved;
  target->action = source->action;
  target->conditionFlags = source->conditionFlags;
  // Target's arrays are empty here, so merging amounts to copying. If one of them runs out of
  // memory, target is cleared again and no partial copy remains.
  if (cnstUtil_MergeWordArray(&target->rules7.array, target->rules7.inline_, source->rules7.array) != kConstOk ||
      cnstUtil_MergeWordArray(&target->rules8.array, target->rules8.inline_, source->rules8.array) != kConstOk ||
      cnstUtil_MergeWordArray(&target->related.array, target->related.inline_, source->related.array) !=
          kConstOk) {
    cnstUtil_ClearConstInfo(target);
    return kConstNoMemory;
  }
  return kConstOk;
}

void cnstUtil_InitWordArray(ConstWordArray* array, WORD* inlineEntries, WORD capacity) {
  array->count = 0;
  array->capacity = capacity;
  array->entries = inlineEntries;
  std::memset(inlineEntries, 0, capacity * sizeof(WORD));
}

void cnstUtil_FreeWordArray(ConstWordArray* array, const WORD* inlineEntries, WORD inlineCapacity) {
  if (array->entries != nullptr && array->entries != inlineEntries) std::free(array->entries);
  // Back on the zeroed inline storage, the array can be filled again at once.
  cnstUtil_InitWordArray(array, const_cast<WORD*>(inlineEntries), inlineCapacity);
}

BOOL cnstUtil_WordArrayHas(const ConstWordArray& array, WORD value) {
  for (WORD i = 0; i < array.count; ++i) {
    if (array.entries[i] == value) return TRUE;
  }
  return FALSE;
}

WORD cnstUtil_AddWordArray(ConstWordArray* array, const WORD* inlineEntries, WORD value) {
  if (cnstUtil_WordArrayHas(*array, value)) return kConstOk;
  // Growth is by 5 entries: an inline array of 8 becomes 13, then 18. The WORD capacity sets the
  // upper limit, and a refused or failed growth leaves the array as it was.
  if (array->count >= array->capacity) {
    const DWORD grown = array->capacity + 5u;
    if (grown > 0xFFFF) return kConstNoMemory;
    auto* block = static_cast<WORD*>(std::calloc(grown, sizeof(WORD)));
    if (block == nullptr) return kConstNoMemory;
    std::memcpy(block, array->entries, array->count * sizeof(WORD));
    // The old values are already in the new block; only a former heap block may be freed, not the
    // inline one.
    if (array->entries != inlineEntries) std::free(array->entries);
    array->entries = block;
    array->capacity = static_cast<WORD>(grown);
  }
  array->entries[array->count++] = value;
  return kConstOk;
}

WORD cnstUtil_MergeWordArray(ConstWordArray* target, const WORD* inlineEntries, const ConstWordArray& source) {
  for (WORD i = 0; i < source.count; ++i) {
    // Values added before a failure stay in target.
    if (cnstUtil_AddWordArray(target, inlineEntries, source.entries[i]) != kConstOk) {
      return kConstNoMemory;
    }
  }
  return kConstOk;
}

int cnstUtil_ActionPriority(SHORT kind) {
  for (const PriorityRow& row : kPriorities) {
    if (row.kind == kind) return row.priority;
  }
  return 0;
}

void cnstUtil_UpdateAction(ConstData* data, SHORT kind) {
  const int offered = cnstUtil_ActionPriority(kind);
  // Only a strictly higher priority replaces the kept kind. With 3 kept (300), an offered 2 (500)
  // wins and an offered 4 (200) is ignored, as is a kind missing from the table.
  if (offered != 0 && offered > cnstUtil_ActionPriority(data->action)) data->action = kind;
}

WORD* cnstUtil_MakeGlobalList(const ConstWordArray& array) {
  // Null stands for an empty array as well as for a failed allocation, so a caller cannot tell
  // them apart by the result.
  if (array.count == 0) return nullptr;
  auto* list = static_cast<WORD*>(GlobalAlloc(GPTR, (array.count + 1u) * sizeof(WORD)));
  if (list == nullptr) return nullptr;
  std::memcpy(list, array.entries, array.count * sizeof(WORD));
  return list;
}

/*
 * Checks the caller's entry lists and finds a slot in them by key text or by position. Entries lie
 * in one packed array beside a parallel array of state bytes, and both searches read these without
 * testing the pointers, so dma_ListIsSound must have passed first. A search returns a pointer into
 * the caller's own array, not a copy.
 */
#include "win_ddm/dma_entry_list.h"

#include "win_ddm/dma_text.h"

#include <cstring>

bool dma_ListIsSound(const DmaEntryList& list, DWORD entrySize) {
  if (list.entrySize != entrySize) return false;
  return list.count == 0 || (list.states != nullptr && list.entries != nullptr);
}

bool local_GetStringFromInfo(const DmaItemRow* fields, DDMID key, const BYTE* entry, std::string* text) {
  for (const DmaItemRow* field = fields; field->id != 0; ++field) {
    if (field->id != key) continue;
    if (field->type == DdmTypeWStr) return dma_ToAnsi(dma_WideWithin(entry + field->offset, field->largestBytes), text);
    if (field->type == DdmTypeU16) {
      WORD number = 0;
      std::memcpy(&number, entry + field->offset, sizeof number);
      *text = std::to_string(number);
      return true;
    }
    return false;
  }
  return false;
}

BYTE* local_SearchEntryByName(const DmaKindInfo& kind, const DmaEntryList& list, const std::string& name, BYTE mask,
                              DWORD* index) {
  BYTE* entries = static_cast<BYTE*>(list.entries);
  for (DWORD i = 0; i < list.count; ++i) {
    if ((list.states[i] & mask) == 0) continue;
    BYTE* entry = entries + static_cast<size_t>(i) * kind.recordSize;
    std::string key;
    // An entry whose key gives no text is skipped. A kind with key 0, such as fax addresses, has
    // no matching row, so a name search finds nothing there.
    if (!local_GetStringFromInfo(kind.fields, kind.key, entry, &key)) continue;
    if (key == name) {
      if (index != nullptr) *index = i;
      return entry;
    }
  }
  return nullptr;
}

BYTE* local_SearchEntryByIndex(const DmaEntryList& list, DWORD position, BYTE mask) {
  // Position 0 is refused before position - 1 could wrap. In a list of 3, position 3 reads state
  // 2.
  if (position == 0 || position > list.count || (list.states[position - 1] & mask) == 0) return nullptr;
  return static_cast<BYTE*>(list.entries) + static_cast<size_t>(position - 1) * list.entrySize;
}

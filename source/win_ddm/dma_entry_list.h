// The caller's lists of saved entries: checking a list before it is read, the key text of an entry
// and finding an entry by key or by position.
#pragma once

#include "platform/win/types.h"
#include "win_ddm/dma_field_tables.h"
#include "win_ddm/kvtdma.h"

#include <string>

// States that a search by name considers: any used slot, or (making an entry current) in use only.
inline constexpr BYTE kDmaStateAny = 255;
inline constexpr BYTE kDmaStateCurrent = 253;

// True when the list has the kind's entry size and its pointers for a non-zero count.
bool dma_ListIsSound(const DmaEntryList& list, DWORD entrySize);

// The key field of an entry as ANSI text: a string converted, a 16-bit number in decimal. False for
// a key that is neither or cannot be converted.
bool local_GetStringFromInfo(const DmaItemRow* fields, DDMID key, const BYTE* entry, std::string* text);

// The first entry whose key text equals name byte for byte and whose state shares a bit with mask;
// *index gets its index from 0. Null when none does or a key cannot be converted.
BYTE* local_SearchEntryByName(const DmaKindInfo& kind, const DmaEntryList& list, const std::string& name, BYTE mask,
                              DWORD* index);
// The entry at position (from 1) when its state shares a bit with mask, else null.
BYTE* local_SearchEntryByIndex(const DmaEntryList& list, DWORD position, BYTE mask);

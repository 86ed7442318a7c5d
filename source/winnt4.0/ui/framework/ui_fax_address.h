// The fax send sheet's recipients and the "TLVX001" destination block they are saved as.
#pragma once

#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <vector>

struct UiFaxAdrInfo {
  WCHAR title[41];
  WCHAR comment[671];
  std::vector<FaxAddressData> recipients;  // in the order they were added
};

// A new GlobalAlloc block: tag, count at 16, the texts at 18 and 100, the recipients from byte
// 1442, oldest first; *bytes = count x 742 + 1442. Null when the list is longer than the store
// keeps (it is refused, never cut) or memory runs out.
BYTE* uiFaxAdr_MakeAddressBlock(const UiFaxAdrInfo* info, DWORD* bytes);
// Writes the recipients' block into the existing file at path. 1 only when the whole block was
// written: a devmode must never name a recipient file that holds nothing.
BOOL uiFaxAdr_SaveAdrInfo(LPCWSTR path, const UiFaxAdrInfo* info);
// Replaces the record's texts and recipients with those of a block of the given size; 0 (record
// unchanged) when the block is not whole.
BOOL uiFaxAdr_ReadAddressBlock(const BYTE* block, DWORD bytes, UiFaxAdrInfo* info);

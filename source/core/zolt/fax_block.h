// Creating, reading and saving the fax destination block.
#pragma once

#include "core/zolt/fax_records.h"

// A new GlobalAlloc copy of a block of length bytes (without a block: the printer's "FaxSendList"
// value), or null: refused when the tag is not "TLVX001", the length cannot hold its header and its
// records, or it holds more destinations than can be saved.
BYTE* CreateFaxAddressInfoFromMem(HANDLE printer, DWORD length, const BYTE* block, WORD* count);
BOOL GetFaxAddressHeaderInfo(const BYTE* block, FaxAddressHeaderInfo* header);
BOOL GetFaxAddressData(const BYTE* block, WORD index, FaxAddressData* data);
// Kind 0: the block; otherwise the record at index. 0 when the index is not below the count.
BOOL GetAddressDataPointer(int kind, BYTE* block, WORD index, BYTE** pointer);
BOOL DeleteFaxAddressInfo(BYTE* block);
// Writes length bytes of the block into an existing file, truncating it, or without a file name
// into the printer's "FaxSendList" value.
BOOL SaveFaxAddressInfo(HANDLE printer, WORD length, LPCWSTR fileName, const BYTE* block);
// True when block (size bytes) is a whole block: tag, count and records within size.
bool FaxBlockIsSound(const BYTE* block, DWORD size);

// Numbered per-user registry lists of the fax dialogs: values stem1 .. stem10 below a key of
// HKEY_CURRENT_USER, value 1 the most recent (address-book files, cover-sheet forms, senders).
#pragma once

#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <string>
#include <vector>

inline constexpr int kFaxRegListMax = 10;

// Reads REG_SZ values 1..count into buffers of `chars` characters each (with the end), stopping at
// the first value that is missing or unreadable: not REG_SZ, longer than its buffer, or not ended
// within its data. The number read; 0 when the key does not exist.
int uiFax_RegReadString(LPCWSTR subkey, LPCWSTR stem, LPWSTR* buffers, DWORD chars, int count);
// The same as a list of texts (at most ten, each of at most chars - 1 characters); empty for no key.
std::vector<std::u16string> uiFax_RegReadStrings(LPCWSTR subkey, LPCWSTR stem, DWORD chars);
// The same with REG_BINARY sender records: a value must be exactly 706 bytes and every text ended
// within its own field.
int uiFax_RegReadStruct(LPCWSTR subkey, LPCWSTR stem, FaxSenderInfo* records, int count);

// Writes values 1..count (count at most 10), then deletes count+1 .. 10 up to the first that cannot
// be deleted. 1, or 0 when the key cannot be opened or created or a value cannot be written.
BOOL uiFax_RegWriteString(LPCWSTR subkey, LPCWSTR stem, const LPCWSTR* texts, int count);
BOOL uiFax_RegWriteStruct(LPCWSTR subkey, LPCWSTR stem, const FaxSenderInfo* records, int count);

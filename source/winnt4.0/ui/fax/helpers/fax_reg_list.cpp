/*
 * Stores and loads short lists as numbered registry values. ReadList and WriteList open the key,
 * run the loop and close the key again, while the public functions pass in a lambda that handles a
 * single value. Array index i belongs to the value numbered i + 1. Reading ends at the first value
 * refused and writing removes the numbers after the last one written, so a list shortened from
 * five entries to three does not bring back its old tail.
 */
#include "fax/helpers/fax_reg_list.h"

#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace {

std::u16string ValueName(LPCWSTR stem, int index) {
  // The number has no leading zeros: stem "KVT_FAX_FORMPATH" with index 3 gives
  // "KVT_FAX_FORMPATH3".
  std::u16string name = stem;
  for (char c : std::to_string(index)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// A text field holds its end within its own characters.
template <size_t N>
bool Ended(const WCHAR (&field)[N]) {
  for (WCHAR c : field) {
    if (c == u'\0') return true;
  }
  return false;
}

bool SenderIsSound(const FaxSenderInfo& record) {
  return Ended(record.registrationName) && Ended(record.senderName) && Ended(record.company) &&
         Ended(record.telephone) && Ended(record.faxNumber);
}

// Reads one value whole into data (bytes is its size); false when it is missing, of another type,
// or larger than the buffer.
bool ReadValue(HKEY key, const std::u16string& name, DWORD wantedType, BYTE* data, DWORD* bytes) {
  DWORD type = 0;
  // The type is known only after the query, so data may already be overwritten when this returns
  // false. A value larger than the buffer fails with ERROR_MORE_DATA.
  return RegQueryValueExW(key, name.c_str(), nullptr, &type, data, bytes) == ERROR_SUCCESS && type == wantedType;
}

template <typename Accept>
int ReadList(LPCWSTR subkey, int count, Accept accept) {
  if (subkey == nullptr || count <= 0) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  // read is both the index handed to accept and the number of values taken so far, so it grows
  // only after accept succeeds.
  int read = 0;
  while (read < count && read < kFaxRegListMax && accept(key, read)) ++read;
  RegCloseKey(key);
  return read;
}

template <typename WriteOne>
BOOL WriteList(LPCWSTR subkey, LPCWSTR stem, int count, WriteOne writeOne) {
  // A count of 0 is valid and empties the list, since the deletion below then starts at value 1.
  if (subkey == nullptr || stem == nullptr || count < 0 || count > kFaxRegListMax) return FALSE;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  BOOL ok = TRUE;
  // A failed write stops the loop, but the values written before it stay in the key.
  for (int i = 0; i < count && ok; ++i) ok = writeOne(key, ValueName(stem, i + 1), i) == ERROR_SUCCESS;
  // With count 3 this deletes from value 4 on. The first failure, usually a value that does not
  // exist, ends the loop without changing the result.
  for (int i = count + 1; ok && i <= kFaxRegListMax; ++i) {
    if (RegDeleteValueW(key, ValueName(stem, i).c_str()) != ERROR_SUCCESS) break;
  }
  RegCloseKey(key);
  return ok;
}

}  // namespace

int uiFax_RegReadString(LPCWSTR subkey, LPCWSTR stem, LPWSTR* buffers, DWORD chars, int count) {
  if (stem == nullptr || buffers == nullptr || chars == 0) return 0;
  return ReadList(subkey, count, [&](HKEY key, int i) {
    LPWSTR buffer = buffers[i];
    // The query overwrites bytes with the size of the data, so it is set afresh for each value.
    DWORD bytes = chars * sizeof(WCHAR);
    if (buffer == nullptr || !ReadValue(key, ValueName(stem, i + 1), REG_SZ, reinterpret_cast<BYTE*>(buffer), &bytes))
      return false;
    // The registry does not guarantee that REG_SZ data ends in a null. Only the characters just
    // stored are searched, so a null left in the buffer from before cannot pass for the end.
    const DWORD stored = bytes / sizeof(WCHAR);
    for (DWORD c = 0; c < stored; ++c) {
      if (buffer[c] == u'\0') return true;
    }
    buffer[0] = u'\0';  // not ended within its data
    return false;
  });
}

std::vector<std::u16string> uiFax_RegReadStrings(LPCWSTR subkey, LPCWSTR stem, DWORD chars) {
  // One character is allocated even for chars 0 so that the buffers are real; the read then
  // returns 0 by itself.
  std::vector<std::vector<WCHAR>> store(kFaxRegListMax, std::vector<WCHAR>(chars == 0 ? 1 : chars));
  LPWSTR buffers[kFaxRegListMax];
  for (int i = 0; i < kFaxRegListMax; ++i) buffers[i] = store[i].data();
  const int read = uiFax_RegReadString(subkey, stem, buffers, chars, kFaxRegListMax);
  std::vector<std::u16string> texts;
  for (int i = 0; i < read; ++i) texts.emplace_back(buffers[i]);
  return texts;
}

int uiFax_RegReadStruct(LPCWSTR subkey, LPCWSTR stem, FaxSenderInfo* records, int count) {
  if (stem == nullptr || records == nullptr) return 0;
  return ReadList(subkey, count, [&](HKEY key, int i) {
    // Filled locally first, so a refused value leaves records[i] as the caller had it.
    FaxSenderInfo record{};
    DWORD bytes = sizeof record;
    if (!ReadValue(key, ValueName(stem, i + 1), REG_BINARY, reinterpret_cast<BYTE*>(&record), &bytes) ||
        bytes != sizeof record || !SenderIsSound(record)) {
      return false;
    }
    records[i] = record;
    return true;
  });
}

BOOL uiFax_RegWriteString(LPCWSTR subkey, LPCWSTR stem, const LPCWSTR* texts, int count) {
  if (texts == nullptr && count > 0) return FALSE;
  return WriteList(subkey, stem, count, [&](HKEY key, const std::u16string& name, int i) -> LONG {
    if (texts[i] == nullptr) return ERROR_INVALID_PARAMETER;
    // The added character is the terminating null, without which uiFax_RegReadString would refuse
    // the value.
    const auto bytes = static_cast<DWORD>((lstrlenW(texts[i]) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(texts[i]), bytes);
  });
}

BOOL uiFax_RegWriteStruct(LPCWSTR subkey, LPCWSTR stem, const FaxSenderInfo* records, int count) {
  if (records == nullptr && count > 0) return FALSE;
  return WriteList(subkey, stem, count, [&](HKEY key, const std::u16string& name, int i) -> LONG {
    // The record is stored as its raw bytes, so a change to the layout of FaxSenderInfo also
    // changes what older values mean or whether they are read.
    return RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&records[i]),
                          sizeof(FaxSenderInfo));
  });
}

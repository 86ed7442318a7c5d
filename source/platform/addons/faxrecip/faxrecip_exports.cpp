// The stand-in recipient dialog library: a user scripted in the sandbox registry.
#include "platform/addons/faxrecip/faxrecip.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifndef FAXRECIP_NO_EXPORT
namespace {

// Creates the key when it does not exist, so a call without a prepared script can still be
// recorded. The caller closes the returned key.
HKEY OpenScript() {
  HKEY key = nullptr;
  return RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFaxrecipTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
                 ERROR_SUCCESS
             ? key
             : nullptr;
}

// A missing value leaves the caller's variable alone, so callers set their default first: 0 for
// calls and result, 4 for count bytes.
bool ReadDword(HKEY key, const char* name, DWORD* value) {
  DWORD type = 0, size = sizeof *value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
         type == REG_DWORD;
}

// Asks for the size first, then for the data. A missing value, another type or a failed read gives
// an empty vector, which the dialog takes as no records to write.
std::vector<BYTE> ReadBinary(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) return {};
  std::vector<BYTE> data(size);
  if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return {};
  data.resize(size);
  return data;
}

// The script's value for this call: "call <n> <name>" when the script has one, else "<name>".
std::string ForCall(HKEY key, DWORD call, const char* name) {
  const std::string own = "call " + std::to_string(call) + " " + name;
  // A query without buffers only tests that the value exists. For call 2 and "result" the name is
  // "call 2 result" if present, otherwise plain "result".
  return RegQueryValueExA(key, own.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? own : name;
}

void FaxrecipExportsRecord(HKEY key, const char* name, DWORD type, const void* data, DWORD size) {
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

void RecordDword(HKEY key, const char* name, DWORD value) { FaxrecipExportsRecord(key, name, REG_DWORD, &value, sizeof value); }

}  // namespace

// Records everything it was handed before writing any answer, because the record buffer and the
// count serve as both input and output. Returns -1 when the script key cannot be opened.
extern "C" __attribute__((visibility("default"))) LONG FaxRecipShowDialog(HWND owner, const void* info, DWORD flags,
                                                                          const void* line, WORD maxCount,
                                                                          void* records, DWORD* count,
                                                                          void* reserved) {
  HKEY key = OpenScript();
  if (key == nullptr) return -1;
  DWORD calls = 0;
  ReadDword(key, "calls", &calls);
  // The counter lives in the registry, so numbering continues from the stored value: a stored 1
  // makes this call 2.
  const DWORD call = ++calls;
  RecordDword(key, "calls", call);
  RecordDword(key, "got owner", owner != nullptr);
  RecordDword(key, "got reserved", reserved != nullptr);
  RecordDword(key, "got flags", flags);
  RecordDword(key, "got max", maxCount);
  if (info != nullptr) FaxrecipExportsRecord(key, "got info", REG_BINARY, info, kFaxrecipInfoBytes);
  if (line != nullptr) FaxrecipExportsRecord(key, "got line", REG_BINARY, line, kFaxrecipLineBytes);
  if (count != nullptr) {
    RecordDword(key, "got count", *count);
    // The handed count is limited to the buffer's capacity: a count of 5 with a maximum of 3
    // records 3 * 378 = 1134 bytes.
    const DWORD handed = std::min<DWORD>(*count, maxCount);
    if (records != nullptr) FaxrecipExportsRecord(key, "got records", REG_BINARY, records, handed * kFaxrecipRecordBytes);
  }

  std::vector<BYTE> answer = ReadBinary(key, ForCall(key, call, "records").c_str());
  if (records != nullptr && !answer.empty()) {
    // Bytes beyond the scripted answer keep what the caller had there.
    std::memcpy(records, answer.data(), std::min<size_t>(answer.size(), size_t{maxCount} * kFaxrecipRecordBytes));
  }
  DWORD newCount = 0, countBytes = 4;
  ReadDword(key, ForCall(key, call, "count bytes").c_str(), &countBytes);
  if (count != nullptr && ReadDword(key, ForCall(key, call, "count").c_str(), &newCount)) {
    if (countBytes == 2) {
      const WORD low = static_cast<WORD>(newCount);
      // Only the first two bytes change, so the upper half stays the caller's: on a little-endian
      // machine 0xFFFF0000 with a new count of 3 becomes 0xFFFF0003.
      std::memcpy(count, &low, sizeof low);
    } else {
      *count = newCount;
    }
  }
  DWORD result = 0;
  ReadDword(key, ForCall(key, call, "result").c_str(), &result);
  RegCloseKey(key);
  // The stored DWORD is returned as signed, so a script gives 0xFFFFFFFF to answer -1.
  return static_cast<LONG>(result);
}
#endif

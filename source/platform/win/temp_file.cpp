// The temporary folder and temporary file names.
#include "platform/win/file.h"

#include "platform/win/facts.h"
#include "platform/win/system.h"

#include <cstdio>

using namespace kvt::win;

extern "C" {

DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) {
  std::optional<std::u16string> folder = FolderPath(kvt::test::Folder::kTemp);
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // The sandbox starts empty: the folder the system names is made on first demand.
  const DWORD attributes = GetFileAttributesW(folder->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    for (size_t i = 3; i <= folder->size(); ++i) {
      if (i == folder->size() || (*folder)[i] == u'\\') CreateDirectoryW(folder->substr(0, i).c_str(), nullptr);
    }
  }
  std::u16string path = *folder + u"\\";
  if (buffer == nullptr || size < path.size() + 1) return static_cast<DWORD>(path.size() + 1);
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

UINT WINAPI GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (path == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string base(path);
  if (base.empty() || (base.back() != u'\\' && base.back() != u'/')) base += u'\\';
  if (prefix != nullptr) base += std::u16string(prefix).substr(0, 3);
  auto nameOf = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%X", number & 0xFFFF);
    std::u16string name = base;
    for (const char* c = hex; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
    return name + u".tmp";
  };
  auto give = [&](const std::u16string& name) {
    std::copy(name.begin(), name.end(), tempFileName);
    tempFileName[name.size()] = 0;
  };
  if (nameOf(0xFFFF).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (unique != 0) {
    give(nameOf(unique));
    return unique & 0xFFFF;
  }
  // Start somewhere that differs from call to call, then walk the 16-bit numbers until one is free.
  UINT start = (GetTickCount() + static_cast<UINT>(reinterpret_cast<uintptr_t>(&base) >> 4)) & 0xFFFF;
  for (UINT step = 0; step < 0xFFFF; ++step) {
    UINT number = (start + step) % 0xFFFF + 1;
    std::u16string name = nameOf(number);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      give(name);
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    // A name that is taken (by a file or a folder) moves on to the next number; any other failure,
    // such as a folder that refuses new files, ends the search.
    DWORD error = GetLastError();
    bool taken = error == ERROR_FILE_EXISTS || GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!taken) {
      SetLastError(error);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

}  // extern "C"

/*
 * Keeps records of temporary files as numbered binary values under HKEY_CURRENT_USER and sweeps
 * out the stale ones. Registering a file first sweeps the old and the current key, then adds the
 * record to the current key only; the delete call just sweeps. Whether a window still lives is
 * asked through the shared g_windows callbacks, so they have to be installed before a sweep, or
 * age alone keeps a file.
 */
#include "core/tempreg/temp_file_registry.h"

#include "core/tempreg/driver_temp_path.h"
#include "core/util/system_util.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace {

constexpr char16_t kEntryPrefix[] = u"TLvxInfo_";
constexpr DWORD kEntryPrefixChars = 9;
constexpr DWORD kTempFileRegistryNameChars = 260;

TempRegWindowQueries g_windows{};

// The instance is compared as well because Windows can give the handle of a destroyed window to a
// new one.
bool WindowLives(DWORD window, DWORD instance) {
  if (g_windows.isWindow == nullptr || g_windows.getInstance == nullptr) return false;
  return g_windows.isWindow(window) && g_windows.getInstance(window) == instance;
}

DWORD TopLevel(DWORD window) {
  if (g_windows.getParent == nullptr) return window;
  for (DWORD parent = g_windows.getParent(window); parent != 0; parent = g_windows.getParent(window)) {
    window = parent;
  }
  return window;
}

// Accepts only a REG_BINARY value of exactly 532 bytes: a longer one fails in the query, a shorter
// one at the size test. The last path character is forced to NUL because stored data need not be
// terminated.
bool ReadEntry(HKEY key, LPCWSTR name, TLvxInfo* entry) {
  DWORD size = sizeof *entry, type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(entry), &size) != ERROR_SUCCESS) {
    return false;
  }
  entry->szPath[MAX_PATH - 1] = u'\0';
  return type == REG_BINARY && size == sizeof *entry;
}

char16_t TempFileRegistryUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SamePath(LPCWSTR a, LPCWSTR b) {
  for (; *a != u'\0' && TempFileRegistryUpper(*a) == TempFileRegistryUpper(*b); ++a, ++b) {
  }
  // The loop stops at the end of a or at the first difference, so this is true only when both
  // strings ended together: "ab" and "abc" stop at NUL against 'c'.
  return TempFileRegistryUpper(*a) == TempFileRegistryUpper(*b);
}

std::u16string EntryName(DWORD number) {
  std::string digits = std::to_string(number);
  return kEntryPrefix + std::u16string(digits.begin(), digits.end());
}

}  // namespace

void RegFile_SetWindowQueries(const TempRegWindowQueries* queries) {
  g_windows = queries != nullptr ? *queries : TempRegWindowQueries{};
}

BOOL _IsTLvxInfoEntry(LPCWSTR valueName) {
  return valueName != nullptr && std::u16string_view(valueName).substr(0, kEntryPrefixChars) == kEntryPrefix;
}

BOOL _IsThereFile(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

void _RegTempFile_TryAllDelete(LPCWSTR keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;;) {
    WCHAR name[kTempFileRegistryNameChars];
    DWORD nameChars = kTempFileRegistryNameChars;
    LONG result = RegEnumValueW(key, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr);
    // The name does not fit the buffer, so it is none that EntryName makes; step past it instead
    // of ending the sweep.
    if (result == ERROR_MORE_DATA) {
      ++index;
      continue;
    }
    if (result != ERROR_SUCCESS) break;
    TLvxInfo entry{};
    if (!_IsTLvxInfoEntry(name) || !ReadEntry(key, name, &entry)) {
      ++index;
      continue;
    }
    bool remove;
    if (_IsThereFile(entry.szPath)) {
      // A living window keeps its file whatever its age; without one, the file still stays until
      // it has passed kTempFileMaxAge.
      const bool stays = WindowLives(entry.hWnd, entry.hInstance) || !qvlib_isFilePassage(entry.szPath, kTempFileMaxAge);
      remove = !stays;
      // A listed path of another form is never deleted, only forgotten: the list may have been edited.
      if (remove && drvtmp_IsDriverTempPath(entry.szPath)) DeleteFileW(entry.szPath);
    } else {
      remove = true;
    }
    // Each restart follows a successful removal, so the loop ends. A value that cannot be deleted
    // is stepped over, or it would be met again forever.
    if (remove && RegDeleteValueW(key, name) == ERROR_SUCCESS) {
      index = 0;  // the indexes moved
    } else {
      ++index;
    }
  }
  RegCloseKey(key);
}

void _RegTempFile_Add(LPCWSTR path, DWORD window, DWORD instance) {
  // At most 259 characters, so that the path and its NUL fit szPath.
  if (path == nullptr || std::u16string_view(path).size() >= MAX_PATH) return;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kTempFileKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kTempFileRegistryNameChars];
    DWORD nameChars = kTempFileRegistryNameChars;
    LONG result = RegEnumValueW(key, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    TLvxInfo entry{};
    // The same path, window and instance are already listed, so a repeated call adds nothing.
    if (_IsTLvxInfoEntry(name) && ReadEntry(key, name, &entry) && SamePath(entry.szPath, path) &&
        entry.hWnd == window && entry.hInstance == instance) {
      RegCloseKey(key);
      return;
    }
  }
  std::u16string name;
  // Takes the lowest free number: with TLvxInfo_1 and TLvxInfo_3 present, the new entry becomes
  // TLvxInfo_2.
  for (DWORD number = 1;; ++number) {
    name = EntryName(number);
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) break;
  }
  TLvxInfo entry{};
  std::memcpy(entry.szPath, path, (std::u16string_view(path).size() + 1) * sizeof(WCHAR));
  entry.hWnd = window;
  entry.hInstance = instance;
  RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&entry), sizeof entry);
  RegCloseKey(key);
}

void RegFile_SetTmpFile(DWORD window, LPCWSTR path, DWORD /*ignored*/) {
  _RegTempFile_TryAllDelete(kOldTempFileKey);
  _RegTempFile_TryAllDelete(kTempFileKey);
  // The record holds the topmost parent, so closing a child window does not make the file look
  // abandoned.
  const DWORD top = TopLevel(window);
  const DWORD instance = g_windows.getInstance != nullptr ? g_windows.getInstance(top) : 0;
  _RegTempFile_Add(path, top, instance);
}

void RegFile_DeleteTmpFile() {
  _RegTempFile_TryAllDelete(kOldTempFileKey);
  _RegTempFile_TryAllDelete(kTempFileKey);
}

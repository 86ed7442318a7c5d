/*
 * Keeps a registry list of temporary files so that leftovers can be removed later. TFReg_Entry
 * adds a key for one path, TFReg_Delete takes that key out, and TFReg_TryAllDelete walks the list
 * and deletes files together with their keys. The three must be given the same root, because the
 * list's key path is built from it on each call.
 */
#include "winnt4.0/spool/tempfile/temp_registry.h"

#include <string>

#include "platform/win/win32.h"

namespace {

constexpr WCHAR kListKey[] = u"TempFile\\";
constexpr size_t kKeyPathChars = 260;

// root + "TempFile\" (+ the converted path); false when it does not fit a key path.
bool ListKeyPath(LPCWSTR root, LPCWSTR path, std::u16string* key) {
  if (root == nullptr) return false;
  *key = std::u16string(root) + kListKey;
  if (path != nullptr) {
    // A '\' would split the path into nested keys, so C:\Temp\a.tmp becomes the single key name
    // C:/Temp/a.tmp, which one enumeration step returns whole.
    std::u16string converted(path);
    ConvertEntoSura(converted.data());
    *key += converted;
  }
  return key->size() < kKeyPathChars;
}

std::u16string RegistrationTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR text[32] = {};
  wsprintfW(text, u"[%04d,%02d/%02d,%02d:%02d:%02d]", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
            now.wSecond);
  return text;
}

}  // namespace

int TFReg_SetRegRoot(WCHAR (&jobRoot)[kTempRootChars], LPCWSTR root) {
  if (root == nullptr) return -1;
  const std::u16string value(root);
  // 127 characters still fit with the terminator; 128 are refused before jobRoot is touched.
  if (value.size() >= kTempRootChars) return -1;
  value.copy(jobRoot, value.size());
  jobRoot[value.size()] = 0;
  return 0;
}

int TFReg_Entry(LPCWSTR root, LPCWSTR path) {
  std::u16string key;
  if (path == nullptr || !ListKeyPath(root, path, &key)) return -1;
  HKEY handle = nullptr;
  if (RegCreateKeyW(HKEY_LOCAL_MACHINE, key.c_str(), &handle) != ERROR_SUCCESS) return -1;
  const std::u16string stamp = RegistrationTime();
  const LONG result = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(stamp.c_str()),
                                     static_cast<DWORD>((stamp.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS ? 0 : -1;
}

int TFReg_Delete(LPCWSTR root, LPCWSTR path) {
  std::u16string key;
  if (path == nullptr || !ListKeyPath(root, path, &key)) return -1;
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) == ERROR_SUCCESS ? 0 : -1;
}

int TFReg_TryAllDelete(LPCWSTR root) {
  std::u16string key;
  HKEY list = nullptr;
  if (!ListKeyPath(root, nullptr, &key) || RegOpenKeyW(HKEY_LOCAL_MACHINE, key.c_str(), &list) != ERROR_SUCCESS)
    return -1;
  int result = 0;
  for (DWORD index = 0;;) {
    WCHAR name[kKeyPathChars] = {};
    const LONG status = RegEnumKeyW(list, index, name, kKeyPathChars);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      result = -1;
      break;
    }
    WCHAR path[kKeyPathChars] = {};
    // The converted copy names the file; name keeps its '/' form because the key is deleted under
    // it below.
    std::u16string(name).copy(path, kKeyPathChars - 1);
    ConvertSuratoEn(path);
    if (IsTempFile(path) && TempFileDelete(path) != 0) {
      ++index;  // still held: try again at the next job start
      continue;
    }
    if (RegDeleteKeyW(list, name) != ERROR_SUCCESS) {
      result = -1;
      break;
    }
    // Deleting a key shifts the later ones down, so counting starts again. With A held and B free,
    // A moves index to 1, B is deleted, and A gets one more try before the list ends. Each restart
    // follows a removal, so the loop ends.
    index = 0;
  }
  RegCloseKey(list);
  return result;
}

void ConvertEntoSura(LPWSTR path) {
  for (; path != nullptr && *path != 0; ++path)
    if (*path == u'\\') *path = u'/';
}

void ConvertSuratoEn(LPWSTR path) {
  for (; path != nullptr && *path != 0; ++path)
    if (*path == u'/') *path = u'\\';
}

bool IsTempFile(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

int TempFileDelete(LPCWSTR path) { return DeleteFileW(path) ? 0 : -1; }

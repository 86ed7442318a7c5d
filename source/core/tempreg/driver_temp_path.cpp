#include "core/tempreg/driver_temp_path.h"

#include "platform/win/security_descriptor.h"
#include "platform/win/win32.h"

#include <string>

namespace {

constexpr char16_t kPrefix[] = u"QVF";
constexpr char16_t kSuffix[] = u".tmp";
constexpr size_t kMaxHexDigits = 4;  // GetTempFileNameW numbers are at most 0xFFFF
constexpr UINT kLastNumber = 0xFFFF;
// A protected DACL that grants the file's owner full access and nobody else anything.
constexpr char16_t kOwnerOnly[] = u"D:P(A;;FA;;;OW)";

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (Upper(c) >= u'A' && Upper(c) <= u'F'); }

DWORD TempPath(LPWSTR buffer) { return GetTempPathW(MAX_PATH, buffer); }
DWORD WindowsFolder(LPWSTR buffer) { return GetWindowsDirectoryW(buffer, MAX_PATH); }
DWORD SystemFolder(LPWSTR buffer) { return GetSystemDirectoryW(buffer, MAX_PATH); }
DWORD CurrentFolder(LPWSTR buffer) { return GetCurrentDirectoryW(MAX_PATH, buffer); }

// The folder the files are made in, the first that answers of the temporary, Windows, system and
// current directories, with one trailing '\'; empty when none answers.
std::u16string TempFolder() {
  for (DWORD (*query)(LPWSTR) : {TempPath, WindowsFolder, SystemFolder, CurrentFolder}) {
    WCHAR buffer[MAX_PATH] = {};
    const DWORD length = query(buffer);
    if (length == 0 || length >= MAX_PATH) continue;
    std::u16string folder(buffer, length);
    if (folder.back() != u'\\') folder += u'\\';
    return folder;
  }
  return {};
}

bool HasDriverName(std::u16string_view name) {
  const size_t prefix = std::char_traits<char16_t>::length(kPrefix);
  const size_t suffix = std::char_traits<char16_t>::length(kSuffix);
  if (name.size() <= prefix + suffix || name.size() > prefix + kMaxHexDigits + suffix) return false;
  if (!SameText(name.substr(0, prefix), kPrefix) || !SameText(name.substr(name.size() - suffix), kSuffix)) return false;
  for (char16_t c : name.substr(prefix, name.size() - prefix - suffix)) {
    if (!IsHex(c)) return false;
  }
  return true;
}

}  // namespace

BOOL drvtmp_CreateFile(LPWSTR path) {
  if (path == nullptr) return FALSE;
  const std::u16string folder = TempFolder();
  if (folder.empty()) return FALSE;
  return GetTempFileNameW(folder.c_str(), kPrefix, 0, path) != 0;
}

namespace {

// Makes the file at path for the user alone (its owner-only security descriptor leaves every other
// account out), only when no file of that name exists; false otherwise, with the error in last error.
bool CreateOwnerOnly(LPCWSTR path, PSECURITY_DESCRIPTOR descriptor) {
  SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, &ownerOnly, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

BOOL drvtmp_CreatePrivateFile(LPWSTR path, LPCWSTR fallback) {
  if (path == nullptr) return FALSE;
  const std::u16string folder = TempFolder();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnly, SDDL_REVISION_1, &descriptor, nullptr)) {
    return FALSE;
  }
  // Names are tried from a point that differs from call to call; a name taken meanwhile is skipped.
  const UINT start = GetTickCount() % kLastNumber;
  BOOL made = FALSE;
  for (UINT step = 0; !folder.empty() && step < kLastNumber && !made; ++step) {
    const UINT number = (start + step) % kLastNumber + 1;
    if (GetTempFileNameW(folder.c_str(), kPrefix, number, path) == 0) break;
    if (CreateOwnerOnly(path, descriptor)) {
      made = TRUE;
    } else if (GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  // The fixed name is taken only while nobody holds it: it is made for this user alone as well.
  if (!made && fallback != nullptr && CreateOwnerOnly(fallback, descriptor)) {
    lstrcpynW(path, fallback, MAX_PATH);
    made = TRUE;
  }
  LocalFree(descriptor);
  if (!made) path[0] = u'\0';
  return made;
}

BOOL drvtmp_IsDriverTempPath(LPCWSTR path) {
  if (path == nullptr) return FALSE;
  std::u16string_view whole(path);
  if (SameText(whole, kDrvTmpDocPropFallback) || SameText(whole, kDrvTmpFaxAddressFallback)) return TRUE;
  const std::u16string folder = TempFolder();
  if (folder.empty() || whole.size() <= folder.size() || !SameText(whole.substr(0, folder.size()), folder)) {
    return FALSE;
  }
  std::u16string_view name = whole.substr(folder.size());
  if (name.find_first_of(u"\\/:") != std::u16string_view::npos) return FALSE;
  return HasDriverName(name);
}

HANDLE drvtmp_OpenFile(LPCWSTR path, DWORD access, DWORD disposition) {
  if (!drvtmp_IsDriverTempPath(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                     nullptr);
}

bool drvtmp_ReadFile(LPCWSTR path, DWORD largest, std::vector<BYTE>* data) {
  HANDLE file = drvtmp_OpenFile(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= largest;
  if (ok) {
    data->assign(size, 0);
    DWORD read = 0;
    ok = size == 0 || (ReadFile(file, data->data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok;
}

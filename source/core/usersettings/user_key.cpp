/*
 * Builds per-user registry paths under HKEY_CURRENT_USER and loads, saves and copies data there. A
 * path is made of the base from ddd_GetRegistry, the printer's identifier in hex and an optional
 * subkey. OpenCurrentUser and the stamp and margin path functions make an identifier when the
 * printer has none; userkey_ExistingPath and the load functions do not, so a lookup leaves no new
 * identifier behind. RegCopyAll needs no path and works on two open keys.
 */
#include "core/usersettings/user_key.h"

#include "core/ddd/ddd_access.h"
#include "core/store/prnid.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kLoadLimit = 980;
// Includes the terminator; a longer name makes the enumeration fail and RegCopyAll return FALSE.
constexpr DWORD kValueNameChars = 260;

// The identifier, made and stored when the printer has none.
bool EnsurePrnId(HANDLE printer, BYTE* prnId) {
  if (getPRNID(printer, prnId)) return true;
  // The new identifier is read back after storing, so success means that the printer returns it.
  return CreatePRNID(printer, prnId) && setPRNID(printer, prnId) && getPRNID(printer, prnId);
}

bool PathWithId(CdddHandle* ddd, const BYTE* prnId, LPCWSTR subkey, std::u16string* path) {
  LPWSTR base = userkey_GetKeyBase(ddd, 1);
  if (base == nullptr) return false;
  *path = local_CreatePRNIDKey(base, prnId, subkey);
  GlobalFree(base);
  return true;
}

}  // namespace

// Each byte becomes two digits, high half first: 0x3A gives "3A". The digits follow keyBase
// directly, and a null or empty subkey leaves the path ending at the identifier.
std::u16string local_CreatePRNIDKey(LPCWSTR keyBase, const BYTE* prnId, LPCWSTR subkey) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string path = keyBase;
  for (DWORD i = 0; i < kPrnIdBytes; ++i) {
    path += kHex[prnId[i] >> 4];
    path += kHex[prnId[i] & 15];
  }
  if (subkey != nullptr && *subkey != u'\0') {
    path += u'\\';
    path += subkey;
  }
  return path;
}

// The caller frees the result with GlobalFree; null means no ddd or a failed lookup.
LPWSTR userkey_GetKeyBase(CdddHandle* ddd, WORD kind) {
  if (ddd == nullptr) return nullptr;
  LPWSTR base = nullptr;
  if (ddd_GetRegistry(ddd->main, kind, &base) != 0) return nullptr;
  return base;
}

BOOL userkey_ExistingPath(HANDLE printer, CdddHandle* ddd, LPCWSTR subkey, std::u16string* path) {
  BYTE prnId[kPrnIdBytes];
  return getPRNID(printer, prnId) && PathWithId(ddd, prnId, subkey, path);
}

BOOL OpenCurrentUser(HANDLE printer, CdddHandle* ddd, LPCWSTR subkey, HKEY* key) {
  if (key == nullptr) return FALSE;
  *key = nullptr;
  BYTE prnId[kPrnIdBytes];
  std::u16string path;
  if (!EnsurePrnId(printer, prnId) || !PathWithId(ddd, prnId, subkey, &path)) return FALSE;
  return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr) ==
         ERROR_SUCCESS;
}

// Creates the identifier and the key if needed, then replaces any value of that name.
BOOL SaveCurrentUserData(HANDLE printer, CdddHandle* ddd, const void* data, DWORD bytes, DWORD type,
                         LPCWSTR subkey, LPCWSTR valueName) {
  HKEY key = nullptr;
  if (!OpenCurrentUser(printer, ddd, subkey, &key)) return FALSE;
  LONG result = RegSetValueExW(key, valueName, 0, type, static_cast<const BYTE*>(data), bytes);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// A missing identifier, key or value gives kUserDataNone; null arguments, no base path or no
// memory give kUserDataError. Only kUserDataLoaded hands over a block, which the caller frees with
// GlobalFree.
int local_LoadCurrentUserData(HANDLE printer, CdddHandle* ddd, BYTE** data, DWORD* bytes, DWORD* type,
                              LPCWSTR subkey, LPCWSTR valueName) {
  if (data == nullptr || bytes == nullptr || type == nullptr || ddd == nullptr) return kUserDataError;
  *data = nullptr;
  *bytes = 0;
  BYTE prnId[kPrnIdBytes];
  if (!getPRNID(printer, prnId)) return kUserDataNone;
  std::u16string path;
  if (!PathWithId(ddd, prnId, subkey, &path)) return kUserDataError;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return kUserDataNone;
  DWORD size = 0;
  int result = kUserDataNone;
  // The first query gets the size, the second the bytes. An empty value still gets a one-byte
  // block and loads with a count of 0. If the value grows in between, the second query fails and
  // the block is freed.
  if (RegQueryValueExW(key, valueName, nullptr, type, nullptr, &size) == ERROR_SUCCESS) {
    *data = static_cast<BYTE*>(GlobalAlloc(GPTR, size != 0 ? size : 1));
    if (*data == nullptr) {
      result = kUserDataError;
    } else if (RegQueryValueExW(key, valueName, nullptr, type, *data, &size) == ERROR_SUCCESS) {
      *bytes = size;
      result = kUserDataLoaded;
    } else {
      GlobalFree(*data);
      *data = nullptr;
    }
  }
  RegCloseKey(key);
  return result;
}

int LoadCurrentUserData(HANDLE printer, CdddHandle* ddd, void* buffer, DWORD* type, LPCWSTR subkey,
                        LPCWSTR valueName) {
  if (buffer == nullptr) return kUserDataError;
  BYTE* data = nullptr;
  DWORD bytes = 0;
  int result = local_LoadCurrentUserData(printer, ddd, &data, &bytes, type, subkey, valueName);
  if (result == kUserDataLoaded) {
    // Copies at most 980 bytes: a value of 1200 is cut, and one of 20 leaves the rest of buffer as
    // it was. The caller does not learn the count, so buffer needs room for 980.
    std::memcpy(buffer, data, bytes < kLoadLimit ? bytes : kLoadLimit);
    GlobalFree(data);
  }
  return result;
}

BOOL GetCurrentUserStampKey(HANDLE printer, CdddHandle* ddd, std::u16string* path, int kind) {
  if (path == nullptr || (kind != 0 && kind != 1)) return FALSE;
  BYTE prnId[kPrnIdBytes];
  return EnsurePrnId(printer, prnId) &&
         PathWithId(ddd, prnId, kind == 0 ? kStampsSubkey : kStampsOthersSubkey, path);
}

BOOL GetCurrentUserPpMgnKey(HANDLE printer, CdddHandle* ddd, std::u16string* path) {
  if (path == nullptr) return FALSE;
  BYTE prnId[kPrnIdBytes];
  return EnsurePrnId(printer, prnId) && PathWithId(ddd, prnId, kPaperMarginSubkey, path);
}

// Copies the values first, then each subkey by calling itself. Values of the same name in
// destination are overwritten; others stay.
BOOL RegCopyAll(HKEY destination, HKEY source) {
  WCHAR name[kValueNameChars];
  for (DWORD index = 0;; ++index) {
    // Set anew for each value, because the call replaces the buffer size with the length of the
    // name found.
    DWORD nameChars = kValueNameChars, type = 0, size = 0;
    LONG result = RegEnumValueW(source, index, name, &nameChars, nullptr, &type, nullptr, &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) return FALSE;
    std::vector<BYTE> data(size);
    if (RegQueryValueExW(source, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return FALSE;
    if (RegSetValueExW(destination, name, 0, type, data.data(), size) != ERROR_SUCCESS) return FALSE;
  }
  for (DWORD index = 0;; ++index) {
    DWORD nameChars = kValueNameChars;
    LONG result = RegEnumKeyExW(source, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) return FALSE;
    HKEY sourceSub = nullptr, destinationSub = nullptr;
    if (RegOpenKeyExW(source, name, 0, KEY_READ, &sourceSub) != ERROR_SUCCESS) return FALSE;
    if (RegCreateKeyExW(destination, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &destinationSub, nullptr) !=
        ERROR_SUCCESS) {
      RegCloseKey(sourceSub);
      return FALSE;
    }
    RegCopyAll(destinationSub, sourceSub);
    RegCloseKey(destinationSub);
    RegCloseKey(sourceSub);
  }
  return TRUE;
}

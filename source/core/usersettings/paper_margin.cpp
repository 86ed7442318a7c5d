/*
 * Keeps each user's paper margins in the registry, one value per paper, and hands them out in
 * storage order or in a caller's order. Reads, writes and the delete all go through
 * local_OpenSubkey, which makes the key on first use and fills it from the HKLM defaults. The Ui
 * functions add the translation between the two orders, and PpMgn_GetUiMargin_Priority falls back
 * to fixed defaults.
 */
#include "core/usersettings/paper_margin.h"

#include "core/usersettings/user_key.h"
#include "platform/win/win32.h"

#include <string>

namespace {

// The value name is the paper id in decimal: paper 9 is stored under "9".
std::u16string local_MakeValueName(DWORD paperId) {
  std::string digits = std::to_string(paperId);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// On kMgnOk the caller owns the open key and, if it asked for one, the path copy, to be freed with
// GlobalFree.
int local_OpenSubkey(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, HKEY* key, LPWSTR* pathCopy) {
  if (key == nullptr) return kMgnKeyFailed;
  *key = nullptr;
  std::u16string path;
  if (!GetCurrentUserPpMgnKey(printer, ddd, &path)) return kMgnNoPath;
  // Opening before creating tells an existing key from a new one: only a new key takes the HKLM
  // defaults, so stored margins are not overwritten.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, key) != ERROR_SUCCESS) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr) !=
        ERROR_SUCCESS)
      return kMgnKeyFailed;
    if (hklmBase == nullptr) {
      RegCloseKey(*key);
      *key = nullptr;
      return kMgnNoPath;
    }
    const std::u16string defaults = std::u16string(hklmBase) + kPaperMarginSubkey;
    HKEY source = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, defaults.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS) {
      RegCopyAll(*key, source);
      RegCloseKey(source);
    }
  }
  if (pathCopy != nullptr) {
    *pathCopy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (path.size() + 1) * sizeof(WCHAR)));
    if (*pathCopy == nullptr) {
      RegCloseKey(*key);
      *key = nullptr;
      return kMgnNoMemory;
    }
    // The copy writes no terminator; GPTR zeroed the block, and its extra character ends the
    // string.
    path.copy(*pathCopy, path.size());
  }
  return kMgnOk;
}

int PpMgn_GetMargin(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, DWORD paperId, LONG margins[4]) {
  HKEY key = nullptr;
  if (int opened = local_OpenSubkey(printer, ddd, hklmBase, &key, nullptr); opened != kMgnOk) return opened;
  PaperMarginValue value{};
  DWORD size = sizeof value, type = 0;
  LONG result = RegQueryValueExW(key, local_MakeValueName(paperId).c_str(), nullptr, &type,
                                 reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // Only a value of exactly 20 bytes is accepted; otherwise margins stays unchanged.
  if (result != ERROR_SUCCESS || size != sizeof value) return kMgnNotStored;
  for (int i = 0; i < 4; ++i) margins[i] = value.margins[i];
  return kMgnOk;
}

int PpMgn_SetMargin(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, DWORD paperId, const LONG margins[4]) {
  HKEY key = nullptr;
  if (int opened = local_OpenSubkey(printer, ddd, hklmBase, &key, nullptr); opened != kMgnOk) return opened;
  PaperMarginValue value{paperId, {margins[0], margins[1], margins[2], margins[3]}};
  LONG result = RegSetValueExW(key, local_MakeValueName(paperId).c_str(), 0, REG_BINARY,
                               reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? kMgnOk : kMgnWriteFailed;
}

int PpMgn_GetUiMargin(HANDLE printer, CdddHandle* ddd, DWORD paperId, LONG margins[4], LPCWSTR hklmBase, int kind) {
  // Checked first, so that a bad kind does not create the key through PpMgn_GetMargin.
  if (!PpMgn_IsMarginKind(kind)) return kMgnBadKind;
  LONG storage[4];
  if (int got = PpMgn_GetMargin(printer, ddd, hklmBase, paperId, storage); got != kMgnOk) return got;
  return PpMgn_TranslateMargin(kMgnToCaller, kind, storage, margins);
}

// Translates before writing, so a bad kind stores nothing. With kind 1, margins 10, 20, 30, 40 are
// stored as 10, 20, 40, 30.
int PpMgn_SetUiMargin(HANDLE printer, CdddHandle* ddd, DWORD paperId, const LONG margins[4], LPCWSTR hklmBase,
                      int kind) {
  LONG storage[4], caller[4] = {margins[0], margins[1], margins[2], margins[3]};
  if (int done = PpMgn_TranslateMargin(kMgnToStorage, kind, storage, caller); done != kMgnOk) return done;
  return PpMgn_SetMargin(printer, ddd, hklmBase, paperId, storage);
}

int PpMgn_GetDefaultMargin(LONG margins[4]) {
  for (int i = 0; i < 4; ++i) margins[i] = kDefaultMargin;
  return kMgnOk;
}

// The four defaults are equal, so translation changes no number, but it still rejects a bad kind.
int PpMgn_GetDefaultUiMargin(LONG margins[4], int kind) {
  LONG storage[4];
  PpMgn_GetDefaultMargin(storage);
  return PpMgn_TranslateMargin(kMgnToCaller, kind, storage, margins);
}

int PpMgn_GetUiMargin_Priority(HANDLE printer, CdddHandle* ddd, DWORD paperId, LONG margins[4], LPCWSTR hklmBase,
                               int kind) {
  // Any failure leads to the defaults, not just a missing value.
  if (PpMgn_GetUiMargin(printer, ddd, paperId, margins, hklmBase, kind) == kMgnOk) return kMgnOk;
  return PpMgn_GetDefaultUiMargin(margins, kind);
}

int PpMgn_DeleteRegData(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase) {
  HKEY key = nullptr;
  LPWSTR path = nullptr;
  if (int opened = local_OpenSubkey(printer, ddd, hklmBase, &key, &path); opened != kMgnOk) return opened;
  // Closed before the delete, because a deleted key lingers while a handle is open and could not
  // be created again.
  RegCloseKey(key);
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
  HKEY fresh = nullptr;
  LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &fresh, nullptr);
  GlobalFree(path);
  if (created != ERROR_SUCCESS) return kMgnKeyFailed;
  RegCloseKey(fresh);
  return kMgnOk;
}

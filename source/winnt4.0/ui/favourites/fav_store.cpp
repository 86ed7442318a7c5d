/*
 * Stores favourites in the registry and reads them back: each has a key named by its index, with
 * devmode, name, comment and flag as separate values, and one shared list gives their order.
 * Passwords take a path of their own: they are emptied in the devmode that is written, scrambled
 * into values beside it, and put back after loading. Callers pass null for the parts they don't
 * want. Lists of indices end at the first zero, so their buffers need one entry more than the
 * capacity.
 */
#include "favourites/fav_store.h"

#include "core/devmode/ddm_access.h"
#include "core/scrambler/scrambler.h"
#include "core/usersettings/user_key.h"
#include "favourites/fav_base.h"
#include "platform/win/win32.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Clearing, saving and loading all run over this table. A password item missing from it would be
// written as plain text within the devmode.
constexpr DDMID kPasswordItems[] = {0x01B4, 0x0742, 0x0715, 0x071A};

// A registry value as read, freed with the holder.
struct StoredValue {
  BYTE* data = nullptr;
  DWORD bytes = 0;
  DWORD type = 0;
  // The holder owns the block, so it is handed on by pointer; a copy would free the same block
  // twice.
  ~StoredValue() {
    if (data != nullptr) GlobalFree(data);
  }
};

bool ReadValue(HANDLE printer, CdddHandle* ddd, int index, LPCWSTR name, StoredValue* out) {
  const std::u16string key = fav_UserSelKey(index);
  return local_LoadCurrentUserData(printer, ddd, &out->data, &out->bytes, &out->type, key.c_str(), name) ==
         kUserDataLoaded;
}

// A REG_SZ value of at most chars characters (NUL excluded) into out; longer or odd values fail.
bool ReadText(HANDLE printer, CdddHandle* ddd, int index, LPCWSTR name, LPWSTR out, int chars) {
  StoredValue v;
  if (!ReadValue(printer, ddd, index, name, &v) || v.type != REG_SZ || v.bytes % sizeof(WCHAR) != 0) return false;
  const auto* text = reinterpret_cast<const WCHAR*>(v.data);
  size_t n = 0;
  // A REG_SZ value need not be stored with its terminator, so the search for the end is bounded by
  // the stored size.
  const size_t stored = v.bytes / sizeof(WCHAR);
  while (n < stored && text[n] != u'\0') ++n;
  // The buffer needs chars + 1 places: with 128, a text of 128 characters passes and one of 129 is
  // refused, not cut.
  if (n > static_cast<size_t>(chars)) return false;
  std::memcpy(out, text, n * sizeof(WCHAR));
  out[n] = u'\0';
  return true;
}

bool ReadFlag(HANDLE printer, CdddHandle* ddd, int index, DWORD* flag) {
  StoredValue v;
  if (!ReadValue(printer, ddd, index, kFavFlag, &v) || v.type != REG_DWORD || v.bytes != sizeof(DWORD)) return false;
  std::memcpy(flag, v.data, sizeof(DWORD));
  return true;
}

bool WriteText(HANDLE printer, CdddHandle* ddd, const std::u16string& key, LPCWSTR name, LPCWSTR text) {
  // The size is in bytes and includes the terminator: a text of 2 characters takes 6 bytes.
  const DWORD bytes = static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(WCHAR));
  return SaveCurrentUserData(printer, ddd, text, bytes, REG_SZ, key.c_str(), name) != FALSE;
}

// A favourite's passwords are kept beside its devmode, scrambled, one value each ("Password01B4" ...):
// the stored devmode holds them empty, and no password is written in the clear.
constexpr int kSecretChars = 128;

std::u16string SecretName(DDMID id) {
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%04X", static_cast<unsigned>(id));
  std::u16string name = u"Password";
  for (const char* p = digits; *p != '\0'; ++p) name += static_cast<char16_t>(*p);
  return name;
}

// Needs the caller's devmode with the passwords still in it, not the cleared copy that is written
// to the registry.
bool SaveSecrets(HANDLE printer, CdddHandle* ddd, const std::u16string& key, const KVTDEVMODE* devmode) {
  for (DDMID id : kPasswordItems) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(id, const_cast<KVTDEVMODE*>(devmode), nullptr, &type, &size, &value) != DdmOk ||
        type != DdmTypeWStr) {
      continue;
    }
    const auto* text = reinterpret_cast<LPCWSTR>(value);
    const std::u16string name = SecretName(id);
    if (text == nullptr || text[0] == u'\0') {
      HKEY open = nullptr;
      // An empty password removes the value of an earlier save; otherwise LoadSecrets would bring
      // the old password back.
      if (OpenCurrentUser(printer, ddd, key.c_str(), &open)) {
        RegDeleteValueW(open, name.c_str());
        RegCloseKey(open);
      }
      continue;
    }
    LPWSTR scrambled = nullptr;
    // Mode 1 scrambles, and LoadSecrets undoes it with mode 0. A password that can't be scrambled
    // makes the save fail and is not written in another form.
    const bool saved = qvlib_EncodeOrDecodeData(1, text, &scrambled) && WriteText(printer, ddd, key, name.c_str(), scrambled);
    if (scrambled != nullptr) GlobalFree(scrambled);
    if (!saved) return false;
  }
  return true;
}

// The passwords kept beside a favourite put back into its devmode; one too long for its item, or
// one that does not unscramble, stays empty.
void LoadSecrets(HANDLE printer, CdddHandle* ddd, int index, KVTDEVMODE* devmode) {
  for (DDMID id : kPasswordItems) {
    WCHAR scrambled[kSecretChars + 1] = {};
    if (!ReadText(printer, ddd, index, SecretName(id).c_str(), scrambled, kSecretChars)) continue;
    LPWSTR plain = nullptr;
    if (!qvlib_EncodeOrDecodeData(0, scrambled, &plain) || plain == nullptr) continue;
    const WCHAR* text = plain;
    const auto bytes = static_cast<DWORD>((lstrlenW(plain) + 1) * sizeof(WCHAR));
    // A text item is set through the address of its pointer, with the size in bytes including the
    // terminator.
    ddm_SetValue(id, devmode, nullptr, DdmTypeWStr, bytes, &text);
    // Through a volatile pointer the compiler has to carry out these writes, although the block is
    // freed right after them.
    for (volatile WCHAR* p = plain; *p != u'\0'; ++p) *p = u'\0';  // no plain password left behind
    GlobalFree(plain);
  }
}

bool SameModel(KVTDEVMODE* a, KVTDEVMODE* b) {
  return std::memcmp(a->szModelName, b->szModelName, sizeof(a->szModelName)) == 0;
}

}  // namespace

// Two digits are a minimum, not a limit: 7 gives "UserSel07" and 100 gives "UserSel100".
std::u16string fav_UserSelKey(int index) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%02d", index);
  std::u16string key = kFavoriteKey;
  key += u"\\UserSel";
  for (const char* p = digits; *p != '\0'; ++p) key += static_cast<char16_t>(*p);
  return key;
}

// The capacity is the item count of the select list plus the room for user favourites. If the list
// can't be read it is 0, without that room, which fav_OpenFavoriteList takes as a failure.
LONG fav_GetCapacity(CdddHandle* ddd) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (!cdddGetSelectItemInfo(ddd, kFavoriteSelectList, &method, &count, &name, &status)) return 0;
  if (name != nullptr) GlobalFree(name);
  return count < 0 ? 0 : count + kUserFavoriteRoom;
}

// An item that can't be read gives 0, the same as an item that holds 0.
ULONG_PTR fav_ItemNumber(void* devmode, void* printerData, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  return ddm_GetValue(id, devmode, printerData, &type, &size, &value) == DdmOk ? value : 0;
}

bool fav_IsPasswordItem(DDMID id) {
  for (DDMID p : kPasswordItems)
    if (p == id) return true;
  return false;
}

void fav_ClearPasswords(KVTDEVMODE* devmode) {
  static const WCHAR kEmpty[] = u"";
  for (DDMID id : kPasswordItems) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(id, devmode, nullptr, &type, &size, &value) != 0) continue;
    if (type == DdmTypeWStr) {
      const WCHAR* text = kEmpty;
      // One WCHAR is the size of an empty text, its terminator alone.
      ddm_SetValue(id, devmode, nullptr, type, sizeof(WCHAR), &text);
    } else {
      const ULONG_PTR zero = 0;
      ddm_SetValue(id, devmode, nullptr, type, size, &zero);
    }
  }
}

// Parts passed as null stay as they are stored. The first failure ends the save, and parts written
// before it remain.
BOOL SaveCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, int index, const KVTDEVMODE* devmode, LPCWSTR name,
                            LPCWSTR comment, const DWORD* flag) {
  const std::u16string key = fav_UserSelKey(index);
  if (devmode != nullptr) {
    const DWORD bytes = dmGetSizeKVTDEVMODE(kDevmodeKindLong);
    // The passwords are cleared in a copy, because the caller goes on using its devmode and
    // SaveSecrets still has to read them from it.
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(devmode), reinterpret_cast<const BYTE*>(devmode) + bytes);
    fav_ClearPasswords(reinterpret_cast<KVTDEVMODE*>(copy.data()));
    if (!SaveCurrentUserData(printer, ddd, copy.data(), bytes, REG_BINARY, key.c_str(), kFavDevmode) ||
        !SaveSecrets(printer, ddd, key, devmode)) {
      return FALSE;
    }
  }
  if (name != nullptr && !WriteText(printer, ddd, key, kFavName, name)) return FALSE;
  if (comment != nullptr && !WriteText(printer, ddd, key, kFavComment, comment)) return FALSE;
  if (flag != nullptr && !SaveCurrentUserData(printer, ddd, flag, sizeof(DWORD), REG_DWORD, key.c_str(), kFavFlag))
    return FALSE;
  return TRUE;
}

BOOL LoadCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData, int index,
                            KVTDEVMODE* devmode, LPWSTR name, LPWSTR comment, DWORD* flag, LONG capacity) {
  (void)printerData;
  if (devmode != nullptr) {
    StoredValue v;
    if (!ReadValue(printer, ddd, index, kFavDevmode, &v) || v.type != REG_BINARY) return FALSE;
    if (UpgradeUserSelDevmode(printer, v.data, v.bytes, devmode) == kDmFailed) return FALSE;
    // Has to follow the upgrade, which fills the devmode from the stored bytes, where the
    // passwords are empty.
    LoadSecrets(printer, ddd, index, devmode);
    // A user favourite of another model is refused. A base favourite instead has the base
    // favourites built anew for the current model, before name, comment and flag are read below.
    if (current != nullptr && !SameModel(current, devmode)) {
      DWORD stored = 0;
      if (!ReadFlag(printer, ddd, index, &stored) || stored != kFavoriteBase) return FALSE;
      std::vector<WORD> fresh(static_cast<size_t>(capacity) + 1, 0);
      WCHAR model[33] = {};
      std::memcpy(model, current->szModelName, sizeof(current->szModelName));
      if (!CreateCurrentUserBaseSel(printer, ddd, model, fresh.data(), capacity)) return FALSE;
    }
  }
  if (name != nullptr && !ReadText(printer, ddd, index, kFavName, name, kFavNameChars)) return FALSE;
  if (comment != nullptr && !ReadText(printer, ddd, index, kFavComment, comment, kFavCommentChars)) return FALSE;
  if (flag != nullptr && !ReadFlag(printer, ddd, index, flag)) return FALSE;
  return TRUE;
}

// A null list counts as success and leaves the stored one unchanged.
BOOL SaveCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, const WORD* list, LONG count) {
  if (list == nullptr) return TRUE;
  if (count < 0) return FALSE;
  return SaveCurrentUserData(printer, ddd, list, static_cast<DWORD>(count) * sizeof(WORD), REG_BINARY, kFavoriteKey,
                             kFavUserIndex);
}

BOOL LoadCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, WORD* list, LONG capacity) {
  if (list == nullptr) return TRUE;
  std::memset(list, 0, (static_cast<size_t>(capacity) + 1) * sizeof(WORD));
  BYTE* data = nullptr;
  DWORD bytes = 0, type = 0;
  // fav_OpenFavoriteList takes this failure as first use. The list is all zero by then.
  if (local_LoadCurrentUserData(printer, ddd, &data, &bytes, &type, kFavoriteKey, kFavUserIndex) != kUserDataLoaded)
    return FALSE;
  const size_t stored = bytes / sizeof(WORD);
  LONG kept = 0;
  // Takes over only indices that are in range and not yet listed, up to the first zero. Example
  // with capacity 10: stored 3, 12, 3, 5, 0, 7 gives 3, 5.
  for (size_t i = 0; i < stored && kept < capacity; ++i) {
    WORD index = 0;
    std::memcpy(&index, data + i * sizeof(WORD), sizeof(WORD));
    if (index == 0) break;
    if (index > capacity) continue;
    bool repeat = false;
    for (LONG j = 0; j < kept && !repeat; ++j) repeat = list[j] == index;
    if (!repeat) list[kept++] = index;
  }
  GlobalFree(data);
  return TRUE;
}

// Finds the lowest free index: the list 1, 2, 4, 0, 0 with count 5 gives 3. When 1 to count are
// all used the result is -1.
int CreateFavoriteIndex(const WORD* list, LONG count) {
  if (list == nullptr) return -1;
  for (LONG i = 1; i <= count; ++i) {
    bool used = false;
    for (LONG j = 0; j < count && list[j] != 0 && !used; ++j) used = list[j] == i;
    if (!used) return static_cast<int>(i);
  }
  return -1;
}

// Returns the registry index, not the list position. Name and flag must both match, so a user
// favourite is not taken for a base favourite of the same name; entries that can't be read are
// skipped.
int local_SearchCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* devmode, const WORD* list,
                                   LONG capacity, LPCWSTR name, DWORD flag) {
  if (list == nullptr || name == nullptr) return -1;
  for (LONG i = 0; i < capacity && list[i] != 0; ++i) {
    WCHAR stored[kFavNameChars + 1];
    DWORD storedFlag = 0;
    if (!LoadCurrentUserUserSel(printer, ddd, devmode, nullptr, list[i], nullptr, stored, nullptr, &storedFlag,
                                capacity))
      continue;
    if (storedFlag == flag && lstrcmpW(stored, name) == 0) return list[i];
  }
  return -1;
}

// Deletes the key by its path below the user's base key. RegDeleteKeyW refuses a key that still
// has subkeys on Windows NT, so a favourite's margins must be deleted before its own key.
BOOL DeleteCurrentUser(HANDLE printer, CdddHandle* ddd, LPCWSTR path) {
  HKEY key = nullptr;
  if (path == nullptr || !OpenCurrentUser(printer, ddd, nullptr, &key)) return FALSE;
  const LONG result = RegDeleteKeyW(key, path);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

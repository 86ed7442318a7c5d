/*
 * Keeps a user's stamps in the registry under HKEY_CURRENT_USER, one binary value holding a whole
 * StampInfo per stamp. Functions that need the stored stamps open the key through
 * _qvStamp_OpenSubKey, search it with FindStamp or ForEachStamp and close it before they return.
 * Opening can also create and fill the key, so even a query may write to the registry. A stamp is
 * found by the name inside its record, not by its value name. The check functions change no stamp
 * and reserve nothing, so their answer holds only until the key changes.
 */
#include "core/stamps/stamp_store.h"

#include "core/usersettings/user_key.h"
#include "platform/win/win32.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr char16_t kVersionValue[] = u"Stamp Version";
constexpr char16_t kVersionText[] = u"0.01";
// Room for 32 characters and a NUL; a value with a longer name makes the enumeration report
// ERROR_MORE_DATA.
constexpr DWORD kNameBufferChars = kStampNameChars + 1;

// One stored stamp met by the walk: its value name and record (name NUL-ended).
struct StoredStamp {
  // Kept apart from record.szName because deletion needs the registry's own name for the value,
  // and the two can differ.
  std::u16string valueName;
  StampInfo record;
};

// Walks the REG_BINARY stamp values in registry order; the visitor answers false to stop.
// kStampOk, or kStampEnumError when the enumeration fails.
int ForEachStamp(HKEY key, const std::function<bool(const StoredStamp&)>& visit) {
  // The index counts registry values, not stamps, so skipped values still advance it. A visitor
  // must not add or delete values, since that can shift the numbering during the walk.
  for (DWORD index = 0;; ++index) {
    WCHAR name[kNameBufferChars] = {};
    // RegEnumValueW overwrites both sizes with what it found, so they are set afresh for each
    // value.
    DWORD nameChars = kNameBufferChars, type = 0;
    StoredStamp stamp{};
    DWORD size = sizeof stamp.record;
    LONG result = RegEnumValueW(key, index, name, &nameChars, nullptr, &type,
                                reinterpret_cast<LPBYTE>(&stamp.record), &size);
    if (result == ERROR_NO_MORE_ITEMS) return kStampOk;
    if (result == ERROR_MORE_DATA) continue;  // a long name or a large value is no stamp
    if (result != ERROR_SUCCESS) return kStampEnumError;
    // Only a binary value of exactly 308 bytes is taken as a stamp; a shorter one would leave part
    // of the record unfilled.
    if (type != REG_BINARY || size != sizeof stamp.record) continue;
    // Stored bytes may lack a terminator, and the name is read as NUL-ended text from here on.
    stamp.record.szName[kStampNameChars] = u'\0';
    stamp.valueName = name;
    if (!visit(stamp)) return kStampOk;
  }
}

// Finds the user's stamp whose stored name equals the name; kStampOk/kStampMissing or an error.
int FindStamp(HKEY key, LPCWSTR name, StoredStamp* found, DWORD* count) {
  // The first match wins, but the walk goes on to the end so that the count covers all stamps. The
  // comparison is exact, including case.
  bool hit = false;
  DWORD stamps = 0;
  int walked = ForEachStamp(key, [&](const StoredStamp& stamp) {
    ++stamps;
    if (!hit && std::u16string_view(stamp.record.szName) == name) {
      hit = true;
      if (found != nullptr) *found = stamp;
    }
    return true;
  });
  if (count != nullptr) *count = stamps;
  if (walked != kStampOk) return walked;
  return hit ? kStampOk : kStampMissing;
}

bool WriteStamp(HKEY key, const StampInfo& record) {
  return RegSetValueExW(key, record.szName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record) ==
         ERROR_SUCCESS;
}

// Compares the structures byte for byte, so characters after the NUL of the face name count too.
// Fonts filled by local_SetValueLogFontInfo have zeros there.
bool SameFontExceptQuality(const LOGFONTW& a, const LOGFONTW& b) {
  LOGFONTW left = a, right = b;
  left.lfQuality = right.lfQuality = 0;
  return std::memcmp(&left, &right, sizeof left) == 0;
}

}  // namespace

// Kind 0 gives the path of the stamps, kind 1 that of the data beside them. The path has no root
// key; _qvStamp_OpenSubKey uses kind 0 below HKEY_LOCAL_MACHINE.
int local_MakeRegName(int kind, CdddHandle* ddd, std::u16string* name) {
  if (name == nullptr || (kind != 0 && kind != 1)) return kStampMissing;
  LPWSTR base = userkey_GetKeyBase(ddd, 0);
  if (base == nullptr) return kStampMissing;
  *name = std::u16string(base) + (kind == 0 ? kStampsSubkey : kStampsOthersSubkey);
  GlobalFree(base);
  return kStampOk;
}

// On success the caller owns *key and must close it. On failure *key is null, and both keys are
// closed before they are deleted.
int _qvStamp_CreateDefaultStamps(HKEY* key, HANDLE printer, CdddHandle* ddd) {
  if (key == nullptr) return kStampMissing;
  *key = nullptr;
  std::u16string stampsPath, othersPath;
  if (!GetCurrentUserStampKey(printer, ddd, &stampsPath, 0) || !GetCurrentUserStampKey(printer, ddd, &othersPath, 1))
    return kStampMissing;
  HKEY others = nullptr;
  bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, stampsPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key,
                            nullptr) == ERROR_SUCCESS &&
            RegCreateKeyExW(HKEY_CURRENT_USER, othersPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &others,
                            nullptr) == ERROR_SUCCESS;
  // The size of REG_SZ data includes the NUL: "0.01" takes 5 characters, 10 bytes.
  ok = ok && RegSetValueExW(others, kVersionValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(kVersionText),
                            sizeof kVersionText) == ERROR_SUCCESS;
  // Starts at 1 because row 0 is the default stamp, which is not listed. The first failed write
  // ends the loop.
  for (DWORD row = 1; ok && row <= kBuiltInStamps; ++row) {
    StampInfo record;
    SetValueStampInfo(&record, kStampDefaultRows[row]);
    ok = WriteStamp(*key, record);
  }
  if (others != nullptr) RegCloseKey(others);
  if (ok) return kStampOk;
  if (*key != nullptr) RegCloseKey(*key);
  *key = nullptr;
  RegDeleteKeyW(HKEY_CURRENT_USER, othersPath.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, stampsPath.c_str());
  return kStampWriteError;
}

// Tries three sources in order: the user's own key, a copy of the machine-wide stamps, then the
// built-in rows. The later ones are used only when the user's key does not open, so existing
// stamps are not overwritten. The caller closes *key after kStampOk.
int _qvStamp_OpenSubKey(HKEY* key, HANDLE printer, CdddHandle* ddd) {
  if (key == nullptr) return kStampMissing;
  *key = nullptr;
  std::u16string path;
  if (!GetCurrentUserStampKey(printer, ddd, &path, 0)) return kStampKeyError;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, key) == ERROR_SUCCESS) return kStampOk;
  std::u16string defaultsPath;
  HKEY defaults = nullptr;
  if (local_MakeRegName(0, ddd, &defaultsPath) == kStampOk &&
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, defaultsPath.c_str(), 0, KEY_READ, &defaults) == ERROR_SUCCESS) {
    LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key,
                                   nullptr);
    if (created == ERROR_SUCCESS) RegCopyAll(*key, defaults);
    RegCloseKey(defaults);
    return created == ERROR_SUCCESS ? kStampOk : kStampKeyError;
  }
  int made = _qvStamp_CreateDefaultStamps(key, printer, ddd);
  // Callers see a failed creation as a key error; other results pass unchanged.
  return made == kStampWriteError ? kStampKeyError : made;
}

int qvStamp_GetEntryNum(HANDLE printer, DWORD* count, CdddHandle* ddd) {
  if (count == nullptr) return kStampMissing;
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return opened;
  // Only the count matters here, so the empty name serves as a search text, and both "found" and
  // "missing" become kStampOk below.
  int walked = FindStamp(key, u"", nullptr, count);
  RegCloseKey(key);
  return walked == kStampEnumError ? kStampEnumError : kStampOk;
}

// An empty name gives the default stamp. With builtIn set, an unknown name also gives it and still
// returns kStampOk. Otherwise the user's stamps are searched, and the record is left alone when
// the name is not found there.
int qvStamp_GetStampInfo(HANDLE printer, LPCWSTR name, StampInfo* record, BOOL builtIn, CdddHandle* ddd) {
  if (record == nullptr) return kStampMissing;
  if (name == nullptr || *name == u'\0') {
    SetValueStampInfo(record, kStampDefaultRows[0]);
    return kStampOk;
  }
  if (builtIn) {
    if (local_GetDefaultStampInfo(name, record) != kStampOk) SetValueStampInfo(record, kStampDefaultRows[0]);
    return kStampOk;
  }
  HKEY key = nullptr;
  // Without a user key the built-in stamps still answer; an unknown name then gives kStampKeyError
  // instead of kStampMissing.
  if (_qvStamp_OpenSubKey(&key, printer, ddd) != kStampOk) return local_GetDefaultStampInfo(name, record);
  StoredStamp found;
  int result = FindStamp(key, name, &found, nullptr);
  RegCloseKey(key);
  if (result == kStampOk) *record = found.record;
  return result;
}

// Works in one call or two: a null buffer only reports the count and size. When the buffer is too
// small, the names that fitted have been copied but the final NUL is not written, so the list must
// not be read.
int qvStamp_GetStampList(HANDLE printer, LPWSTR buffer, DWORD* count, DWORD* size, CdddHandle* ddd) {
  if (size == nullptr) return kStampMissing;
  HKEY key = nullptr;
  if (_qvStamp_OpenSubKey(&key, printer, ddd) != kStampOk) return local_GetDefaultStampNameList(buffer, count, size);
  const DWORD room = buffer != nullptr ? *size : 0;
  // needed starts with the 2 bytes of the final NUL, so the next name goes at (needed - 2) / 2.
  // After a name of 3 characters needed is 10, and the second name starts at index 4.
  DWORD needed = sizeof(WCHAR), stamps = 0;
  int walked = ForEachStamp(key, [&](const StoredStamp& stamp) {
    const DWORD bytes = static_cast<DWORD>((std::u16string_view(stamp.record.szName).size() + 1) * sizeof(WCHAR));
    // Names are copied while they fit, leaving room for the final NUL.
    if (buffer != nullptr && needed + bytes <= room) std::memcpy(buffer + (needed - 2) / 2, stamp.record.szName, bytes);
    needed += bytes;
    // Stops after 32 names, even if the key holds more.
    return ++stamps < kMaxUserStamps;
  });
  RegCloseKey(key);
  if (walked != kStampOk) return walked;
  if (count != nullptr) *count = stamps;
  *size = needed;
  if (buffer == nullptr) return kStampOk;
  if (room < needed) return kStampBufferTooSmall;
  // Overall the list ends in two NULs, that of the last name and this one. With no stamps needed
  // is 2 and only buffer[0] is set.
  buffer[needed / 2 - 1] = u'\0';
  return kStampOk;
}

int qvStamp_EliminationCheck(HANDLE printer, LPCWSTR name, CdddHandle* ddd) {
  if (name == nullptr) return kStampMissing;
  // Built-in names are refused before the key is opened, although copies of those stamps may be
  // stored in it.
  if (_qvStamp_IsDefaultStamp(name)) return kStampBuiltIn;
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return opened;
  int result = FindStamp(key, name, nullptr, nullptr);
  RegCloseKey(key);
  return result;
}

int qvStamp_Elimination(HANDLE printer, LPCWSTR name, CdddHandle* ddd) {
  if (name == nullptr) return kStampMissing;
  if (_qvStamp_IsDefaultStamp(name)) return kStampBuiltIn;
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return kStampKeyError;
  StoredStamp found;
  int result = FindStamp(key, name, &found, nullptr);
  // Deletes by the value name seen in the walk, after the walk has ended, so the enumeration is
  // not disturbed.
  if (result == kStampOk && RegDeleteValueW(key, found.valueName.c_str()) != ERROR_SUCCESS) {
    result = kStampDeleteError;
  }
  RegCloseKey(key);
  return result == kStampEnumError ? kStampDeleteError : result;
}

int qvStamp_RegistrationCheck(HANDLE printer, LPCWSTR name, CdddHandle* ddd) {
  // A null name is accepted here, unlike in the other checks.
  if (name == nullptr) return kStampOk;
  if (_qvStamp_IsDefaultStamp(name)) return kStampNameInUse;
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return opened;
  DWORD count = 0;
  int found = FindStamp(key, name, nullptr, &count);
  RegCloseKey(key);
  if (found == kStampEnumError) return found;
  if (found == kStampOk) return kStampNameInUse;
  // The limit counts every stored stamp, copies of the built-in ones included: a key filled with
  // six of them has room for 26 more.
  return count >= kMaxUserStamps ? kStampTooMany : kStampOk;
}

int qvStamp_Registration(HANDLE printer, const StampInfo* record, CdddHandle* ddd) {
  if (record == nullptr) return kStampMissing;
  // Works on a copy because the caller's record is const and its name may need cutting to 32
  // characters.
  StampInfo stamp = *record;
  stamp.szName[kStampNameChars] = u'\0';
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return opened;
  DWORD count = 0;
  int found = FindStamp(key, stamp.szName, nullptr, &count);
  int result = found;
  // Replacing a stamp of the same name is allowed even when 32 are stored; only a new name needs a
  // free place.
  if (found == kStampOk || (found == kStampMissing && count < kMaxUserStamps)) {
    result = WriteStamp(key, stamp) ? kStampOk : kStampWriteError;
  } else if (found == kStampMissing) {
    result = kStampTooMany;
  }
  RegCloseKey(key);
  return result;
}

// Tells whether the record still equals the stored stamp of the same name: kStampOk when equal,
// kStampDiffers when not, kStampNotStored when there is none.
int qvStamp_AdjustmentCheck(HANDLE printer, const StampInfo* record, CdddHandle* ddd) {
  if (record == nullptr) return kStampMissing;
  HKEY key = nullptr;
  if (int opened = _qvStamp_OpenSubKey(&key, printer, ddd); opened != kStampOk) return opened;
  StoredStamp found;
  int result = FindStamp(key, record->szName, &found, nullptr);
  RegCloseKey(key);
  if (result == kStampMissing) return kStampNotStored;
  if (result != kStampOk) return result;
  const StampInfo& s = found.record;
  // Texts are compared up to their NUL, so bytes after it do not matter. Font quality is left out,
  // so a change in that alone is no difference.
  const bool same = std::u16string_view(s.szText) == std::u16string_view(record->szText) &&
                    s.dwFreeColor == record->dwFreeColor && s.dwColor == record->dwColor &&
                    s.dwFlags == record->dwFlags && s.wFrame == record->wFrame && s.wPosition == record->wPosition &&
                    s.dwFlags2 == record->dwFlags2 && SameFontExceptQuality(s.lfFont, record->lfFont);
  return same ? kStampOk : kStampDiffers;
}

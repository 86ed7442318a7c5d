/*
 * Moves a fixed-layout settings record between the printer data, the caller's memory and one
 * binary registry value under the user's key. Table rows drive the copying to and from the printer
 * data, so the offset, type and room of a field come from its row. Loading lays down defaults and
 * then converts the stored bytes over them; saving a single part first reads the stored record
 * back to preserve the other part. No state is kept between calls, and the caller owns the record
 * throughout.
 */
#include "core/usersettings/user_setting_info.h"

#include "core/devmode/ddm_access.h"
#include "core/usersettings/user_key.h"
#include "core/util/resource_service.h"
#include "core/util/device_kind.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr char16_t kValueName[] = u"UserSettingInfo";
constexpr UINT kDefaultOwnerString = 5052;
constexpr DWORD kAccountingCapability = 0x2000000;

BYTE* At(UserSettingInfo* record, DWORD offset) { return reinterpret_cast<BYTE*>(record) + offset; }
const BYTE* At(const UserSettingInfo* record, DWORD offset) { return reinterpret_cast<const BYTE*>(record) + offset; }

// Reads one item from the printer data into its place in the record.
bool ReadItem(void* printerData, const CurUserRow& row, UserSettingInfo* record) {
  DWORD type = row.type, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(row.id, nullptr, printerData, &type, &size, &value) != DdmOk) return false;
  BYTE* place = At(record, row.offset);
  // The whole field is cleared first, so a shorter string leaves no old characters behind its end.
  std::memset(place, 0, row.size);
  if (row.type == DdmTypeWStr) {
    const WCHAR* text = reinterpret_cast<const WCHAR*>(value);
    const DWORD room = row.size / 2 - 1;  // the field always ends with a NUL
    for (DWORD i = 0; i < room && text[i] != u'\0'; ++i) std::memcpy(place + 2 * i, &text[i], 2);
  } else {
    // Numbers arrive in value itself; the low bytes come first in memory, so copying 1, 2 or 4 of
    // them keeps the number.
    std::memcpy(place, &value, row.size < sizeof value ? row.size : sizeof value);
  }
  return true;
}

// Strings are handed over as the address of a pointer to text, numbers as the address of their
// bytes in the record.
bool WriteItem(void* printerData, const CurUserRow& row, const UserSettingInfo* record) {
  const BYTE* place = At(record, row.offset);
  if (row.type == DdmTypeWStr) {
    // The largest string row takes 258 bytes, 129 characters, which fits here. A row above 260
    // bytes would overrun this array.
    WCHAR text[130] = {};
    std::memcpy(text, place, row.size);
    // The record may come from stored bytes, so the last character is forced to NUL whatever the
    // field holds.
    text[row.size / 2 - 1] = u'\0';
    const WCHAR* pointer = text;
    return ddm_SetValue(row.id, nullptr, printerData, row.type, row.size, &pointer) == DdmOk;
  }
  const DWORD size = row.type == DdmTypeByte ? 1 : row.type == DdmTypeFlag ? 4 : 2;
  return ddm_SetValue(row.id, nullptr, printerData, row.type, size, place) == DdmOk;
}

// Stops at the first item that cannot be read; the fields before it are already filled by then.
bool ReadTable(void* printerData, const CurUserRow* table, UserSettingInfo* record) {
  for (const CurUserRow* row = table; row->id != 0; ++row) {
    if (!ReadItem(printerData, *row, record)) return false;
  }
  return true;
}

// Stops at the first refused item without undoing the earlier ones, so a failure can leave the
// printer data partly updated.
bool WriteTable(void* printerData, const CurUserRow* table, const UserSettingInfo* record) {
  for (const CurUserRow* row = table; row->id != 0; ++row) {
    if (!WriteItem(printerData, *row, record)) return false;
  }
  return true;
}

// Cuts the text so that a NUL remains: with room 66 (33 characters), a text of 40 keeps 32 and the
// cleared last character ends it.
void SetString(UserSettingInfo* record, DWORD offset, DWORD room, const WCHAR* text) {
  std::memset(At(record, offset), 0, room);
  const DWORD chars = static_cast<DWORD>(lstrlenW(text));
  std::memcpy(At(record, offset), text, 2 * (chars < room / 2 ? chars : room / 2 - 1));
}

// Size must not exceed 4, the bytes that value has.
void SetWord(UserSettingInfo* record, DWORD offset, DWORD size, DWORD value) {
  std::memset(At(record, offset), 0, size);
  std::memcpy(At(record, offset), &value, size);
}

}  // namespace

// Clears the record before filling it, so bytes that belong to no item are zero. On FALSE the
// record may be partly filled and should not be used.
BOOL GetCurrentUserSettingInfo(HANDLE /*printer*/, CdddHandle* ddd, void* printerData, UserSettingInfo* record) {
  if (printerData == nullptr || record == nullptr) return FALSE;
  std::memset(record, 0, sizeof *record);
  record->wVersion = kUserSettingInfoVersion;
  record->wDocPartSize = kUserDocPartSize;
  record->wPrnPartSize = kUserPrnPartSize;
  if (!ReadTable(printerData, CurUser_HeaderDataTable, record) ||
      !ReadTable(printerData, CurUser_DocDataTable, record) || !ReadTable(printerData, CurUser_PrnDataTable, record))
    return FALSE;
  WORD status = 0;
  LPWSTR model = cdddGetModelName(ddd, &status);
  if (model == nullptr) return FALSE;
  SetString(record, offsetof(UserSettingInfo, szModelName), sizeof record->szModelName, model);
  // The name is a separate block owned by this function; it is released once copied into the
  // record.
  GlobalFree(model);
  return TRUE;
}

BOOL SetCurrentUserSettingInfo(void* printerData, const UserSettingInfo* record, int part) {
  if (printerData == nullptr || record == nullptr) return FALSE;
  switch (part) {
    case kUserPartBoth:
      // The printer part is attempted only after the whole document part was accepted.
      return WriteTable(printerData, CurUser_DocDataTable, record) &&
             WriteTable(printerData, CurUser_PrnDataTable, record);
    case kUserPartPrinter:
      return WriteTable(printerData, CurUser_PrnDataTable, record);
    case kUserPartDocument:
      return WriteTable(printerData, CurUser_DocDataTable, record);
    default:
      return FALSE;
  }
}

// With a single part, the stored bytes of the other part are copied into the caller's record, so
// the record changes as well as the registry.
BOOL SaveCurrentUserSettingInfo(HANDLE printer, CdddHandle* ddd, UserSettingInfo* record, int part) {
  if (record == nullptr || part < kUserPartBoth || part > kUserPartDocument) return FALSE;
  if (part != kUserPartBoth) {
    UserSettingInfo stored{};
    DWORD type = 0;
    int loaded = LoadCurrentUserData(printer, ddd, &stored, &type, nullptr, kValueName);
    // A load error ends the save, because writing now would replace the other part without having
    // read it. When nothing is stored yet, the caller's record is saved whole.
    if (loaded == kUserDataError) return FALSE;
    if (loaded == kUserDataLoaded) {
      // Only the part being saved changes; the other keeps what the user stored.
      if (part == kUserPartPrinter) {
        // Saving the printer part brings back the document bytes, offsets 74 to 427; the size
        // words and the header stay the caller's.
        std::memcpy(At(record, kUserDocPartOffset), At(&stored, kUserDocPartOffset), 354);
      } else {
        std::memcpy(At(record, kUserPrnPartOffset), At(&stored, kUserPrnPartOffset), 548);
      }
    }
  }
  return SaveCurrentUserData(printer, ddd, record, kUserSettingInfoSize, REG_BINARY, nullptr, kValueName);
}

// Resets both parts and their size words but leaves the version, the item words and the model name
// as the caller had them.
BOOL SetDefaultCurrentUserSettingInfo(BOOL accounting, UserSettingInfo* record) {
  if (record == nullptr) return FALSE;
  std::memset(record->abDocPart, 0, sizeof record->abDocPart);
  std::memset(record->abPrnPart, 0, sizeof record->abPrnPart);
  record->wDocPartSize = kUserDocPartSize;
  record->wPrnPartSize = kUserPrnPartSize;
  record->wReserved = 0;
  if (!accounting) {
    // The owner stays an empty string when the resource module is not available.
    WCHAR owner[33] = {};
    if (HINSTANCE resources = resource_get_hInstance(); resources != nullptr) {
      LoadStringW(resources, kDefaultOwnerString, owner, 33);
    }
    SetString(record, 432, 66, owner);  // item 0x141E
    SetString(record, 642, 66, owner);  // item 0x1436
  }
  for (DWORD offset : {628u, 632u, 636u}) SetWord(record, offset, 4, 1);  // flags 0x1431, 0x1433, 0x1435
  return TRUE;
}

// The defaults must be laid down first: older stored versions cover only some fields, and the rest
// keep what was set here. A user with nothing stored still gets TRUE and the defaults.
BOOL LoadCurrentUserSettingInfo(HANDLE printer, CdddHandle* ddd, UserSettingInfo* record, DWORD /*reserved*/,
                                BOOL resetFlag) {
  if (record == nullptr || ddd == nullptr) return FALSE;
  const BOOL accounting = qvLib_CheckCapability_Indirect(ddd->main, kAccountingCapability);
  SetDefaultCurrentUserSettingInfo(accounting, record);
  UserSettingInfo stored{};  // zero-filled: a shorter stored value reads as zeros past its end
  DWORD type = 0;
  int loaded = LoadCurrentUserData(printer, ddd, &stored, &type, nullptr, kValueName);
  if (loaded == kUserDataError) return FALSE;
  if (loaded == kUserDataLoaded && !VersionUpCurrentUserSettingInfo(&stored, record, resetFlag)) {
    SetDefaultCurrentUserSettingInfo(accounting, record);  // an unknown version: the defaults
  }
  return TRUE;
}

// Opens the key for reading instead of creating it, so asking leaves the registry unchanged.
BOOL CurrentUserSettingInfoRegCheck(HANDLE printer, CdddHandle* ddd) {
  std::u16string path;
  if (!userkey_ExistingPath(printer, ddd, nullptr, &path)) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  DWORD size = 0;
  // Without a data buffer the query only tells whether the value exists; its type and size are not
  // checked.
  BOOL found = RegQueryValueExW(key, kValueName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

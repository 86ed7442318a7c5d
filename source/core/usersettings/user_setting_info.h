// UserSettingInfo: the 980-byte per-user record (job owner, password, mail address and similar
// printer-data items) kept as "UserSettingInfo" in the user's key and merged into the printer data.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <cstddef>

inline constexpr DWORD kUserSettingInfoSize = 980;
inline constexpr WORD kUserSettingInfoVersion = 3;
inline constexpr WORD kUserDocPartSize = 354;
inline constexpr WORD kUserPrnPartSize = 548;
inline constexpr DWORD kUserDocPartOffset = 74;    // offsets 74-427
inline constexpr DWORD kUserPrnPartOffset = 432;   // offsets 432-979
inline constexpr DWORD kUserVersion2Bytes = 556;   // a version 2 record is this much of version 3

// Parts of SetCurrentUserSettingInfo and SaveCurrentUserSettingInfo.
inline constexpr int kUserPartBoth = 0;
inline constexpr int kUserPartPrinter = 1;
inline constexpr int kUserPartDocument = 2;

#pragma pack(push, 1)
struct UserSettingInfo {
  WORD wVersion;
  WORD wDriverVersion;   // item 0x200B
  WORD wStructVersion;   // item 0x200C
  WORD wModelId;         // item 0x1411
  WCHAR szModelName[32];
  WORD wDocPartSize;
  BYTE abDocPart[kUserPrnPartOffset - 4 - kUserDocPartOffset];
  WORD wPrnPartSize;
  WORD wReserved;
  BYTE abPrnPart[kUserSettingInfoSize - kUserPrnPartOffset];
};
#pragma pack(pop)
static_assert(sizeof(UserSettingInfo) == kUserSettingInfoSize);
static_assert(offsetof(UserSettingInfo, szModelName) == 8);
static_assert(offsetof(UserSettingInfo, wDocPartSize) == 72);
static_assert(offsetof(UserSettingInfo, abDocPart) == kUserDocPartOffset);
static_assert(offsetof(UserSettingInfo, wPrnPartSize) == 428);
static_assert(offsetof(UserSettingInfo, abPrnPart) == kUserPrnPartOffset);

// A row of the record tables: the item, its value type, where it sits in the record and its room.
struct CurUserRow {
  WORD id;
  WORD type;
  DWORD offset;
  DWORD size;
};
// Each ended by a row of zeros.
extern const CurUserRow CurUser_HeaderDataTable[];
extern const CurUserRow CurUser_DocDataTable[];
extern const CurUserRow CurUser_PrnDataTable[];
// Where version 1 kept the items it had.
extern const CurUserRow CurUser_Version1Table[];

// Builds the record from the printer data and the device description's model name; 1 when the
// model name was obtained.
BOOL GetCurrentUserSettingInfo(HANDLE printer, CdddHandle* ddd, void* printerData, UserSettingInfo* record);
// Writes the record's document and/or printer part into the printer data (never the header).
BOOL SetCurrentUserSettingInfo(void* printerData, const UserSettingInfo* record, int part);
// Stores the record for the user; parts 1 and 2 keep the other part of the user's stored record.
BOOL SaveCurrentUserSettingInfo(HANDLE printer, CdddHandle* ddd, UserSettingInfo* record, int part);
// Defaults, then the user's stored record converted over them.
BOOL LoadCurrentUserSettingInfo(HANDLE printer, CdddHandle* ddd, UserSettingInfo* record, DWORD reserved,
                                BOOL resetFlag);
// Converts a stored record (versions 1-3) over the record; 0 for any other version.
BOOL VersionUpCurrentUserSettingInfo(const UserSettingInfo* stored, UserSettingInfo* record, BOOL resetFlag);
// Defaults of both parts; the accounting capability leaves the owner names empty.
BOOL SetDefaultCurrentUserSettingInfo(BOOL accounting, UserSettingInfo* record);
// 1 when the user's key holds a "UserSettingInfo" value; no identifier is created.
BOOL CurrentUserSettingInfoRegCheck(HANDLE printer, CdddHandle* ddd);

// Base favourites: the named settings sets of the device description (the 0x9018 select list and its
// favourite-data records), built into every user's favourites, and the conversion of a stored
// favourite devmode to the current layout.
#pragma once

#include "core/ddd/ddd_records.h"
#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/upgrade/devmode_upgrade.h"
#include "platform/win/types.h"

// Results of ddd_GetFavoriteSetting.
inline constexpr WORD kFavSettingOk = 0;
inline constexpr WORD kFavSettingBad = 1;     // bad argument, record of another kind, old format
inline constexpr WORD kFavSettingBeyond = 2;  // entry number beyond the count
inline constexpr DWORD kFavoriteFormatVersion = 0x300;  // first format with favourite-data records

// Entry count of a favourite-data record in *count; non-zero result for a missing record, one of
// another kind or a device description older than the favourites.
WORD ddd_GetFavoriteSettingNum(const DddRecordHeader* record, WORD* count);
// Entry j (from 1); value points at the number slot or (type 6) the string, inside the record.
WORD ddd_GetFavoriteSetting(const DddRecordHeader* record, WORD j, WORD* id, WORD* size, WORD* type,
                            const void** value);

// Base favourite s (1 .. n-1 of the 0x9018 list): name and comment split at the text's last CR, and
// its favourite-data record (freed with ddd_Free). Name holds kFavNameChars + 1 characters, comment
// kFavCommentChars + 1; longer texts are cut.
BOOL fav_ReadBaseItem(CdddHandle* ddd, WORD s, LPWSTR name, LPWSTR comment, DddFavoriteData** record);

// Makes or updates every base favourite from the device-description defaults for that device name
// and appends new ones after the list's entries; "UserIndex" is written at the end.
BOOL CreateCurrentUserBaseSel(HANDLE printer, CdddHandle* ddd, LPCWSTR deviceName, WORD* list, LONG capacity);

// Number 1 .. n-1 of the 0x9018 item named so; 0 (result 0) when none.
BOOL uiPap_GetCurrentUserDDDSelNo(CdddHandle* ddd, LPCWSTR name, LONG* number);

// Brings a stored favourite devmode (stored bytes of it) to the current long layout; the result of
// UpgradeDefaultDevmode or kDmFailed (also for a stored block whose own header passes its size).
int UpgradeUserSelDevmode(HANDLE printer, const BYTE* stored, DWORD storedBytes, KVTDEVMODE* out);

// The favourites of a user: named long devmodes kept below the user's printer key in "Favorite",
// each in "Favorite\UserSel%02d" with its name, comment and kind flag, ordered by the "UserIndex"
// list. Every function answers 1 for success and 0 for failure unless it says otherwise.
#pragma once

#include "core/handle/cddd_handle.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/win/types.h"

#include <memory>
#include <string>

// A long devmode of dmCreateKVTDEVMODE, deleted with its owner.
struct DevmodeDeleter {
  void operator()(KVTDEVMODE* p) const { dmDeleteKVTDEVMODE(p); }
};
using DevmodePtr = std::unique_ptr<KVTDEVMODE, DevmodeDeleter>;

inline constexpr char16_t kFavoriteKey[] = u"Favorite";
inline constexpr char16_t kFavUserIndex[] = u"UserIndex";
inline constexpr char16_t kFavDriverVersion[] = u"DriverVersion";
inline constexpr char16_t kFavSelPosition[] = u"SelPosition";
inline constexpr char16_t kFavDevmode[] = u"DEVMODE";
inline constexpr char16_t kFavName[] = u"Name";
inline constexpr char16_t kFavComment[] = u"Comment";
inline constexpr char16_t kFavFlag[] = u"Flag";

inline constexpr DDMID kFavoriteSelectList = 0x9018;  // UI pseudo item: the base favourites
inline constexpr LONG kUserFavoriteRoom = 23;         // entries beyond the base favourites
inline constexpr DWORD kFavoriteBase = 0;              // "Flag": made from the device description
inline constexpr DWORD kFavoriteUser = 1;              // "Flag": made by the user
inline constexpr int kDefaultFavorite = 1;             // index of the default favourite
inline constexpr int kLastAppliedFavorite = 2;         // index that keeps the last applied settings
inline constexpr int kFavNameChars = 33;               // characters of a name, without the NUL
inline constexpr int kFavCommentChars = 256;           // characters of a comment, without the NUL

// "Favorite\UserSel%02d" (two digits up to 99, three from 100).
std::u16string fav_UserSelKey(int index);

// N: the item count of the 0x9018 select list plus 23; 0 when the list cannot be read.
LONG fav_GetCapacity(CdddHandle* ddd);

// Writes only the parts given. The devmode is stored long, its passwords emptied.
BOOL SaveCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, int index, const KVTDEVMODE* devmode, LPCWSTR name,
                            LPCWSTR comment, const DWORD* flag);
// Reads the parts asked for; name holds kFavNameChars + 1, comment kFavCommentChars + 1 characters.
// A stored devmode is brought to the current layout; one of another model loads only for a base
// favourite, after the base set was rebuilt for the current model.
BOOL LoadCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData, int index,
                            KVTDEVMODE* devmode, LPWSTR name, LPWSTR comment, DWORD* flag, LONG capacity);

// "UserIndex" as count u16 entries; a null list succeeds without writing.
BOOL SaveCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, const WORD* list, LONG count);
// Reads "UserIndex" into list (capacity + 1 entries, zero-filled first): at most capacity entries up
// to the first 0, an odd last byte, indexes outside 1..capacity and repeats left out. 0 when the
// value is missing, 1 otherwise (also for a null list).
BOOL LoadCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, WORD* list, LONG capacity);

// Lowest index 1..count not in the list before its first 0; -1 when none is free or list is null.
int CreateFavoriteIndex(const WORD* list, LONG count);

// Index of the first listed favourite with that flag and name; -1 when none.
int local_SearchCurrentUserUserSel(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* devmode, const WORD* list,
                                   LONG capacity, LPCWSTR name, DWORD flag);

// Deletes PRNIDKey\path (the key must have no subkeys).
BOOL DeleteCurrentUser(HANDLE printer, CdddHandle* ddd, LPCWSTR path);

// Empties the password items (box password plain and scrambled, the two non-device passwords).
void fav_ClearPasswords(KVTDEVMODE* devmode);
// True for the password items.
bool fav_IsPasswordItem(DDMID id);

// An item's number (zero-extended), or 0 when it cannot be read.
ULONG_PTR fav_ItemNumber(void* devmode, void* printerData, DDMID id);

// The favourites a property sheet works on: the work area with its in-memory list, the opening of
// the list (first use, driver update), and the settings kept as favourite 2 when a sheet closes.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "favourites/fav_store.h"
#include "framework/chain_list.h"
#include "platform/win/types.h"

inline constexpr DDMID kFavSelectedPosition = 0x01BA;  // list position of the selected favourite (1 byte)
inline constexpr DDMID kMarginSetting = 0x0183;

// One favourite in memory (a zeroed GlobalAlloc block).
struct UserSelInfo {
  WCHAR name[34];
  LPWSTR comment;  // own GlobalAlloc copy
  DWORD flag;
  DWORD index;
  DWORD selectNumber;  // item of the 0x9018 list that gives the icon
};

// One per property sheet.
struct UserSelWorkArea {
  KVTDEVMODE* editDevmode;
  UiComChainList* list;  // UserSelInfo entries in display order, position 0 first
  WCHAR name[33];
  WCHAR comment[257];
  LONG editPosition;
  DWORD editSelectedIndex;  // registry index of the page's favourite as the edit dialog opened
  DWORD differs;
  HWND tooltip;
  LONG capacity;
  DWORD ignoreSelection;
  DWORD cancelled;
  DWORD dropped;
};

UserSelWorkArea* uiUedAllocUserSelWorkArea();
// Frees the area with every UserSelInfo and the edit devmode; the pointer is cleared.
void uiUedFreeUserSelWorkArea(UserSelWorkArea** area);
// A new UserSelInfo (name cut to its field, own copy of the comment) at a list position (0 .. count).
BOOL fav_InsertInfo(UserSelWorkArea* area, LONG position, int index, LPCWSTR name, LPCWSTR comment, DWORD flag,
                    LONG selectNumber);
// Removes and frees the UserSelInfo at a list position.
BOOL fav_RemoveInfo(UserSelWorkArea* area, LONG position);
// The UserSelInfo at a list position, or null.
UserSelInfo* fav_InfoAt(const UserSelWorkArea* area, LONG position);

BOOL local_InitBaseSel(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer, WORD* list,
                       LONG capacity);
// Drops the base favourites the device description no longer has and moves the selection with them.
BOOL local_VersinUpCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData,
                                       LONG capacity, WORD* list);
BOOL local_InitFavoriteSelInfo(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer,
                               const WORD* list, UserSelWorkArea* area);
// Opens the favourites of a sheet into the work area: the first use builds the base favourites, a
// newer driver rebuilds them, then every favourite that loads is listed.
BOOL fav_OpenFavoriteList(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer,
                          UserSelWorkArea* area);

// When a page of the sheet was applied, keeps the sheet's settings (and margins) as favourite 2 -
// only while index 2 is a listed base favourite. Frees the work area in every case.
void uiUedCloseUserSel(UserSelWorkArea** area, HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, BOOL applied);

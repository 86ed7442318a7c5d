// The sheet's favourites work area as the dialogs reach it through the sheet's UI data, and the edit
// dialog's side of the export file: the file written for the selected favourite, a file read into a
// new favourite at a free index (message 4716 when that fails).
#pragma once

#include "core/ui_services/ui_data.h"
#include "favourites/fav_list.h"
#include "platform/user/window.h"

// The edit dialog's favourites list box, name and comment edits.
inline constexpr LONG kUedList = 1707, kUedName = 1705, kUedComment = 1702;

// One entry of the edit dialog's list (a zeroed GlobalAlloc block, the entry's item data); the
// list's text is the name.
struct UedAllList {
  WCHAR name[34];
  LPWSTR comment;  // own GlobalAlloc copy
  DWORD flag;      // 0 base, 1 user
  DWORD index;     // registry index
  DWORD selectNumber;
};

UserSelWorkArea* uiGetUserSelWorkAreabyUiData(const UiData* data);
// The work area of the sheet a page or child dialog belongs to, or null.
UserSelWorkArea* uiGetUserSelWorkAreabyHDlg(HWND dialog);
// 0 without UI data.
BOOL uiSetUserSelWorkArea(UiData* data, UserSelWorkArea* area);
// At the sheet's end: favourite 2 takes the settings when a page was applied, and the work area is
// freed and forgotten.
void uiUedCloseUserSel(UiData* data, KVTDEVMODE* current);

// The lowest index 1 .. N used neither by an entry of the dialog's list nor by "UserIndex"; 0 when
// all are used.
int local_GetNoUseUserSelIndex(HWND dialog);
// Writes the file of the favourite at index: its settings as the work area's edit devmode holds
// them, name and comment as the dialog's edits show them. 1 when the whole file was written.
BOOL local_saveUserSelFile(HWND dialog, CdddHandle* ddd, int index, LPCWSTR path);
// A new favourite from the file at a free index: devmode, name (kFileNameChars + 1), comment (new
// GlobalAlloc string) and index out. 1 when made; nothing is listed in "UserIndex" here.
BOOL local_CheckUserSelFile(HWND dialog, LPCWSTR path, KVTDEVMODE* devmode, LPWSTR name, LPWSTR* comment, int* index);
// Writing the file of the favourite at index chosen in the edit dialog: warning 4716 with the path
// when it cannot be written whole (no partial file stays). 1 when written.
BOOL uiDspUed_SaveFile(HWND dialog, int index, LPCWSTR path);
// Reading a file chosen in the edit dialog: a new favourite appended to the list, or warning 4716
// with the path (the list as it was). Settings the model's rules correct are listed in message
// 4720: OK stores the corrected favourite, Cancel lists nothing. 1 when appended.
BOOL uiDspUed_CheckFile(HWND dialog, LPCWSTR path);

// The add dialog of the favourites (dialog 35): the current settings stored as a new user favourite
// under a name and comment, first in the list; a user favourite of the same name is replaced.
#pragma once

#include "framework/msg_info.h"

#include <string>

inline constexpr LONG kUadName = 1698, kUadComment = 1700;

extern const UiControlInfo uiCtlInfoUad;
// The dialog's procedure (window kind child dialog, dialog number 35).
INT_PTR CALLBACK uiDlgUserAdd(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A favourite's name within 32 ANSI bytes and its character classes (an empty name passes).
BOOL fav_NameFitsRule(LPCWSTR name);
// Warning 425 for a name (label string 4712) or comment (4713) beyond its rule.
void fav_ShowLengthWarning(HWND dialog, LONG labelId, LONG minimum, LONG bytes, const std::u16string& typed);
inline constexpr LONG kFavNameLabel = 4712, kFavCommentLabel = 4713;
inline constexpr LONG kFavNameBytes = 32, kFavCommentBytes = 255;
// An edit's text beyond a number of ANSI bytes is taken back (cut at a character), the caret at its
// end: what a user types never outgrows the name's or comment's room, in any code page.
void fav_KeepEditWithinBytes(HWND dialog, LONG editId, size_t bytes);

// Name and comment typed into the add dialog: 1 when they pass their character rules and byte
// limits (an empty text passes; the name must not be a base favourite's).
BOOL local_CheckUadName(MsgInfo* info, LPCWSTR name);
BOOL local_CheckUadComment(LPCWSTR comment);

int uiUadNameEditComb(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
int uiUadCommentEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
int uiUadOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);

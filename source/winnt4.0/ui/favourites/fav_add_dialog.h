// The add dialog of the favourites (dialog 35): the current settings stored as a new user favourite
// under a name and comment, first in the list; a user favourite of the same name is replaced.
#pragma once

#include "framework/msg_info.h"

inline constexpr LONG kUadName = 1698, kUadComment = 1700;

extern const UiControlInfo uiCtlInfoUad;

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

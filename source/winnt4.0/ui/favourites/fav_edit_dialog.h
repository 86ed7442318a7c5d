// The edit dialog of the favourites (dialog 36): the favourites in their list order, moved up and
// down, renamed and commented (user favourites only), deleted at once, and on OK stored in the new
// order with their names and comments.
#pragma once

#include "framework/msg_info.h"

inline constexpr LONG kUedUp = 1710, kUedDown = 1709, kUedDelete = 1708, kUedNameLabel = 1704,
                      kUedCommentLabel = 1703, kUedWrite = 1716, kUedRead = 1715;

extern const UiControlInfo uiCtlInfoUed;
// The dialog's procedure (window kind child dialog, dialog number 36).
INT_PTR CALLBACK uiDlgUserEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The buttons and edits for the selection (-1 none) of count entries, at most capacity.
void local_setStateUed(HWND dialog, BOOL userFavourite, LONG count, LONG selection, LONG capacity);

int uiUedAllList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param);
int uiUedUpButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
int uiUedDownButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiUedDeleteButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
int uiUedNameEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
int uiUedCommentEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
// Reading a favourites file: the new favourite is selected, with warning 4717 when its name is taken.
int uiUedReadFileButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
// Writing the selected user favourite's file: the save dialog offers its name without the
// characters a file name may not hold, in the favourites folder (made first).
int uiUedWriteFileButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiUedOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
int uiUedCancelButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);

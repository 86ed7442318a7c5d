// The stamp editor (dialog 18 makes a new stamp, dialog 19 edits the chosen one; both template 525):
// the nine stamp items of the dialog's settings copy, registered in the user's stamp store at OK.
#pragma once

#include "framework/dispatch.h"

extern const UiControlInfo uiCtlInfoStampEdit;

INT_PTR CALLBACK uiDlgStampNew(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgStampEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Row handlers.
int uiStampDisplayInit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
int uiStampString(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiStampFontName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiStampSetColor(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiStampSetFreeColor(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiDspStampPosButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiStampDefaultSet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
int uiStampOK(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);

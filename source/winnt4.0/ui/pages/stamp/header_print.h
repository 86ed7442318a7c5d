// The header print dialog (dialog 25, template 536), opened from the stamp page: which of the six
// header items print on every page, where, and in which font, size, style and colour. An
// administrator can lock these settings for ordinary users through printer-data item 0x1412.
#pragma once

#include "framework/dispatch.h"
#include "framework/list_param.h"

extern const UiControlInfo uiCtlInfoHeaderPrint;

INT_PTR CALLBACK uiDlgHeaderPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Lock states of the header settings.
inline constexpr int UI_HEADER_LOCKED = 1;
inline constexpr int UI_HEADER_UNLOCKED = 0;
inline constexpr int UI_HEADER_UNDECIDED = -1;
// 0 outside document sheets; in a document sheet item 0x1412 decides for an application's settings
// and for users who are not administrators (1 locked, -1 when it cannot be read); an administrator
// editing the stored defaults is never locked (-1).
int local_IsHeaderPrintSettingON(MsgInfo* info);
// The control shown disabled while the settings are locked.
void local_DimoutHeaderPrintSettingChange(MsgInfo* info, HWND control);

// Row handlers and the header list's fill callback.
int uiHdrDspInit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiDspHdr_PrintSettingList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);
int uiDspHdr_PrintCheckShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                  const void* param);
int uiDspHdr_PosShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param);
int uiDspHdr_DimoutSettingChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param);
int uiDspHdr_FontName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
BOOL uiDspHdr_HeaderListCustomDisp(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index);

// The Detail page of the document sheet (dialog 13): a configuration list of single settings with a
// value combo, the mail notice and its address, the application's zoom, and the buttons that open
// the font dialog (4) and the version dialog (8).
#pragma once

#include "framework/msg_info.h"

#include <string>

extern const UiControlInfo uiCtlInfoDetail;

// 1 when edit 3294 is disabled or holds at least one character.
BOOL local_MailAddressNULLCheck(MsgInfo* info);
// Message 739: the mail notice is on but the address is empty.
void local_DspMalAddressNULLErrMsg(MsgInfo* info);
// The text of message 700 for a value outside [minimum, maximum]: the item's name and the limits as
// 32-bit numbers; empty when the text cannot be made.
std::u16string local_AppZoomRangeMessage(LPCWSTR itemName, LONG minimum, LONG maximum);

int uiDspDtl_ConfigList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiDspDtl_ConfigSet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
int uiDspDtl_AppZoomEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiDspDtl_MailAddressEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void* param);
int uiDspDtl_FontBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
int uiDspDtl_VersionBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiDspDtl_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);

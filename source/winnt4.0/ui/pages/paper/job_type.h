// The job-type dialogs (secure 22, sample 42, delayed 43, box 44): what a stored or delayed job
// needs. Passwords keep their stored (scrambled) forms and are never written to a trace or shown
// in a message.
#pragma once

#include "framework/edit_info.h"
#include "framework/dispatch.h"

#include <string>

inline constexpr UINT UI_MSG_EMPTY_USER_ID_OK = 701;
inline constexpr UINT UI_MSG_JOB_TYPE_RESET = 711;
inline constexpr UINT UI_MSG_BOX_NUMBER_RANGE = 446;
inline constexpr UINT UI_MSG_BOX_NO_DOCUMENT = 4723;
inline constexpr LONG UI_LARGEST_BOX_DEFAULT = 500;

extern const UiEditInfo EditInfoUserIdLong, EditInfoUserIdShort, EditInfoDocNameLong, EditInfoDocNameShort,
    EditInfoPassword4, EditInfoPassword12, EditInfoBoxPassword4, EditInfoBoxPassword20, EditInfoStowelBoxNum;

int uiSecDsp_UserNameEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void* param);
int uiDspSec_PasswordEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void* param);
int uiStowelBoxPasswordDsp_Proc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void* param);
int uiDspSec_ChangeSecurityDocNameEditTbl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam,
                                          const UiControlTbl* row, const void* param);
int uiStowelBoxNumDsp_Proc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param);
int uiStowelDsp_OKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiDlyDsp_TimeEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiDlyDsp_TimeSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
INT_PTR uiDlgPrintTypeCommon_InitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                        DspPrpInfo* prp);

// The text before the last carriage return (the whole text without one), and the text after it.
std::u16string local_CutStr(const std::u16string& text);
std::u16string local_AfterLastCR(const std::u16string& text);
// The largest box number: the number after the last carriage return of a choice name, when it is a
// whole number from 1 to 2147483647; UI_LARGEST_BOX_DEFAULT otherwise.
LONG local_LargestBoxNumber(LPCWSTR choiceName);
// 1 when a typed box number (ASCII digits) is from 1 to largest; an empty text is not a number.
BOOL local_IsBoxNumberInRange(const std::u16string& typed, LONG largest);

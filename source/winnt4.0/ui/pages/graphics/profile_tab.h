// The colour profile tab of the Graphics page's child sheet (dialog 27): ICC profiles for the
// monitor and for images, checked when chosen and again whenever the tab opens.
#pragma once

#include "framework/msg_info.h"
#include "framework/page_proc.h"

#include <string>

extern const UiControlInfo uiCtlInfoICCProfile;

inline constexpr DLGPROC uiDlgICCProfile = uiFrameworkPageProc<27, UI_WND_CHILDTAB>;

// Longest ANSI form of a profile path, in bytes.
inline constexpr size_t kProfilePathAnsiBytes = 128;

// A path item as stored: its text read within the item's room; false when the item cannot be read
// or holds no terminator within its room (an application's devmode may hand in such a path).
bool uiDspPro_ReadPath(const MsgInfo* info, DDMID id, std::u16string* path);

// Checks the profile at path: 1 when usable; otherwise a warning (caption 265) and 0: string 381 with
// the file name on the next line for a file that cannot be opened, 388 for one that is no usable
// profile, 380 for a path whose ANSI form is longer than kProfilePathAnsiBytes (never cut).
BOOL local_CheckICCProfile(HWND dialog, HINSTANCE resource, LPCWSTR path);

// The open-file buttons' checks: a usable profile is taken for the monitor (0x517, 0x728) or for
// images (0x518, 0x519, 0x729); 0 when the check or a write fails.
BOOL uiDspPro_CheckFileNameMonitor(MsgInfo* info, LPCWSTR path, WORD fileOffset, WORD extensionOffset);
BOOL uiDspPro_CheckFileNameImage(MsgInfo* info, LPCWSTR path, WORD fileOffset, WORD extensionOffset);

int uiDspPro_MonitorCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param);
int uiDspPro_ImageCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiDspPro_Text(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
int uiDspPro_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);

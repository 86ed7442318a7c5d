// The accounting prompt at print start: devices with job-based accounting take a user identity with
// each job. When the settings ask for it the user enters it in dialog 3550 before the job data go to
// kvtrender; the values are stored in the job's printer data.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/user/window.h"
#include "platform/win/types.h"

// What the dialog works on (held at DWLP_USER).
struct QmrPopupParam {
  HANDLE printer;
  BYTE* devmode;      // a long devmode copy
  BYTE* printerData;  // the job's printer data, written by the dialog
  CdddHandle* ddd;
  DWORD fixedType;  // 1: only the confirmation user may be entered (a fax job)
  DWORD set;        // the settings set, 0 or 1
  DWORD inMessage;  // an error message is up
};

inline constexpr WORD kQmrDialog = 3550;

// 1 when the job may start (no prompt asked for, or the identity entered and stored), -1 when the
// user cancelled or no dialog module is at hand.
int _PrinterStartDocProc(HANDLE printer, HDC dc, BYTE* devmode, BYTE* printerData, CdddHandle* ddd, DWORD fax);

// Dialog 3550: ends with 1 on OK, 0 on Cancel.
INT_PTR CALLBACK uiDlgQMRPopup(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

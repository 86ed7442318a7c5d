// The contract between a printer's configuration module and the common property-sheet library
// (compstui, "CommonPropertySheetUIW"): the records of a sheet function's reasons and the calls a
// sheet function makes back into the library.
#pragma once

#include "platform/win/types.h"

#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3

// PROPSHEETUI_INFO_HEADER flags.
#define PSUIHDRF_NOAPPLYNOW 0x0002
#define PSUIHDRF_PROPTITLE 0x0004
#define PSUIHDRF_USEHICON 0x0008

// The library's standard printer icon.
#define IDI_CPSUI_PRINTER 64082

// pfnComPropSheet functions.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0

using PFNCOMPROPSHEET = LONG_PTR(CALLBACK*)(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);

struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
};

struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};

struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
};

using PFNPROPSHEETUI = LONG(CALLBACK*)(PROPSHEETUI_INFO* info, LPARAM lParam);
// CommonPropertySheetUIW(owner, sheet function, lParam, result out): the sheet's result (> 0), or
// a negative error.
using CommonPropertySheetUIWFn = LONG(WINAPI*)(HWND owner, PFNPROPSHEETUI sheet, LPARAM lParam, DWORD* result);

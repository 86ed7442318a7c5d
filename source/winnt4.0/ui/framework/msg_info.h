// MsgInfo: the context of one window message, made before the slot function runs and freed right
// after it with its changed-ID list.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "framework/lparam_table.h"
#include "framework/ui_description.h"

// Window kinds.
inline constexpr SHORT UI_WND_ROOT = 1;
inline constexpr SHORT UI_WND_CHILDTAB = 3;
inline constexpr SHORT UI_WND_CHILDDLG = 4;

struct MsgInfo {
  UINT message;  // rewritten while one message fans out into private ones
  LONG controlReturn;
  HWND dialog;
  HWND owner;  // root page: the sheet frame; child: the opening page
  BOOL permission;
  LONG dialogNo;
  BOOL updated;       // a handler stored a change
  DDMID* changedIds;  // 0-ended, a GlobalAlloc block the context owns
  UiControlFunc common;  // the generic handler of the row being called
  const UiControlTbl* changedRow;
  LONG buttonKind;
  CdddHandle* ddd;
  KVTDEVMODE* devmode;
  PrinterData* printerData;
  SHORT windowKind;
};

// The table in the window's DWLP_USER slot, or null.
UiLParamTbl* uiTabGetUiLParamTblPtr(HWND window);
// Zero-fills the context and fills it for a message to dialog; with the window's table also the
// permission, the device description and the current settings. 0 for a null context.
BOOL uiInitMsgInfo(MsgInfo* info, HWND dialog, HWND owner, LONG dialogNo, UINT message, SHORT windowKind);
// Frees the changed-ID list and clears it.
void uiFreeMsgInfo(MsgInfo* info);

// Takes list as the changed-ID list; a different list held before is freed.
void uiSetChangedID(MsgInfo* info, DDMID* list);
// Stores the update flag, the changed-ID list (as uiSetChangedID) and the reporting row.
void uiSetUpDateMsgInfo(MsgInfo* info, BOOL updated, DDMID* list, const UiControlTbl* row);
// 1 when id is in the changed-ID list.
BOOL uiSearchChangedId(const MsgInfo* info, DDMID id);
// The current devmode and printer data; 1 when both were written (the devmode is written also when
// only the printer-data pointer is null).
BOOL uiGetDdmPrtData(const MsgInfo* info, KVTDEVMODE** devmode, PrinterData** printerData);
// The button kind being processed, -1 for a null context.
LONG uiGetDialogButtonKind(const MsgInfo* info);

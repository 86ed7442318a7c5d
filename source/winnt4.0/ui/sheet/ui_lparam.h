// The sheet's settings as the exports store them: the per-window table that a sheet function keeps
// in PROPSHEETUI_INFO.UserData, with its working copy of the settings. The UI framework's pages
// keep the same table in their windows.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/ui_services/ui_data.h"
#include "platform/win/types.h"

struct UiFaxAdrInfo;  // the fax send sheet's recipients (fax variant)

// One copy of everything a sheet edits.
struct UiSettingData {
  KVTDEVMODE_LONG* devmode;
  BYTE* printerData;  // kPrinterDataSize bytes
  UiFaxAdrInfo* faxAddress;
  DWORD hiddenMarkBytes;
  BYTE* hiddenMark;
};

struct UiLParamTbl {
  UiData* uiData;
  UiSettingData current;  // the working copy
  UiSettingData cancel;   // the state when the table was made
  UiSettingData* renewal;
  HWND owner;
};

// Sheet kinds of the common sheet procedure.
inline constexpr int UI_SHEET_DEVICE = 1;
inline constexpr int UI_SHEET_DOCUMENT = 2;
inline constexpr int UI_SHEET_FAXSEND = 4;

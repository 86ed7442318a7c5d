// The generic handler of push buttons: restore defaults with the constraint cascade and its
// confirmation, the file buttons, documents opened with the shell; a button that shows an item
// follows that item's constraint state.
#pragma once

#include "framework/button_file.h"
#include "framework/msg_info.h"

#include <string>

enum UiButtonKind : DWORD {
  UI_BTN_NONE = 0,
  UI_BTN_OK = 1,
  UI_BTN_CANCEL = 2,
  UI_BTN_DEFAULT = 3,
  UI_BTN_DIALOG = 4,
  UI_BTN_TABSHEET = 5,
  UI_BTN_HELP = 6,
  UI_BTN_OPENFILE = 8,
  UI_BTN_SAVEFILE = 9,
  UI_BTN_OPENDOC = 10,
};

struct UiButtonParam {
  DWORD kind;
  const void* record;  // by kind: UiButtonMakeDisp, UiButtonMakeSheet, UiOpenFileTbl, a LONG string ID
  DWORD reserved;
};

// The record of a button that opens a modal child dialog.
struct UiButtonMakeDisp {
  const UiDialogBox* dialog;
  DWORD check;  // 1: evaluate checkItem's constraints before opening
  DDMID checkItem;
  DWORD reserved;
};

// The record of a button that opens a child property sheet: a type of its own, so that its page
// count is never read as a dialog record's check flag.
struct UiButtonMakeSheet {
  const UiDialogBox* pages;
  DWORD pageCount;
  LONG firstTemplateId;  // UI_ID_NONE: the first page
  DWORD unused[2];
  LONG captionStringId;  // UI_ID_NONE: none
  DDMID captionItem;     // 0: none
  DWORD reserved;
};

// The model's web address (printer-information item 29 of the device description) when it is a plain
// http or https address; empty otherwise, so that nothing else is handed to the shell.
std::u16string uiButtonWebAddress(CdddHandle* ddd);
// 1 for an http or https address (scheme in any case) without blanks, control characters or quotes.
BOOL uiButtonIsWebAddress(std::u16string_view address);

int uiButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
// A click: the button's kind is the context's dialog button kind while its action runs. 0, also
// without parameter record; 1 without row.
int uiButtonCommand(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);

// Custom handler of the device web page button (a button row without parameter record): the button's
// own handling, then for a click the device's web page opened with the shell; 0 when it opened.
int uiEWSBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);

// Restores the defaults of the dialog's items and settles what they conflict with, asking the user
// about what that changed; every failure and a "no" put the settings from before back. The
// context's control return value: 0, 1 accepted after asking, 2 declined.
BOOL uiButtonDefault(MsgInfo* info, const UiControlTbl* row);
// The common open (kind 8) or save (9) dialog until a chosen path passes its checks: 1 stored,
// 2 cancelled, -1 a dialog error or failure; nothing is stored but a path that passed, which goes
// to *chosenPath too when one is given.
int uiButtonOpenFileDialog(MsgInfo* info, const UiControlTbl* row, const UiOpenFileTbl* table, DWORD kind,
                           std::u16string* chosenPath = nullptr);

// The stamp page of the document sheet (dialog 17): the stamp chosen for the document, the stamp
// editor, deleting a user stamp, the preview, the form-overlay controls, the header-print button and
// the hidden-mark add-on's button.
#pragma once

#include "framework/dispatch.h"

// The page's control rows.
extern const UiControlInfo uiCtlInfoStamp;

// The page's procedure: the root-page dispatch with its own opening, activation, deactivation, Reset
// and Apply steps around the standard ones.
INT_PTR CALLBACK uiDlgStamp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the devmode's stamp agree with the user's stored stamps (messages 429 to 431).
void uiStampCheck(MsgInfo* info);
// The face choices of the stamp and header fonts (items 0x131 and 0x166) from the installed
// TrueType faces and the model's device fonts; 1 when made.
BOOL uiStampMakeLogfontlist(HWND dialog, MsgInfo* info);
void uiStampDeleteLogfontlist(HWND dialog);

// Row handlers.
int uiStamplist(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiStampNewEditButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiStampDelete(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiStpDsp_CommonFormUnvisible(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param);
int uiDspEditFormName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
int uiDspEditUseFormName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
int uiDspBtnFormReEnt(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
int uiStpDsp_HeaderBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
int uiStpDsp_VeltraceBasicBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);

// The form file a registration sends: folder, a backslash unless the folder ends with one, name,
// "." and extension. Empty when the folder is over 127 characters, the name over 8 or the whole path
// would not fit MAX_PATH.
std::u16string uiStampFormPath(std::u16string_view folder, std::u16string_view name, std::u16string_view extension);

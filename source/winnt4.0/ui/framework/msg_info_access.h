// Readers and writers of a message context's fields; a null context (or out-argument) gives 0, null
// or -1 as each says.
#pragma once

#include "framework/msg_info.h"

// Out-argument accessors: 1, or 0 for a null context or out-argument.
BOOL uiMsgInf_SetCtrRet(MsgInfo* info, LONG value);
BOOL uiMsgInf_GetCtrRet(const MsgInfo* info, LONG* value);
BOOL uiMsgInf_SetMessage(MsgInfo* info, UINT message);
BOOL uiMsgInf_GetMessage(const MsgInfo* info, UINT* message);
BOOL uiGetDlgNo(const MsgInfo* info, LONG* dialogNo);
BOOL uiGetEnable(const MsgInfo* info, BOOL* permission);
BOOL uiGetUpDateFlag(const MsgInfo* info, BOOL* updated);
BOOL uiSetUpDateFlag(MsgInfo* info, BOOL updated);
BOOL uiMsgInf_GetWindKind(const MsgInfo* info, SHORT* windowKind);

// Plain readers; null (0) for a null context.
HWND uiGetDlgHWnd(const MsgInfo* info);
HWND uiGetDlgHWndParent(const MsgInfo* info);
DDMID* uiGetChangedID(const MsgInfo* info);
const UiControlTbl* uiGetUpDateIdTblPtr(const MsgInfo* info);
CdddHandle* uiGetFileInfo(const MsgInfo* info);
KVTDEVMODE* uiGetDevmodeData(const MsgInfo* info);
PrinterData* uiGetPrinterData(const MsgInfo* info);
void uiSetDialogButtonKind(MsgInfo* info, LONG kind);

// A view of the window's current settings (devmode and printer data of the context, fax info and
// hidden-mark block of the window's table), not copies; 0 for a null context or out-argument.
BOOL uiGetSettingData(const MsgInfo* info, UiSettingData* view);
// The resource module.
HINSTANCE uiGetDlgHInst(const void* ignored);

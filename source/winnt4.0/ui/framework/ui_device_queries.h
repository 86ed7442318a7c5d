// What the pages ask about the model and the settings: colour and fax support, items read from the
// context's settings, print quality tied to the resolution and whether the outside accounting
// component can be used.
#pragma once

#include "core/handle/cddd_handle.h"
#include "framework/msg_info.h"
#include "platform/user/com.h"

// 1 when the sheet's device description is a fax device's.
BOOL uiCom_IsFaxDriver(const UiData* data);
// The item from the context's settings; 1 when it was read.
BOOL uiCom_GetDmWordValue(const MsgInfo* info, DDMID id, LONG* value);
// Writes dpi to both print-quality items (20 and 21); 0 when a write fails.
BOOL uiCom_SetPrintQualityXY(KVTDEVMODE* devmode, PrinterData* printerData, SHORT dpi);
// With capability 0x80000 the print quality follows the resolution (item 271) after a change of
// `changed`; 0 when a read or write fails, else 1.
BOOL uiCom_SetPrtQltyByDpthAndRsltn(const MsgInfo* info, DDMID changed);
// *usable := the outside accounting component can be created in process; the component is only
// asked for with capability 0xFFFF002B. COM is released again only when this call started it. 1
// unless an argument is null.
BOOL uiCom_IsEnableAltQMR(CdddHandle* ddd, BOOL* usable);
// The icon for a setting: (context, item the row shows, control ID, out icon ID) -> 0 when an icon
// is chosen.
using UiIconChooser = int (*)(MsgInfo* info, DDMID id, LONG controlId, UINT* iconId);
// At activation and redisplay sets the icon the chooser names (from the resource module) into the
// row's control; always 0.
int uiCom_DrawIconByUiSetting(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              UiIconChooser chooser);

// The class and interface the accounting component is created with.
const CLSID& uiAccountingComponentClass();
const IID& uiAccountingComponentInterface();

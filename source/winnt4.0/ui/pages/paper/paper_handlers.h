// The row handlers of the paper page and of its margin and print-position tabs.
#pragma once

#include "framework/msg_info.h"

int uiPap_FreeToolInfo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
// Paper lists (1006, 1008): the choices are built again from the device description at activation.
int uiPaperOutput(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
// N-up orientation list (1007): at redisplay the per-choice constraint states are evaluated again
// (the pages per sheet decide which orders are offered), then the generic combo handler.
int uiPap_NupOrient(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
// Margin tab's landscape icon (1205): the icon of the binding edge, as the picture handler sets it,
// shown and enabled exactly when item 0x10B is non-zero.
int uiMgnLandIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
// Print-position tab: the position-adjustment controls follow item 0x1CB; always 0.
int uiPrintPositionShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);
// The print-position icons (1645, 1646).
int uiPrp_PrintPositionIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                            const void* param);
// The icon of a print-position control for the type (item 0x1B5) and position (item id): 0 found,
// 1 none (a type outside 0-3, a position outside 0-4 or not below the number of choices), 3 a
// failed read, 6 missing settings.
int uiPrp_GetPrpIconID(MsgInfo* info, DDMID id, LONG controlId, UINT* iconId);

// The Graphics page of the document sheet (dialog 3) in its colour and monochrome variants, and the
// row handlers it shares with the colour adjustment tab.
#pragma once

#include "framework/msg_info.h"

extern const UiControlInfo uiCtlInfoGraphicsColor;
extern const UiControlInfo uiCtlInfoGrpMono;

// Rows with one display entry per object and a last, common one: the entry of the chosen object
// while objects are adjusted separately, else the common one.
int uiHVC_ChangeDspInfoPos(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param);
// List 1224: the colour parameter that the image quality (0x125) asks for.
int uiGrpParamListCng(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param);
// Text 1086: the explanation that goes with the image quality.
int uiGrpHelpText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);
// Static 1092: shown only for automatic colour at resolution 513 on a device without item 0x1008.
int uiDspGrpGuaranteeHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param);
// The defaults button of both variants: print quality follows the restored resolution.
int uiDspGrp_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);

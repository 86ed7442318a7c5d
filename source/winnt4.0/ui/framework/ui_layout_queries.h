// The layout the settings give: the imageable area of a paper, the fit-to-paper zoom of the document
// paper on the output paper (binding margin and pages per sheet taken into account) and the text
// that describes it.
#pragma once

#include "core/ddd/ddd_records.h"
#include "core/handle/cddd_handle.h"
#include "framework/msg_info.h"

// The user-defined paper of that code (read in valueType): its width and length items' values; 1
// when both were read.
BOOL uiCom_GetUserDefPaperSize(KVTDEVMODE* devmode, PrinterData* printerData, WORD paperCode, LONG* width,
                               LONG* length, WORD valueType);
// The imageable size of a paper: a user-defined paper's size less its default margins, held to the
// record's imageable bounds (0 when its size cannot be read); any other paper the record's smallest
// imageable size. 1 when a size was given.
BOOL uiCom_GetImageableArea(KVTDEVMODE* devmode, PrinterData* printerData, const DddPaperData* paper, WORD paperCode,
                            WORD valueType, LONG* width, LONG* height);
// The percentage that fits the paper's imageable area on the output paper's. 0 when an item or a
// paper cannot be read, or when an area is empty (0 or below, also after the binding margin): such
// papers give no zoom.
BOOL local_CalcZoomScale(CdddHandle* ddd, KVTDEVMODE* devmode, PrinterData* printerData, WORD paperCode,
                         WORD outputPaperCode, WORD valueType, LONG* percent);
// The zoom of the context's settings: 100 on the document paper (output paper 267), the typed
// percentage with the zoom switch on, else the fit-to-paper zoom. 1 when it was had.
BOOL uiCom_GetZoomScale(const MsgInfo* info, LONG* percent);
// The zoom description: the paper's name, " to " and the output paper's name when they differ, then
// " (fit)" or the percentage; cut to textChars characters with the end. 1, or 0 when an item, a name,
// a string or the percentage cannot be had.
BOOL local_MakeZoomConditionString(const MsgInfo* info, LPWSTR text, int textChars);

// Custom handler of the static text that describes the zoom: the generic handler first (its result
// is the answer; 0 without window, control or UiData); at WM_INITDIALOG the zoom tooltip is cleared
// and the control becomes a tool of its window kind's tooltip; at activation and redisplay the
// description is shown, the tool follows the control and the tooltip takes the description (kept
// only when its ANSI form is under 128 bytes, otherwise the earlier one stays).
int uiZoomCondition(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);

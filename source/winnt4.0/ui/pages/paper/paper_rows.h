// The control rows of the paper page (dialog 1), its margin sheet's tabs (margin 14, print position
// 29, full-scale printing 28, print area 39), the N-up orientation record (15) and the job-type
// dialogs (secure 22, sample 42, delayed 43, box 44), with the dialog procedures that open them.
#pragma once

#include "framework/button_control.h"
#include "framework/edit_info.h"
#include "framework/list_param.h"
#include "framework/msg_info.h"
#include "framework/simple_controls.h"

extern const UiControlInfo uiCtlInfoPaper;
extern const UiControlInfo uiCtlInfoMargin;
extern const UiControlInfo uiCtlInfoNupOrient;
extern const UiControlInfo uiCtlInfoPrintPosition;
extern const UiControlInfo uiCtlInfoPrintArea;
extern const UiControlInfo uiCtlInfoFullScalePrinting;
extern const UiControlInfo uiCtlInfoSecurityPrint;
extern const UiControlInfo uiCtlInfoSamplePrint;
extern const UiControlInfo uiCtlInfoDelayPrint;
extern const UiControlInfo uiCtlInfoStowelPrint;

// The 44 layout items the layout picture reads (values only).
extern const UiDspInfo kPaperLayoutItems[44];

// The parameters of the zoom, N-up and orientation rows, shared with the printer variant's paper
// page (printer/), which holds its own table and uiCtlInfoPaper.
extern const UiEditTbl EditTbl_Num_Zoom;
extern const UiLbCbParam Lbcb_NupNumber, Lbcb_NupOrient;
extern const UiRadioTbl RadioTblPapOrient;
// The display items of the rows both variants' paper pages show.
namespace paper_items {
inline constexpr UiDspInfo kManualZoom[] = {{0x501, 3}};
inline constexpr UiDspInfo kZoom[] = {{0x107, 3}};
inline constexpr UiDspInfo kPaperSize[] = {{0x8, 3}};
inline constexpr UiDspInfo kOrientation[] = {{0x7, 3}};
inline constexpr UiDspInfo kOutputPaper[] = {{0x106, 3}};
inline constexpr UiDspInfo kNup[] = {{0x127, 3}};
inline constexpr UiDspInfo kNupOrder[] = {{0x108, 3}};
inline constexpr UiDspInfo kMarginSheetItem[] = {{0x9010, 3}};
inline constexpr UiDspInfo kWebPage[] = {{0x9021, 3}};
inline constexpr UiDspInfo kFormItems[] = {{0x52E, 3}, {0x52F, 3}};
}  // namespace paper_items

// Page procedures.
INT_PTR CALLBACK uiDlgMargin(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgPrintPosition(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgPrintArea(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgFullScalePrinting(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgSecurityPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgSamplePrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgDelayPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgStowelPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The margin sheet the paper page's margin button opens, and the job-type dialogs by job type
// (1 secure, 2 sample, 3 box, 4 delayed) for the page that opens them.
extern const UiButtonParam ButtonPprMarginPap;
extern const UiDialogBox uiDlgBoxSecurityPrint, uiDlgBoxSamplePrint, uiDlgBoxStowelPrint, uiDlgBoxDelayPrint;

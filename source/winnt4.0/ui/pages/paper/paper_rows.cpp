/*
 * Describes the paper page and its child tabs as constant tables that the framework reads. A row
 * ties a control to the items it shows, its control type, an optional handler and a type-specific
 * parameter; a UiControlInfo then joins a row table with its count, help number and dim-out list.
 * The margin button leads on from the paper page: its row points to ButtonPprMarginPap, which
 * points to the sheet record, whose pages name the tab procedures. Those procedures pass their
 * page number to the shared framework procedure.
 */
#include "pages/paper/paper_rows.h"

#include "framework/picture_row.h"
#include "framework/picture_tooltip_row.h"
#include "framework/edit_info.h"
#include "framework/icon_control.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/simple_controls.h"
#include "framework/ui_layout_queries.h"
#include "framework/unit_text.h"
#include "pages/paper/paper_handlers.h"
#include "pages/paper/zoom_edit.h"

namespace {

using namespace paper_items;

// Marks an absent control, label or help key in a row, and also closes the dim-out lists.
constexpr LONG PAPERROWS_N = UI_ID_NONE;
// A single zero pair stands for no help pairs; the control infos below share it, so none of them
// has to pass a null pointer.
constexpr UiHelpPair kPaperRowsNoHelp[] = {{0, 0}};

// One-item lists for the row macros. Several rows can name the same list, which is how an edit,
// its spin control and its texts all follow one item.
constexpr UiDspInfo kPaperRowsLayoutType[] = {{0x1B5, 3}};
constexpr UiDspInfo kPaperRowsPageDirection[] = {{0x126, 3}};
constexpr UiDspInfo kPaperRowsBindingEdge[] = {{0x10B, 3}};
constexpr UiDspInfo kBindingShift[] = {{0x503, 3}};
constexpr UiDspInfo kFrontMargin[] = {{0x10C, 3}};
constexpr UiDspInfo kBackMargin[] = {{0x10D, 3}};
constexpr UiDspInfo kMarginUnit[] = {{0x9019, 3}};
constexpr UiDspInfo kPrintPosition[] = {{0x17E, 3}};
constexpr UiDspInfo kPaperRowsPositionSwitch[] = {{0x1CB, 3}};
constexpr UiDspInfo kHorizontal[] = {{0x1CC, 3}};
constexpr UiDspInfo kVertical[] = {{0x1CD, 3}};
constexpr UiDspInfo kPaperRowsPrintArea[] = {{0x17F, 3}};
constexpr UiDspInfo kRotateSeparate[] = {{0x532, 3}};

// Front and back margins use the same edit description; the item lists in their rows tell them
// apart.
const UiEditTbl EditTblMgnFront = {&EditInfoNumMgn};
const UiEditTbl EditTblMgnBack = {&EditInfoNumMgn};
// Horizontal and vertical adjustment likewise share one edit description and differ by the item in
// the row.
const UiEditTbl EditTblPrpHorizontal = {&EditInfoPrpPrintPosition};
const UiEditTbl EditTblPrpVertical = {&EditInfoPrpPrintPosition};
constexpr LONG kOrientationButtons[] = {3836, 3837};
// Here 2787 comes before 2786, the reverse of numeric order, whereas the other two button lists
// ascend.
constexpr LONG kPaperRowsPositionButtons[] = {2787, 2786};
// The count is written by hand, so it must change together with the button array.
const UiRadioTbl RadioTblPrintPosition = {2, kPaperRowsPositionButtons};
constexpr LONG kAreaButtons[] = {3435, 3436};
const UiRadioTbl RadioTblPrintArea = {2, kAreaButtons};

}  // namespace

// The tables from here to the next unnamed namespace have names meant for use elsewhere. A const
// object at namespace scope is local to its source file unless it was declared extern before, so
// the declaration has to stay visible here.
const UiEditTbl EditTbl_Num_Zoom = {&EditInfoZoom};
// Both N-up lists use the same flags and differ only in the function that supplies the icon for a
// choice.
const UiLbCbParam Lbcb_NupNumber = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON, nullptr,
                                    nullptr, ItemIcon_SelectIconResID_Nup, 0};
const UiLbCbParam Lbcb_NupOrient = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON, nullptr,
                                    nullptr, ItemIcon_SelectIconResID_NupOrient, 0};
const UiRadioTbl RadioTblPapOrient = {2, kOrientationButtons};

namespace {

// Takes the item count from the array itself, so a row cannot disagree with its list: kFrontMargin
// has one element and gives 1. The argument must be a real array, because std::size rejects a
// pointer.
#define KVT_PAPERROWS_ROW(id, dsp, type, custom, param, label, key, sub) \
  {id, static_cast<DWORD>(std::size(dsp)), dsp, type, 0, custom, param, label, key, sub}
// For rows without items, where std::size would have no array to measure; count 0 goes with the
// null pointer.
#define KVT_PAPERROWS_ROW0(id, type, custom, param, label, key, sub) {id, 0, nullptr, type, 0, custom, param, label, key, sub}
// Pseudo row with no control, tied to the whole layout item list and without a handler. The paper
// page writes the same row out in full because it needs uiPap_FreeToolInfo there.
#define KVT_LAYOUT_ROW {PAPERROWS_N, 44, kPaperLayoutItems, UI_CTL_CUSTOM, 0, nullptr, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr}

// The page's pseudo rows share one record per window: the tool-information row and the layout
// items are one row here.
#if KVT_FAX_UI
const UiControlTbl kPaperPageRows[] = {
    KVT_PAPERROWS_ROW(1184, kManualZoom, UI_CTL_CHECKBOX, nullptr, nullptr, 1184, 9110, nullptr),
    KVT_PAPERROWS_ROW(1010, kZoom, UI_CTL_EDIT, uiEditZoom, &EditTbl_Num_Zoom, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1177, kZoom, UI_CTL_STATICTEXT, nullptr, &TxtConst_Com, 1177, 9111, nullptr),
    KVT_PAPERROWS_ROW(1185, kZoom, UI_CTL_STATICTEXT, nullptr, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1006, kPaperSize, UI_CTL_COMBOBOX, uiPaperOutput, &LbCbNormalBitmap, 1174, 9113, nullptr),
    KVT_PAPERROWS_ROW(3836, kOrientation, UI_CTL_RADIO, nullptr, &RadioTblPapOrient, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(3837, kOrientation, UI_CTL_RADIO, nullptr, &RadioTblPapOrient, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1008, kOutputPaper, UI_CTL_COMBOBOX, uiPaperOutput, &LbCbNormalBitmap, 1175, 9114, nullptr),
    KVT_PAPERROWS_ROW(1351, kNup, UI_CTL_COMBOBOX, nullptr, &Lbcb_NupNumber, 1350, 9115, nullptr),
    KVT_PAPERROWS_ROW(1007, kNupOrder, UI_CTL_COMBOBOX, uiPap_NupOrient, &Lbcb_NupOrient, 1176, 9116, nullptr),
    KVT_PAPERROWS_ROW0(1186, UI_CTL_PICTURE, uiBitmap_withToolTip, nullptr, PAPERROWS_N, PAPERROWS_N, &SubIdTbl_Admin),
    {PAPERROWS_N, 44, kPaperLayoutItems, UI_CTL_CUSTOM, 0, uiPap_FreeToolInfo, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr},
    KVT_PAPERROWS_ROW(1353, kPaperRowsLayoutType, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 3842, 9122, nullptr),
    KVT_PAPERROWS_ROW(1009, kPaperRowsPageDirection, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1178, 9134, nullptr),
    KVT_PAPERROWS_ROW0(3841, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, &SubIdTbl_Admin),
    KVT_PAPERROWS_ROW0(1105, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1761, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1762, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1354, kMarginSheetItem, UI_CTL_BUTTON, nullptr, &ButtonPprMarginPap, 1354, 9124, &SubIdTbl_Admin),
    KVT_PAPERROWS_ROW(3831, kWebPage, UI_CTL_BUTTON, uiEWSBtn, nullptr, PAPERROWS_N, PAPERROWS_N, &SubIdTbl_Admin),
    KVT_PAPERROWS_ROW0(3838, UI_CTL_STATICTEXT, uiZoomCondition, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1013, kFormItems, UI_CTL_CUSTOM, nullptr, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
};
// Sits under the same condition as the page rows, since only the paper page's control info uses
// it.
constexpr LONG kPaperRowsPaperDimOut[] = {3835, PAPERROWS_N};
#endif

// Item 0x1B5 drives both the list 1754 and the help text 1335, and 0x532 both the dummy 1343 and
// the check box 1776. Control IDs need to be unique only within a dialog: 1757 is a list here and
// a unit control on the margin tab.
const UiControlTbl kNupOrientRows[] = {
    KVT_PAPERROWS_ROW(1757, kPaperRowsPageDirection, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1756, 9094, nullptr),
    KVT_PAPERROWS_ROW0(1340, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_LAYOUT_ROW,
    KVT_PAPERROWS_ROW(1754, kPaperRowsLayoutType, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1755, 9093, nullptr),
    KVT_PAPERROWS_ROW(1343, kRotateSeparate, UI_CTL_DUMMY, nullptr, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1776, kRotateSeparate, UI_CTL_CHECKBOX, nullptr, nullptr, 1776, 9095, nullptr),
    KVT_PAPERROWS_ROW(1335, kPaperRowsLayoutType, UI_CTL_HELPTEXT, nullptr, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
};

// Item 0x10C feeds edit 1204, spin 1029, unit text 1208 and limit text 1202; item 0x10D feeds
// 1010, 1206, 1209 and 1203 in the same roles. Keep each group on one item, or the number and its
// texts would describe different margins. Row 1205 lists no item because uiMgnLandIcon reads 0x10B
// itself.
const UiControlTbl kMarginRows[] = {
    KVT_PAPERROWS_ROW(1006, kPaperRowsBindingEdge, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1200, 9261, nullptr),
    KVT_PAPERROWS_ROW(1201, kBindingShift, UI_CTL_CHECKBOX, nullptr, nullptr, 1201, 9072, nullptr),
    KVT_PAPERROWS_ROW(1204, kFrontMargin, UI_CTL_EDIT, nullptr, &EditTblMgnFront, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1010, kBackMargin, UI_CTL_EDIT, nullptr, &EditTblMgnBack, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1029, kFrontMargin, UI_CTL_SPIN, nullptr, &SpinTblMgn, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1206, kBackMargin, UI_CTL_SPIN, nullptr, &SpinTblMgn, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1208, kFrontMargin, UI_CTL_STATICTEXT, uiMmInchUnitTxtCtr, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1209, kBackMargin, UI_CTL_STATICTEXT, uiMmInchUnitTxtCtr, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1199, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1205, UI_CTL_CUSTOM, uiMgnLandIcon, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1202, kFrontMargin, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, PAPERROWS_N, 9073, nullptr),
    KVT_PAPERROWS_ROW(1203, kBackMargin, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, PAPERROWS_N, 9074, nullptr),
    KVT_LAYOUT_ROW,
    KVT_PAPERROWS_ROW(1756, kMarginUnit, UI_CTL_DUMMY, nullptr, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1757, kMarginUnit, UI_CTL_DUMMY, uiMmInchUnitRadioCtr, &RadioTblMgnMMorInch, PAPERROWS_N, 9207, nullptr),
    KVT_PAPERROWS_ROW(1758, kMarginUnit, UI_CTL_DUMMY, uiMmInchUnitRadioCtr, &RadioTblMgnMMorInch, PAPERROWS_N, 9208, nullptr),
};

// The first row has no control and exists to run uiPrintPositionShowChange for the tab. List 1648
// and icons 1645 and 1646 share item 0x17E, so the icons follow the chosen position. Item 0x1CC
// feeds 2773 to 2776 and item 0x1CD feeds 2777 to 2780, each with limit text, edit, spin and unit
// text.
const UiControlTbl kPrintPositionRows[] = {
    KVT_PAPERROWS_ROW0(PAPERROWS_N, UI_CTL_CUSTOM, uiPrintPositionShowChange, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1648, kPrintPosition, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1647, 9138, nullptr),
    KVT_PAPERROWS_ROW(1645, kPrintPosition, UI_CTL_CUSTOM, uiPrp_PrintPositionIcon, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(1646, kPrintPosition, UI_CTL_CUSTOM, uiPrp_PrintPositionIcon, nullptr, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1651, UI_CTL_STATICTEXT, nullptr, &Text_OriginHelp, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(1653, UI_CTL_STATICTEXT, nullptr, &Text_OriginHelp2, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2787, kPaperRowsPositionSwitch, UI_CTL_RADIO, nullptr, &RadioTblPrintPosition, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2786, kPaperRowsPositionSwitch, UI_CTL_RADIO, nullptr, &RadioTblPrintPosition, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW0(2782, UI_CTL_DUMMY, uiMmInchUnitRadioCtr, &RadioTblPrpMMorInch, PAPERROWS_N, 9207, nullptr),
    KVT_PAPERROWS_ROW0(2785, UI_CTL_DUMMY, uiMmInchUnitRadioCtr, &RadioTblPrpMMorInch, PAPERROWS_N, 9208, nullptr),
    KVT_PAPERROWS_ROW(2773, kHorizontal, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, PAPERROWS_N, 9139, nullptr),
    KVT_PAPERROWS_ROW(2777, kVertical, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, PAPERROWS_N, 9140, nullptr),
    KVT_PAPERROWS_ROW(2774, kHorizontal, UI_CTL_EDIT, nullptr, &EditTblPrpHorizontal, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2778, kVertical, UI_CTL_EDIT, nullptr, &EditTblPrpVertical, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2775, kHorizontal, UI_CTL_SPIN, nullptr, &SpinTblPrpPrintPosition, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2779, kVertical, UI_CTL_SPIN, nullptr, &SpinTblPrpPrintPosition, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2776, kHorizontal, UI_CTL_STATICTEXT, uiMmInchUnitTxtCtr, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(2780, kVertical, UI_CTL_STATICTEXT, uiMmInchUnitTxtCtr, &TxtConst_Com, PAPERROWS_N, PAPERROWS_N, nullptr),
};

// The icon and both radio buttons follow item 0x17F. The help text row depends on KVT_FAX_UI, so
// the table has four rows with it and three without; RowCount picks up either size.
const UiControlTbl kPrintAreaRows[] = {
    KVT_PAPERROWS_ROW(3431, kPaperRowsPrintArea, UI_CTL_ICON, nullptr, &IconPrintArea, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(3435, kPaperRowsPrintArea, UI_CTL_RADIO, nullptr, &RadioTblPrintArea, PAPERROWS_N, PAPERROWS_N, nullptr),
    KVT_PAPERROWS_ROW(3436, kPaperRowsPrintArea, UI_CTL_RADIO, nullptr, &RadioTblPrintArea, PAPERROWS_N, PAPERROWS_N, nullptr),
#if KVT_FAX_UI
    KVT_PAPERROWS_ROW0(3434, UI_CTL_STATICTEXT, nullptr, &Text_PrintAreaHelp, PAPERROWS_N, PAPERROWS_N, nullptr),
#endif
};

#undef KVT_PAPERROWS_ROW
#undef KVT_PAPERROWS_ROW0
#undef KVT_LAYOUT_ROW

// Deduces the length from the array type, giving 16 for kMarginRows, so adding a row needs no
// second edit. A pointer does not compile here. The cast to WORD holds up to 65535 rows.
template <size_t Count>
constexpr WORD RowCount(const UiControlTbl (&)[Count]) {
  return static_cast<WORD>(Count);
}

// The control info receives only a pointer to this list and no length, so the closing PAPERROWS_N
// must remain the last element.
constexpr LONG kNupOrientDimOut[] = {1335, 1339, PAPERROWS_N};
constexpr LONG kMarginDimOut[] = {1200, PAPERROWS_N};

constexpr DWORD kNupOrientHelp = 1430, kMarginHelp = 1630, kPrintPositionHelp = 8040,
                kPrintAreaHelp = 95050;

// The third number of a page repeats the template argument of its procedure: 14 for uiDlgMargin,
// 29 for uiDlgPrintPosition and 39 for uiDlgPrintArea. Change both places together.
const UiDialogBox kMarginSheetPages[] = {
    {2590, uiDlgMargin, 14, PAPERROWS_N, 0, 0},
    {2770, uiDlgPrintPosition, 29, PAPERROWS_N, 0, 0},
    {2440, uiDlgFullScalePrinting, 28, PAPERROWS_N, 0, 0},
    {3430, uiDlgPrintArea, 39, PAPERROWS_N, 0, 0},
};
// The 4 is the number of entries in kMarginSheetPages and is not derived from it, so a page added
// or removed there needs a change here too.
const UiButtonMakeSheet kMarginSheetRecord = {kMarginSheetPages, 4, PAPERROWS_N, {0, 0}, PAPERROWS_N, 0x9010, 0};

}  // namespace

// The size 44 is repeated as a literal in the two layout rows, so all three must agree. Too many
// entries here fail to compile, but too few would silently be filled with item 0.
const UiDspInfo kPaperLayoutItems[44] = {
    {0x8, 0},    {0x106, 0},  {0x126, 0},  {0x7, 0},    {0x12, 0},   {0x10, 0},   {0x10E, 0},  {0x521, 0},
    {0x127, 0},  {0x108, 0},  {0x141, 0},  {0x128, 0},  {0x505, 0},  {0x129, 0},  {0x142, 0},  {0x1BE, 0},
    {0x140, 0},  {0x155, 0},  {0x156, 0},  {0x157, 0},  {0x147, 0},  {0x148, 0},  {0x1B5, 0},  {0x1B9, 0},
    {0x1422, 0}, {0x1BD, 0},  {0x530, 0},  {0x14C, 0},  {0x1CA, 0},  {0x153, 0},  {0x532, 0},  {0x1C0, 0},
    {0x1C1, 0},  {0x1C2, 0},  {0x194, 0},  {0x53C, 0},  {0x195, 0},  {0x196, 0},  {0x510, 0},  {0x511, 0},
    {0x512, 0},  {0x513, 0},  {0x514, 0},  {0x515, 0},
};

// Parameter of button row 1354 on the paper page; it links that button to the four-page sheet. The
// record has static lifetime, so the pointer stays valid for as long as the module is loaded.
const UiButtonParam ButtonPprMarginPap = {UI_BTN_TABSHEET, &kMarginSheetRecord, 0};

#if KVT_FAX_UI
// Defined only with KVT_FAX_UI, the same condition that guards the rows and the dim-out list it
// points to.
const UiControlInfo uiCtlInfoPaper = {kPaperPageRows, RowCount(kPaperPageRows), 0, 9999, kPaperRowsNoHelp, kPaperRowsPaperDimOut, 0};
#endif
// Row table and count must name the same array; a count from a longer table would let a reader run
// past the end of this one.
const UiControlInfo uiCtlInfoNupOrient = {kNupOrientRows, RowCount(kNupOrientRows), 0, kNupOrientHelp, kPaperRowsNoHelp,
                                          kNupOrientDimOut, 0};
const UiControlInfo uiCtlInfoMargin = {kMarginRows, RowCount(kMarginRows), 0, kMarginHelp, kPaperRowsNoHelp, kMarginDimOut, 0};
// This tab and the print-area tab pass a null dim-out list, where the others pass one closed by
// PAPERROWS_N.
const UiControlInfo uiCtlInfoPrintPosition = {kPrintPositionRows, RowCount(kPrintPositionRows), 0,
                                              kPrintPositionHelp, kPaperRowsNoHelp, nullptr, 0};
const UiControlInfo uiCtlInfoPrintArea = {kPrintAreaRows, RowCount(kPrintAreaRows), 0, kPrintAreaHelp, kPaperRowsNoHelp,
                                          nullptr, 0};

// The page number and window kind are template arguments, fixed at compile time, so the callback
// needs no state of its own to know which tab it serves.
INT_PTR CALLBACK uiDlgMargin(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<14, UI_WND_CHILDTAB>(dialog, message, wParam, lParam);
}

// Uses 29, the number in this page's entry of the margin sheet; the handlers for its controls are
// reached through the row table.
INT_PTR CALLBACK uiDlgPrintPosition(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<29, UI_WND_CHILDTAB>(dialog, message, wParam, lParam);
}

// Uses 39 in the same way. No slot is replaced here, unlike uiDlgPaper, so every message takes the
// framework's path.
INT_PTR CALLBACK uiDlgPrintArea(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<39, UI_WND_CHILDTAB>(dialog, message, wParam, lParam);
}

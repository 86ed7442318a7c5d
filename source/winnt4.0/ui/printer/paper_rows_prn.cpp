// The printer variant's paper page (dialog 1): the zoom, paper and PAPERROWSPRN_N-up rows both variants show, with
// copies, duplex, colour mode, print type and the favourites instead of the layout type and page
// direction.
#include "favourites/fav_add_dialog.h"
#include "favourites/fav_combo.h"
#include "favourites/fav_edit_dialog.h"
#include "framework/button_control.h"
#include "framework/edit_info.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/picture_row.h"
#include "framework/picture_tooltip_row.h"
#include "framework/simple_controls.h"
#include "framework/ui_layout_queries.h"
#include "pages/paper/paper_handlers.h"
#include "pages/paper/paper_rows.h"
#include "pages/paper/zoom_edit.h"
#include "printer/paper_page_prn.h"
#include "printer/poster_booklet.h"

#include <iterator>

namespace {

using namespace paper_items;

// Short name for the "none" ID. It fills the label and help key columns, ends the dim-out list and
// serves as control ID of the row that has no window.
constexpr LONG PAPERROWSPRN_N = UI_ID_NONE;
constexpr UiHelpPair kPaperRowsPrnNoHelp[] = {{0, 0}};
// The list is passed as a bare pointer, so it has to end with the "none" ID; nothing else tells
// its length.
constexpr LONG kPaperRowsPrnPaperDimOut[] = {3835, PAPERROWSPRN_N};
constexpr DWORD kPaperRowsPrnRootHelp = 9999;

// Shared by edit 1011 and spin 1029, so typing and spinning change the same item.
constexpr UiDspInfo kCopies[] = {{0xC, 3}};
constexpr UiDspInfo kPaperRowsPrnDuplex[] = {{0x10, 3}};
constexpr UiDspInfo kPosterBooklet[] = {{0x901B, 3}};
constexpr UiDspInfo kPaperRowsPrnColourMode[] = {{0x10E, 3}};
// The value of this item is also the index into kPrintTypeButtonRows: combo 1699 sets it and
// uiPrintTypeBtn reads it.
constexpr UiDspInfo kPaperRowsPrnPrintType[] = {{0x14E, 3}};
// The button has an item of its own, apart from 0x14E. The dialog records below name the same ID
// for the check made before a dialog opens, so all of them change together.
constexpr UiDspInfo kPrintTypeButton[] = {{0x9020, 3}};

// Takes the item count from std::size, so `dsp` must be a real array and not a pointer. The count
// then follows the list when an item is added.
#define KVT_PAPERROWSPRN_ROW(id, dsp, type, custom, param, label, key, sub) \
  {id, static_cast<DWORD>(std::size(dsp)), dsp, type, 0, custom, param, label, key, sub}
// For rows without items: the count 0 and the null list belong together and are written here once.
#define KVT_PAPERROWSPRN_ROW0(id, type, custom, param, label, key, sub) {id, 0, nullptr, type, 0, custom, param, label, key, sub}

const UiEditTbl EditTblCopies = {&EditInfoCopies};
// Same settings as Lbcb_ColorMode apart from the icon selector, which has to suit the values of
// the item the combo shows.
const UiLbCbParam Lbcb_Duplex = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON, nullptr, nullptr,
                                 ItemIcon_SelectIconResID_Duplex, 0};
const UiLbCbParam Lbcb_ColorMode = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON, nullptr, nullptr,
                                    ItemIcon_SelectIconResID_ColorMode, 0};

// Names the dialog's own procedure, where uiDlgBoxPosterBooklet uses an instance of
// uiFrameworkPageProc. The fifth field, which holds item 0x901B there, is 0 because the favourites
// buttons have no item.
const UiDialogBox DialogPprUserAddSel = {929, uiDlgUserAdd, 35, PAPERROWSPRN_N, 0, 0};
const UiDialogBox DialogPprUserEditSel = {930, uiDlgUserEdit, 36, PAPERROWSPRN_N, 0, 0};
// The zeros ask for no constraint check: rows 1355 and 1356 carry no item that could be checked.
const UiButtonMakeDisp kOpenUserAdd = {&DialogPprUserAddSel, 0, 0, 0};
const UiButtonMakeDisp kOpenUserEdit = {&DialogPprUserEditSel, 0, 0, 0};
// Row 1355 passes this to its own handler uiPapUadButton rather than straight to the generic
// button.
const UiButtonParam ButtonPprUserAddSel = {UI_BTN_DIALOG, &kOpenUserAdd, 0};
const UiButtonParam ButtonPprUserEditSel = {UI_BTN_DIALOG, &kOpenUserEdit, 0};

// The print-type button's variant rows by item 0x14E: none, secure, sample, box, delayed.
const UiButtonMakeDisp kOpenSecurity = {&uiDlgBoxSecurityPrint, 1, 0x9020, 0};
// The four print-type records differ only in the dialog; each has item 0x9020 checked first.
const UiButtonMakeDisp kOpenSample = {&uiDlgBoxSamplePrint, 1, 0x9020, 0};
const UiButtonMakeDisp kOpenStowel = {&uiDlgBoxStowelPrint, 1, 0x9020, 0};
const UiButtonMakeDisp kOpenDelay = {&uiDlgBoxDelayPrint, 1, 0x9020, 0};
// Variant rows 1 to 4 point to these four parameters in this order; row 0 has none and so opens
// nothing.
const UiButtonParam ButtonSecurity = {UI_BTN_DIALOG, &kOpenSecurity, 0};
const UiButtonParam ButtonSample = {UI_BTN_DIALOG, &kOpenSample, 0};
const UiButtonParam ButtonStowel = {UI_BTN_DIALOG, &kOpenStowel, 0};
const UiButtonParam ButtonDelay = {UI_BTN_DIALOG, &kOpenDelay, 0};
// The position of a row is its print type, so rows must not be reordered: type 2 picks the third
// row, whose parameter opens the sample dialog. All five name control 3833, because one button on
// the page serves every type and the generic handler must find that same window through the
// variant.
const UiControlTbl kPrintTypeButtonRows[] = {
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, nullptr, nullptr, 3833, 9109, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, nullptr, &ButtonSecurity, 3833, 9109, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, nullptr, &ButtonSample, 3833, 9109, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, nullptr, &ButtonStowel, 3833, 9109, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, nullptr, &ButtonDelay, 3833, 9109, &SubIdTbl_Admin),
};
// uiPrintTypeBtn compares the type with this hand-written count. A sixth variant row stays out of
// reach until the count is raised, since type 5 would fall back to row 0.
const UiIdTbl UiIdTblPrintTypeBtn = {kPrintTypeButtonRows, 5};

// The row without a control gives its item count, 44, by hand, so it does not follow a change to
// kPaperLayoutItems as the macro rows follow theirs. Control 1013 stands here twice: as the
// favourites combo, which has no items, and in the last row, which only carries kFormItems.
// Several controls may share an item, as the zoom edit 1010 does with the texts 1177 and 1185. Row
// 3833 passes a variant table, which only uiPrintTypeBtn knows how to read.
const UiControlTbl kPaperRowsPrnPaperRows[] = {
    KVT_PAPERROWSPRN_ROW(1184, kManualZoom, UI_CTL_CHECKBOX, nullptr, nullptr, 1184, 9110, nullptr),
    KVT_PAPERROWSPRN_ROW(1010, kZoom, UI_CTL_EDIT, uiEditZoom, &EditTbl_Num_Zoom, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(1177, kZoom, UI_CTL_STATICTEXT, nullptr, &TxtConst_Com, 1177, 9111, nullptr),
    KVT_PAPERROWSPRN_ROW(1185, kZoom, UI_CTL_STATICTEXT, nullptr, &TxtConst_Com, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(1011, kCopies, UI_CTL_EDIT, uiDspEditCopies, &EditTblCopies, 1327, 9112, nullptr),
    KVT_PAPERROWSPRN_ROW(1029, kCopies, UI_CTL_SPIN, nullptr, &SpinTbl_Common, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(1006, kPaperSize, UI_CTL_COMBOBOX, uiPaperOutput, &LbCbNormalBitmap, 1174, 9113, nullptr),
    KVT_PAPERROWSPRN_ROW(3836, kOrientation, UI_CTL_RADIO, nullptr, &RadioTblPapOrient, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(3837, kOrientation, UI_CTL_RADIO, nullptr, &RadioTblPapOrient, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(1008, kOutputPaper, UI_CTL_COMBOBOX, uiPaperOutput, &LbCbNormalBitmap, 1175, 9114, nullptr),
    KVT_PAPERROWSPRN_ROW(1351, kNup, UI_CTL_COMBOBOX, nullptr, &Lbcb_NupNumber, 1350, 9115, nullptr),
    KVT_PAPERROWSPRN_ROW(1007, kNupOrder, UI_CTL_COMBOBOX, uiPap_NupOrient, &Lbcb_NupOrient, 1176, 9116, nullptr),
    KVT_PAPERROWSPRN_ROW(1012, kPaperRowsPrnDuplex, UI_CTL_COMBOBOX, nullptr, &Lbcb_Duplex, 1179, 9118, nullptr),
    KVT_PAPERROWSPRN_ROW(1352, kPosterBooklet, UI_CTL_BUTTON, nullptr, &ButtonPprPosterBooklet, 1352, 9120, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW0(1187, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW0(1186, UI_CTL_PICTURE, uiBitmap_withToolTip, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, &SubIdTbl_Admin),
    {PAPERROWSPRN_N, 44, kPaperLayoutItems, UI_CTL_CUSTOM, 0, uiPap_FreeToolInfo, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr},
    KVT_PAPERROWSPRN_ROW(1615, kPaperRowsPrnColourMode, UI_CTL_COMBOBOX, nullptr, &Lbcb_ColorMode, 1616, 9121, nullptr),
    KVT_PAPERROWSPRN_ROW0(1013, UI_CTL_COMBOBOX, uiPapUserSelComb, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW0(1355, UI_CTL_BUTTON, uiPapUadButton, &ButtonPprUserAddSel, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW0(1356, UI_CTL_BUTTON, uiPapUedButton, &ButtonPprUserEditSel, PAPERROWSPRN_N, PAPERROWSPRN_N, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW0(1105, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW0(1761, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW0(1762, UI_CTL_PICTURE, uiBitmap, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(1699, kPaperRowsPrnPrintType, UI_CTL_COMBOBOX, nullptr, &LbCbNormalBitmap, 1698, 9123, nullptr),
    KVT_PAPERROWSPRN_ROW(1354, kMarginSheetItem, UI_CTL_BUTTON, nullptr, &ButtonPprMarginPap, 1354, 9124, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW(3831, kWebPage, UI_CTL_BUTTON, uiEWSBtn, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, &SubIdTbl_Admin),
    KVT_PAPERROWSPRN_ROW0(3838, UI_CTL_STATICTEXT, uiZoomCondition, &TxtConst_Com, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
    KVT_PAPERROWSPRN_ROW(3833, kPrintTypeButton, UI_CTL_BUTTON, uiPrintTypeBtn, &UiIdTblPrintTypeBtn, 3833, 9125,
            &SubIdTbl_AdminDspByControl),
    KVT_PAPERROWSPRN_ROW(1013, kFormItems, UI_CTL_CUSTOM, nullptr, nullptr, PAPERROWSPRN_N, PAPERROWSPRN_N, nullptr),
};

#undef KVT_PAPERROWSPRN_ROW
#undef KVT_PAPERROWSPRN_ROW0

}  // namespace

// The count is taken from the table and narrowed to a WORD. Unlike the output page, this page
// passes a dim-out list, kPaperRowsPrnPaperDimOut.
const UiControlInfo uiCtlInfoPaper = {kPaperRowsPrnPaperRows, static_cast<WORD>(std::size(kPaperRowsPrnPaperRows)), 0, kPaperRowsPrnRootHelp, kPaperRowsPrnNoHelp,
                                      kPaperRowsPrnPaperDimOut, 0};

/*
 * Lays out the full-scale printing tab as a table of control rows and supplies its dialog
 * procedure. Each row ties a control id to its devmode item, where it has one, and to the handler
 * that serves it. The first row's handler builds the margin table when the dialog starts, and the
 * list, edit and spin handlers work on that table afterwards. On Apply the procedure runs
 * uiDlgFll_Apply, which has to store the table before it passes the message to uiMsg_Apply,
 * because the table is freed during that call.
 */
#include "core/usersettings/paper_margin.h"
#include "framework/edit_info.h"
#include "framework/lifecycle.h"
#include "framework/page_tables.h"
#include "framework/list_param.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/unit_text.h"
#include "pages/paper/full_scale_tab.h"
#include "pages/paper/margin_table.h"
#include "pages/paper/paper_common.h"
#include "pages/paper/paper_rows.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"

namespace {

// Fills the id, label and help-key columns of rows that have none.
constexpr LONG FULLSCALEROWS_N = UI_ID_NONE;
constexpr UiHelpPair kFullScaleRowsNoHelp[] = {{0, 0}};
constexpr DWORD kFullScaleRowsHelpContext = 9060;
// The list has to end with FULLSCALEROWS_N; new ids go before it.
constexpr LONG kFullScaleRowsDimOut[] = {1652, 1659, 1665, 1680, 1675, 1685, FULLSCALEROWS_N};
constexpr UINT kFullScaleRowsCaption = 265;
constexpr LONG kMarginsNotStored = 5250;
// Goes to PageProc together with uiDlgFll_Apply, so the two have to be changed together.
constexpr int kApplySlot = 5;

constexpr UiDspInfo kFullScaleRowsFullScale[] = {{0x183, 3}};
constexpr UiDspInfo kFullScaleRowsMarginPaper[] = {{0x720, 3}};
// Each side's item array is shared by its edit, spin and limit-text rows. SpinOf in
// full_scale_tab.cpp pairs an edit with its spin by comparing the first item id, so both rows of a
// side must name the same array.
constexpr UiDspInfo kLeft[] = {{0x721, 3}};
constexpr UiDspInfo kRight[] = {{0x722, 3}};
constexpr UiDspInfo kTop[] = {{0x723, 3}};
constexpr UiDspInfo kBottom[] = {{0x724, 3}};

// uiFll_PaperList selects a line by its index in userMargins, so the list's lines must stay in the
// order of that table.
const UiLbCbParam LbCbFllPap = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_NO_REFILL, nullptr, nullptr, nullptr, 0};
constexpr LONG kUnitButtons[] = {1674, 1690};
// Both unit buttons, 1674 and 1690, use this one table, and the 2 is the length of kUnitButtons.
const UiRadioTbl RadioTblFllMmInch = {2, kUnitButtons};
const UiEditTbl EditTblPaperMarginLeft = {&EditInfoPaperMargin};
const UiEditTbl EditTblPaperMarginRight = {&EditInfoPaperMargin};
const UiEditTbl EditTblPaperMarginTop = {&EditInfoPaperMargin};
const UiEditTbl EditTblPaperMarginBottom = {&EditInfoPaperMargin};
const UiButtonParam ButtonFllDefault = {UI_BTN_DEFAULT, nullptr, 0};

// std::size takes the item count from the array itself, so dsp must be a real array; a pointer
// would not compile.
#define KVT_FULLSCALEROWS_ROW(id, dsp, type, custom, param, label, key) \
  {id, static_cast<DWORD>(std::size(dsp)), dsp, type, 0, custom, param, label, key, nullptr}
// For rows without a devmode item: count 0 and a null item pointer. A margin spin cannot use it,
// since uiFll_MarginSpin ignores rows whose dspCount is 0.
#define KVT_FULLSCALEROWS_ROW0(id, type, custom, param, label, key) {id, 0, nullptr, type, 0, custom, param, label, key, nullptr}

// Control ids are repeated in the handlers: uiImageableAreaInfo looks up row 1666 by number, and
// uiFll_GetSpaceIconID knows 1661 to 1664. Renumbering a control here means changing them there
// too.
const UiControlTbl kFullScaleRowsRows[] = {
    KVT_FULLSCALEROWS_ROW0(FULLSCALEROWS_N, UI_CTL_CUSTOM, uiImageableAreaInfo, nullptr, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1658, kFullScaleRowsFullScale, UI_CTL_CHECKBOX, nullptr, nullptr, 1658, 9038),
    KVT_FULLSCALEROWS_ROW(1361, kFullScaleRowsMarginPaper, UI_CTL_LISTBOX, uiFll_PaperList, &LbCbFllPap, 1660, 9039),
    KVT_FULLSCALEROWS_ROW0(1674, UI_CTL_DUMMY, uiPaperMarginUnitRadio, &RadioTblFllMmInch, FULLSCALEROWS_N, 9207),
    KVT_FULLSCALEROWS_ROW0(1690, UI_CTL_DUMMY, uiPaperMarginUnitRadio, &RadioTblFllMmInch, FULLSCALEROWS_N, 9208),
    KVT_FULLSCALEROWS_ROW(1666, kLeft, UI_CTL_EDIT, uiFll_MarginEdit, &EditTblPaperMarginLeft, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1681, kRight, UI_CTL_EDIT, uiFll_MarginEdit, &EditTblPaperMarginRight, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1676, kTop, UI_CTL_EDIT, uiFll_MarginEdit, &EditTblPaperMarginTop, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1686, kBottom, UI_CTL_EDIT, uiFll_MarginEdit, &EditTblPaperMarginBottom, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1667, kLeft, UI_CTL_SPIN, uiFll_MarginSpin, &SpinTblPaperMargin, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1682, kRight, UI_CTL_SPIN, uiFll_MarginSpin, &SpinTblPaperMargin, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1677, kTop, UI_CTL_SPIN, uiFll_MarginSpin, &SpinTblPaperMargin, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1687, kBottom, UI_CTL_SPIN, uiFll_MarginSpin, &SpinTblPaperMargin, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW0(1661, UI_CTL_CUSTOM, uiFll_SpaceIcon, nullptr, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW0(1662, UI_CTL_CUSTOM, uiFll_SpaceIcon, nullptr, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW0(1663, UI_CTL_CUSTOM, uiFll_SpaceIcon, nullptr, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW0(1664, UI_CTL_CUSTOM, uiFll_SpaceIcon, nullptr, FULLSCALEROWS_N, FULLSCALEROWS_N),
    KVT_FULLSCALEROWS_ROW(1665, kLeft, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, FULLSCALEROWS_N, 9040),
    KVT_FULLSCALEROWS_ROW(1680, kRight, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, FULLSCALEROWS_N, 9041),
    KVT_FULLSCALEROWS_ROW(1675, kTop, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, FULLSCALEROWS_N, 9042),
    KVT_FULLSCALEROWS_ROW(1685, kBottom, UI_CTL_STATICTEXT, uiMMInchLimitTxtCtr, &TxtConst_Com, FULLSCALEROWS_N, 9043),
    KVT_FULLSCALEROWS_ROW0(1090, UI_CTL_BUTTON, uiFll_Default, &ButtonFllDefault, FULLSCALEROWS_N, FULLSCALEROWS_N),
};

#undef KVT_FULLSCALEROWS_ROW
#undef KVT_FULLSCALEROWS_ROW0

// Apply: the margins of every paper are stored (after deleting the stored ones when the defaults
// were pressed) before the standard Apply frees the table; a store that fails is reported and keeps
// the tab open.
INT_PTR uiDlgFll_Apply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  UiData* data = uiGetUiData(dialog);
  if (data != nullptr && data->imageableArea != nullptr && prp != nullptr) {
    // Stays 0 when the item cannot be read, so the margins are then stored as with full-scale off.
    LONG fullScale = 0;
    kvt::paper::ReadItem(prp->info, 0x183, &fullScale);
    if (local_StoreImageableAreaInfo(data, fullScale == 1) != kMgnOk) {
      uiMsgWindow(dialog, kFullScaleRowsCaption, nullptr, MB_OK | MB_ICONWARNING, kMarginsNotStored, nullptr);
      // A property sheet reads the answer to a notification from DWLP_MSGRESULT, and the nonzero
      // return tells it that the value is set. Returning before uiMsg_Apply keeps the margin table
      // alive for another try.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
      return 1;
    }
  }
  return uiMsg_Apply(dialog, message, wParam, lParam, dialogNo, prp);
}

}  // namespace

const UiControlInfo uiCtlInfoFullScalePrinting = {kFullScaleRowsRows, static_cast<WORD>(std::size(kFullScaleRowsRows)), 0, kFullScaleRowsHelpContext,
                                                  kFullScaleRowsNoHelp, kFullScaleRowsDimOut, 0};

// Dialog number 28 must match the dialog these rows belong to, as handlers fetch their rows by
// dialogNo.
INT_PTR CALLBACK uiDlgFullScalePrinting(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return kvt::paper::PageProc(dialog, message, wParam, lParam, 28, UI_WND_CHILDTAB, kApplySlot, uiDlgFll_Apply);
}

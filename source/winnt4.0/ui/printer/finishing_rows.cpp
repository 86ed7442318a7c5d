// The rows of the finishing dialogs the output page opens: transparency interleaf (10), mixed-size
// stapling (20), cover sheet (21), folding (38), manual tray (40) and the paper type of automatic
// paper selection (41). The picture rows take the picture handlers of the shared pages.
#include "framework/picture_row.h"
#include "framework/picture_tooltip_row.h"
#include "framework/page_proc.h"
#include "framework/ui_layout_queries.h"
#include "printer/finishing_handlers.h"
#include "printer/preview_items.h"
#include "printer/printer_list_params.h"
#include "printer/printer_windows.h"
#include "printer/row_macros.h"

namespace {

// A single pair of zeros that FinishingRowsControls hands to all six dialogs as their help table.
constexpr UiHelpPair kFinishingRowsNoHelp[] = {{0, 0}};

// --- 10 transparency interleaf ------------------------------------------------------------------
constexpr UiDspInfo kInterleaf[] = {{0x0521, UI_PRN_PASS}};
constexpr UiDspInfo kInterleafPaper[] = {{0x01B9, UI_PRN_PASS}};
constexpr UiDspInfo kInterleafTray[] = {{0x0185, UI_PRN_PASS}};
// The interleaf, cover sheet and manual tray rows all bind this item, so the three dialogs show
// the same setting. uiDspCovHelp reads it as well, to look up the duplex availability of the
// chosen paper type.
constexpr UiDspInfo kPaperType[] = {{0x0184, UI_PRN_PASS}};
// The first field of a row is its control id, by which handlers find their window. Rows bound to
// no item write 0 and nullptr where KVT_ITEMS supplies the count and list for the others. The help
// text 1619 binds the same item as the checkbox 1211, so both depend on one setting.
const UiControlTbl kOhpSheetRows[] = {
    {1211, KVT_ITEMS(kInterleaf), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1211, 9084, nullptr},
    {1213, KVT_ITEMS(kInterleafPaper), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1214, 9085, nullptr},
    {1210, KVT_ITEMS(kInterleafTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbOhpBin, 1209, 9086, nullptr},
    {1212, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap_withToolTip, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    kPreviewRow,
    {2711, KVT_ITEMS(kPaperType), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 2710, 9087, nullptr},
    {1619, KVT_ITEMS(kInterleaf), UI_CTL_HELPTEXT, 0, nullptr, &HelpStrOhpHlp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3838, 0, nullptr, UI_CTL_STATICTEXT, 0, uiZoomCondition, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
};

// --- 20 mixed-size stapling ---------------------------------------------------------------------
constexpr UiDspInfo kMixPunchOn[] = {{0x0157, UI_PRN_PASS}};
// uiMixStapleHelp reads this item, the orientation 0x7, the mixed orientation 0x148 and the output
// side 0x1B5 by their ids and not through its own row. An id changed here has to be changed in the
// handlers too, or the hint follows the wrong setting.
constexpr UiDspInfo kFinishingRowsPaperSize[] = {{0x0008, UI_PRN_PASS}};
constexpr UiDspInfo kFinishingRowsOrientation[] = {{0x0007, UI_PRN_PASS}};
constexpr UiDspInfo kMixPaperSize[] = {{0x0147, UI_PRN_PASS}};
constexpr UiDspInfo kMixOrientation[] = {{0x0148, UI_PRN_PASS}};
constexpr UiDspInfo kFinishingRowsOutputSide[] = {{0x01B5, UI_PRN_PASS}};
constexpr UiDspInfo kMixStaplePosition[] = {{0x0156, UI_PRN_PASS}};
// The punch icons of the finishing lists read this same item to choose their column, so a choice
// made with these radio buttons also decides which picture a punch position gets.
constexpr UiDspInfo kFinishingRowsPunchHoles[] = {{0x01BD, UI_PRN_PASS}};
constexpr UiDspInfo kMixStapleOn[] = {{0x0531, UI_PRN_PASS}};
// The checkbox 1531 holds item 0x157, which uiMixPunchHolesNum reads to decide whether to disable
// a button. That handler acts on the control id of the row it is given, so the three radio buttons
// need a row each, although item, handler and radio table are the same. The hint 1524 has no item
// of its own because its handler gathers what it needs.
const UiControlTbl kMixStapleRows[] = {
    {1531, KVT_ITEMS(kMixPunchOn), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9075, nullptr},
    {1529, KVT_ITEMS(kFinishingRowsPaperSize), UI_CTL_COMBOBOX, 0, uiMixPaperSize, &LbCbNormal, 1528, 9076, nullptr},
    {1007, KVT_ITEMS(kFinishingRowsOrientation), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 1175, 9077, nullptr},
    {1530, KVT_ITEMS(kMixPaperSize), UI_CTL_STATICTEXT, 0, nullptr, &TextMixMixPaperSize, 1176, UI_ID_NONE, nullptr},
    {1009, KVT_ITEMS(kMixOrientation), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 1177, 9078, nullptr},
    {1524, 0, nullptr, UI_CTL_STATICTEXT, 0, uiMixStapleHelp, &TextMixMixStapleHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1527, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    kPreviewRow,
    {1779, KVT_ITEMS(kFinishingRowsOutputSide), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 1778, 9079, nullptr},
    {1532, KVT_ITEMS(kMixStaplePosition), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 1178, 9080, nullptr},
    {1780, KVT_ITEMS(kFinishingRowsPunchHoles), UI_CTL_RADIO, 0, uiMixPunchHolesNum, &RadioTblMixPunchHolesNum,
     UI_ID_NONE, UI_ID_NONE, nullptr},
    {1782, KVT_ITEMS(kFinishingRowsPunchHoles), UI_CTL_RADIO, 0, uiMixPunchHolesNum, &RadioTblMixPunchHolesNum,
     UI_ID_NONE, UI_ID_NONE, nullptr},
    {1781, KVT_ITEMS(kFinishingRowsPunchHoles), UI_CTL_RADIO, 0, uiMixPunchHolesNum, &RadioTblMixPunchHolesNum,
     UI_ID_NONE, UI_ID_NONE, nullptr},
    {1533, KVT_ITEMS(kMixStapleOn), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9081, nullptr},
};
// Passed on as a bare pointer without a length, so the closing UI_ID_NONE has to stay last.
constexpr LONG uiDimOutMixStaple[] = {1522, 1523, UI_ID_NONE};

// --- 21 cover sheet -----------------------------------------------------------------------------
constexpr UiDspInfo kFinishingRowsCoverSheet[] = {{0x014C, UI_PRN_PASS}};
constexpr UiDspInfo kFinishingRowsCoverTray[] = {{0x014D, UI_PRN_PASS}};
// The help text 1572 is bound to the cover sheet item, but its handler also weighs the tray,
// duplex and paper type. It shows or hides control 1573 along with it, and that control has no row
// in this table.
const UiControlTbl kCoverSheetRows[] = {
    {1558, KVT_ITEMS(kFinishingRowsCoverSheet), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1557, 9006, nullptr},
    {1560, KVT_ITEMS(kFinishingRowsCoverTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbCovBin, 1559, 9007, nullptr},
    {1562, KVT_ITEMS(kPaperType), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1561, 9008, nullptr},
    {1556, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap_withToolTip, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    kPreviewRow,
    {1572, KVT_ITEMS(kFinishingRowsCoverSheet), UI_CTL_HELPTEXT, 0, uiDspCovHelp, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3838, 0, nullptr, UI_CTL_STATICTEXT, 0, uiZoomCondition, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
};

// --- 38 folding ---------------------------------------------------------------------------------
constexpr UiDspInfo kFinishingRowsFold[] = {{0x01C0, UI_PRN_PASS}};
// The order is fixed by DirectionEntry, which gives position 0 for 0x1C1 and 1 for 0x1C2. Swapping
// the two would make the frame and the radio buttons work on the wrong direction item.
constexpr UiDspInfo kDirections[] = {{0x01C1, UI_PRN_PASS}, {0x01C2, UI_PRN_PASS}};
// Control 1770 is tied to this one item and has no custom handler, so ShowDirection does not
// switch it with the fold kind.
constexpr UiDspInfo kFinishingRowsZFoldDirection[] = {{0x01C1, UI_PRN_PASS}};
// The combo box 1768 sets the fold kind, and the three rows bound to kDirections follow it through
// their handlers. Both radio buttons share one radio table, in which uiFprDirection looks up the
// row's control id to find the matching choice. A button added here without an entry in that table
// would get no label from the handler.
const UiControlTbl kFoldPaperRows[] = {
    {1768, KVT_ITEMS(kFinishingRowsFold), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1767, 9045, nullptr},
    {1772, KVT_ITEMS(kDirections), UI_CTL_DUMMY, 0, uiFprDirectionFrame, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1773, KVT_ITEMS(kDirections), UI_CTL_RADIO, 0, uiFprDirection, &RadioTblFprDirection, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1774, KVT_ITEMS(kDirections), UI_CTL_RADIO, 0, uiFprDirection, &RadioTblFprDirection, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1771, KVT_ITEMS(kFinishingRowsFold), UI_CTL_HELPTEXT, 0, nullptr, &HelpStrFprHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1770, KVT_ITEMS(kFinishingRowsZFoldDirection), UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1766, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};

// --- 40 manual tray, 41 paper type for automatic paper selection ---------------------------------
constexpr UiDspInfo kManualPaperSize[] = {{0x01B6, UI_PRN_PASS}};
// An item of its own, distinct from the paper type 0x184 that the other dialogs bind.
constexpr UiDspInfo kApsPaperType[] = {{0x01C5, UI_PRN_PASS}};
// The icon 3465 binds the same size item as the combo box 3462, so the picture is tied to the
// chosen size.
const UiControlTbl kManualTrayRows[] = {
    {3464, KVT_ITEMS(kPaperType), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 3463, 9082, nullptr},
    {3462, KVT_ITEMS(kManualPaperSize), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 3461, 9083, nullptr},
    {3465, KVT_ITEMS(kManualPaperSize), UI_CTL_ICON, 0, nullptr, &IconMnlOrt, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// Stays an array even with a single row, because FinishingRowsControls accepts nothing but arrays.
const UiControlTbl kPaperTypeForApsRows[] = {
    {3492, KVT_ITEMS(kApsPaperType), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 3491, 9141, nullptr},
};

// The row count is deduced from the array, so adding or removing a row needs no other change. A
// plain pointer would not compile here, which keeps a wrong count from slipping in.
template <size_t N>
constexpr UiControlInfo FinishingRowsControls(const UiControlTbl (&rows)[N], DWORD helpContext, const LONG* dimOut = nullptr) {
  return {rows, static_cast<WORD>(N), 0, helpContext, kFinishingRowsNoHelp, dimOut, 0};
}

// A dialog procedure has no parameter for a dialog number, so the number is built in as a template
// argument and each dialog gets a function of its own.
template <LONG DialogNo>
constexpr DLGPROC kChildProc = uiFrameworkPageProc<DialogNo, UI_WND_CHILDDLG>;

}  // namespace

// A const object at namespace scope is local to its source file unless an earlier declaration
// makes it extern, so these tables and the dialog boxes below need one to be usable elsewhere.
const UiControlInfo uiCtlInfoOhpSheet = FinishingRowsControls(kOhpSheetRows, 1550);
const UiControlInfo uiCtlInfoMixStaple = FinishingRowsControls(kMixStapleRows, 1990, uiDimOutMixStaple);
const UiControlInfo uiCtlInfoCoverSheet = FinishingRowsControls(kCoverSheetRows, 91030);
const UiControlInfo uiCtlInfoFoldPaper = FinishingRowsControls(kFoldPaperRows, 94070);
const UiControlInfo uiCtlInfoManualTray = FinishingRowsControls(kManualTrayRows, 96050);
const UiControlInfo uiCtlInfoPaperTypeForAPS = FinishingRowsControls(kPaperTypeForApsRows, 97030);

// Each child dialog's procedure hands every message to the dispatch of child dialogs with its number.
const UiDialogBox uiDlgBoxOhpSheet = {509, kChildProc<10>, 10, UI_ID_NONE, 0, 0};
// The dialog number stands twice, as the template argument and as the third field. The two have to
// agree, or the procedure would dispatch under another dialog's number.
const UiDialogBox uiDlgBoxMixStaple = {532, kChildProc<20>, 20, UI_ID_NONE, 0x9004, 0};
const UiDialogBox uiDlgBoxCoverSheet = {534, kChildProc<21>, 21, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxFoldPaper = {934, kChildProc<38>, 38, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxManualTray = {3460, kChildProc<40>, 40, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxPaperTypeForAPS = {3490, kChildProc<41>, 41, UI_ID_NONE, 0, 0};

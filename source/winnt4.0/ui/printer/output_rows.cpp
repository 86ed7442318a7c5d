// The output page's rows and the dialog records of its buttons.
#include "framework/picture_row.h"
#include "framework/picture_tooltip_row.h"
#include "framework/button_control.h"
#include "framework/page_proc.h"
#include "framework/ui_layout_queries.h"
#include "printer/finishing_handlers.h"
#include "printer/output_handlers.h"
#include "printer/preview_items.h"
#include "printer/printer_list_params.h"
#include "printer/printer_windows.h"
#include "printer/row_macros.h"

#include <iterator>

namespace {

// Second field of each item record below. A row takes a count and an array, so even a single item
// is wrapped in a one-element list.
constexpr SHORT kPass = UI_PRN_PASS;
// Combo 1016 is bound to this item, and local_CheckAndSolvePaperSourceCnst switches the same item
// and combo, so the two IDs have to change together.
constexpr UiDspInfo kOutputRowsPaperSource[] = {{0x0109, kPass}};
// The ID is written again in kOpenManualTray as the item checked before the dialog opens; keep the
// two alike.
constexpr UiDspInfo kManualTray[] = {{0x9022, kPass}};
constexpr UiDspInfo kPaperTypeForAps[] = {{0x9023, kPass}};
// Shared by row 1004 of the page and by its three variant rows, so the button keeps one item
// whichever cover dialog it opens.
constexpr UiDspInfo kOutputRowsCoverButton[] = {{0x900A, kPass}};
constexpr UiDspInfo kOhpButton[] = {{0x9012, kPass}};
constexpr UiDspInfo kOutputTray[] = {{0x01BC, kPass}};
constexpr UiDspInfo kOutputMethod[] = {{0x014B, kPass}};
constexpr UiDspInfo kCollate[] = {{0x0012, kPass}};
// Belongs to a dummy row without handler, label or help key: the row only ties control 1190 to the
// item.
constexpr UiDspInfo kCollateCarrier[] = {{0x900E, kPass}};
constexpr UiDspInfo kOutputRowsStaple[] = {{0x0140, kPass}};
constexpr UiDspInfo kOutputRowsPunch[] = {{0x0155, kPass}};
// Radios 1763, 1769 and 1764 all name this item and the same radio table, because a radio group is
// written as one row for each button.
constexpr UiDspInfo kOutputRowsPunchHoles[] = {{0x01BD, kPass}};
constexpr UiDspInfo kOutputRowsFold[] = {{0x01C0, kPass}};
// Radios 1765 and 1766 work on this item, while 1767 and 1768 use 0x01C2 with a table of their
// own, so the two directions are set independently.
constexpr UiDspInfo kOutputRowsZFoldDirection[] = {{0x01C1, kPass}};
constexpr UiDspInfo kOutputRowsFoldDirection[] = {{0x01C2, kPass}};
constexpr UiDspInfo kMixStapleButton[] = {{0x9004, kPass}};
constexpr UiDspInfo kOutputRowsWebPage[] = {{0x9021, kPass}};
constexpr UiDspInfo kOutputTrayHelp[] = {{0x010A, kPass}};

// Dialog buttons: the dialog, and the item whose constraints are checked before it opens (0: none).
const UiButtonMakeDisp kOpenOhpSheet = {&uiDlgBoxOhpSheet, 1, 0x9012, 0};
// The ID in the third field is the one row 1003 carries in kMixStapleButton, so the check concerns
// the button's own item.
const UiButtonMakeDisp kOpenMixStaple = {&uiDlgBoxMixStaple, 1, 0x9004, 0};
// Gives no item, so this cover dialog opens without the check on 0x900A that the two cover-insert
// records ask for.
const UiButtonMakeDisp kOutputRowsOpenCoverSheet = {&uiDlgBoxCoverSheet, 0, 0, 0};
const UiButtonMakeDisp kOpenCoverInsert = {&uiDlgBoxCoverInsert, 1, 0x900A, 0};
// Differs from kOpenCoverInsert only in the dialog; the item checked is the same.
const UiButtonMakeDisp kOpenCoverInsertDFinisher = {&uiDlgBoxCoverInsertDFinisher, 1, 0x900A, 0};
const UiButtonMakeDisp kOpenManualTray = {&uiDlgBoxManualTray, 1, 0x9022, 0};
const UiButtonMakeDisp kOpenPaperTypeForAps = {&uiDlgBoxPaperTypeForAPS, 1, 0x9023, 0};
// A row reaches its dialog through a chain of pointers: row, UiButtonParam, UiButtonMakeDisp,
// UiDialogBox. The records are linked by address, so each must be defined before the one that
// points to it and must live as long as the tables.
const UiButtonParam ButtonPprOhpSheet = {UI_BTN_DIALOG, &kOpenOhpSheet, 0};
const UiButtonParam ButtonPprMixStaple = {UI_BTN_DIALOG, &kOpenMixStaple, 0};
const UiButtonParam ButtonPprCoverSheet = {UI_BTN_DIALOG, &kOutputRowsOpenCoverSheet, 0};
const UiButtonParam ButtonPprCoverInsert = {UI_BTN_DIALOG, &kOpenCoverInsert, 0};
const UiButtonParam ButtonPprCoverInsertDFinisher = {UI_BTN_DIALOG, &kOpenCoverInsertDFinisher, 0};
// Row 1006 passes this together with its own handler uiOutManualTray, which comes before the
// generic button handling.
const UiButtonParam ButtonPprManualTray = {UI_BTN_DIALOG, &kOpenManualTray, 0};
const UiButtonParam ButtonPprPreferenceOfPaperType = {UI_BTN_DIALOG, &kOpenPaperTypeForAps, 0};

// The cover button's variant rows, by the cover dialog kind.
const UiControlTbl kCoverSheetButtonRows[] = {
    {1004, KVT_ITEMS(kOutputRowsCoverButton), UI_CTL_BUTTON, 0, nullptr, &ButtonPprCoverSheet, 1004, 9099, &SubIdTbl_Admin},
    {1004, KVT_ITEMS(kOutputRowsCoverButton), UI_CTL_BUTTON, 0, nullptr, &ButtonPprCoverInsert, 1004, 9099, &SubIdTbl_Admin},
    {1004, KVT_ITEMS(kOutputRowsCoverButton), UI_CTL_BUTTON, 0, nullptr, &ButtonPprCoverInsertDFinisher, 1004, 9099,
     &SubIdTbl_Admin},
};
// The count is typed by hand and has to match the array: 3 rows, indexes 0 to 2. The order is
// fixed too, since the cover dialog kind picks the row. Row 1004 passes this table where the plain
// buttons pass a UiButtonParam, so it needs uiOutCoverSheet, which expects a table of variants.
const UiIdTbl UiIdTblCoverSheetBtn = {kCoverSheetButtonRows, 3};

// The picture rows 1187 and 1186 are drawn by the shared picture row handler; 1186 also gives its
// layout icons tooltips.
const UiControlTbl UiIdTblOutput[] = {
    {1016, KVT_ITEMS(kOutputRowsPaperSource), UI_CTL_COMBOBOX, 0, uiOutPprSource, &LbCbPprSource, 1182, 9096, nullptr},
    {1006, KVT_ITEMS(kManualTray), UI_CTL_BUTTON, 0, uiOutManualTray, &ButtonPprManualTray, 1006, 9097,
     &SubIdTbl_AdminDspByControl},
    {1008, KVT_ITEMS(kPaperTypeForAps), UI_CTL_BUTTON, 0, uiOutPreferenceOfPapertype,
     &ButtonPprPreferenceOfPaperType, 1008, 9098, &SubIdTbl_Admin},
    {1004, KVT_ITEMS(kOutputRowsCoverButton), UI_CTL_BUTTON, 0, uiOutCoverSheet, &UiIdTblCoverSheetBtn, 1004, 9099,
     &SubIdTbl_Admin},
    {1001, KVT_ITEMS(kOhpButton), UI_CTL_BUTTON, 0, nullptr, &ButtonPprOhpSheet, 1001, 9100, &SubIdTbl_Admin},
    {1014, KVT_ITEMS(kOutputTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1191, 9101, nullptr},
    {1015, KVT_ITEMS(kOutputMethod), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1181, 9102, nullptr},
    {1031, KVT_ITEMS(kCollate), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1031, 9103, nullptr},
    {1190, KVT_ITEMS(kCollateCarrier), UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1018, KVT_ITEMS(kOutputRowsStaple), UI_CTL_COMBOBOX, 0, nullptr, &Lbcb_Staple, 1184, 9104, nullptr},
    {1019, KVT_ITEMS(kOutputRowsPunch), UI_CTL_COMBOBOX, 0, nullptr, &Lbcb_Punch, 1185, 9105, nullptr},
    {1763, KVT_ITEMS(kOutputRowsPunchHoles), UI_CTL_RADIO, 0, nullptr, &RadioTblPunchHolesNum, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1769, KVT_ITEMS(kOutputRowsPunchHoles), UI_CTL_RADIO, 0, nullptr, &RadioTblPunchHolesNum, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1764, KVT_ITEMS(kOutputRowsPunchHoles), UI_CTL_RADIO, 0, nullptr, &RadioTblPunchHolesNum, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1020, KVT_ITEMS(kOutputRowsFold), UI_CTL_COMBOBOX, 0, nullptr, &Lbcb_FoldPaper, 1189, 9045, nullptr},
    {1765, KVT_ITEMS(kOutputRowsZFoldDirection), UI_CTL_RADIO, 0, nullptr, &RadioTblDirectionOfZ_Folding, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1766, KVT_ITEMS(kOutputRowsZFoldDirection), UI_CTL_RADIO, 0, nullptr, &RadioTblDirectionOfZ_Folding, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1767, KVT_ITEMS(kOutputRowsFoldDirection), UI_CTL_RADIO, 0, nullptr, &RadioTblDirectionOfFolding, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1768, KVT_ITEMS(kOutputRowsFoldDirection), UI_CTL_RADIO, 0, nullptr, &RadioTblDirectionOfFolding, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1003, KVT_ITEMS(kMixStapleButton), UI_CTL_BUTTON, 0, uiOutMixStaple, &ButtonPprMixStaple, 1003, 9106,
     &SubIdTbl_Admin},
    {1187, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1186, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap_withToolTip, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    kPreviewRow,
    {3831, KVT_ITEMS(kOutputRowsWebPage), UI_CTL_BUTTON, 0, uiEWSBtn, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {3801, KVT_ITEMS(kOutputTrayHelp), UI_CTL_HELPTEXT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3838, 0, nullptr, UI_CTL_STATICTEXT, 0, uiZoomCondition, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// Stops the build when a row is added or dropped without this number being changed as well, so
// that a row lost in an edit does not go unnoticed.
static_assert(std::size(UiIdTblOutput) == 26);

constexpr DWORD kOutputHelpContext = 9999;
// An array cannot be empty in C++, so a single zero pair stands for having no help pairs.
constexpr UiHelpPair kOutputRowsNoHelp[] = {{0, 0}};

}  // namespace

// The row count follows the table through std::size and is narrowed to a WORD. The sixth field is
// null because this page gives no dim-out list; the poster and booklet page passes
// uiDimOutPosterbooklet in that place.
const UiControlInfo uiCtlInfoOutput = {UiIdTblOutput, static_cast<WORD>(std::size(UiIdTblOutput)), 0,
                                       kOutputHelpContext, kOutputRowsNoHelp, nullptr, 0};

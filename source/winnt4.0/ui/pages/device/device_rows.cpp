/*
 * Describes three dialogs as constant tables, which the rest of the program reaches through the
 * UiControlInfo records at the end. A row ties a control to the items it can show, its control
 * kind, a handler and a parameter whose type depends on that kind. A button that opens a child
 * dialog gets there through a chain, UiButtonParam to UiButtonMakeDisp to UiDialogBox, declared
 * from the far end so that each record exists before its address is taken. With KVT_FAX_UI set,
 * both root pages gain the same fax line rows.
 */
#include "pages/device/device_rows.h"

#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/simple_controls.h"
#include "pages/device/device_edit_info.h"
#include "pages/device/device_handlers.h"
#include "pages/device_dialogs/font_subst_dialog.h"
#include "pages/device_dialogs/user_paper_dialog.h"

#include <iterator>

namespace {

// Second value of the item entries; the entries of 0x9029 carry 0 instead.
constexpr SHORT kDeviceRowsPasses = 3;
// Fills an id column that has nothing to name, and is also the control id of the custom row in
// kQmrDetailRows, which belongs to no control.
constexpr LONG kDeviceRowsNone = UI_ID_NONE;
const WORD* const kDeviceRowsAdmin = &SubIdTbl_Admin;
// Last column of the owner, password and accounting rows; rows such as 1063 and 3470 carry nullptr
// there.
const WORD* const kByControl = &SubIdTbl_AdminDspByControl;

// The child dialogs the pages' buttons open.
const UiDialogBox kFontSubstBox = {513, uiDlgFontSubst, 23, kDeviceRowsNone, 0, 0};
const UiDialogBox kUserPaperBox = {514, uiDlgUserDefine, 24, kDeviceRowsNone, 0, 0};
// The dialog number stands here twice, as the template argument that selects the page procedure
// and as a field of the record, so both have to change together.
const UiDialogBox kQmrDetailBox = {3520, uiFrameworkPageProc<47, UI_WND_CHILDDLG>, 47, kDeviceRowsNone, 0, 0};
const UiButtonMakeDisp kFontSubst = {&kFontSubstBox, 0, 0, 0};
const UiButtonMakeDisp kUserPaper = {&kUserPaperBox, 0, 0, 0};
const UiButtonMakeDisp kQmrDetail = {&kQmrDetailBox, 0, 0, 0};
// The first field decides what the pointer is: UI_BTN_DIALOG goes with a UiButtonMakeDisp, while
// the default and OK kinds take nullptr.
const UiButtonParam ButtonIntSubFont = {UI_BTN_DIALOG, &kFontSubst, 0};
const UiButtonParam ButtonIntUserDef = {UI_BTN_DIALOG, &kUserPaper, 0};
const UiButtonParam ButtonQMRDetail = {UI_BTN_DIALOG, &kQmrDetail, 0};
const UiButtonParam IntDefaultButton = {UI_BTN_DEFAULT, nullptr, 0};
const UiButtonParam IntOKButton = {UI_BTN_OK, nullptr, 0};

// Shared by the combo boxes of all three tables; a combo that needs other settings needs its own
// record, since a change here reaches all of them.
const UiLbCbParam DeviceRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};

// Edit 1343 appears in two dialogs with a separate edit description in each: this one on the
// settings page, EditInfoOwnerNameQMR in the detail dialog. A change to one does not reach the
// other.
const UiEditTbl EditTblIntOwnerName = {&EditInfoOwnerName};
const UiEditTbl EditTblIntOwnerNameQMR = {&EditInfoOwnerNameQMR};
// Edit 1347 is split the same way: this description on the settings page,
// EditInfoConfirmUserIDPassword in the detail dialog.
const UiEditTbl EditTblIntJobOwnerPassword = {&EditInfoJobOwnerPassword};
const UiEditTbl EditTblConfirmUserIDPassword = {&EditInfoConfirmUserIDPassword};
const UiEditTbl EditTblAccountID = {&EditInfoAccountID};
const UiEditTbl EditTblChargeUserID = {&EditInfoChargeUserID};
const UiEditTbl EditTblChargeUserIDPassword = {&EditInfoChargeUserIDPassword};

constexpr LONG kSettingTypeButtons[] = {3521, 3524};
// The 2 is written by hand and has to follow the length of kSettingTypeButtons.
const UiRadioTbl RadioTblSettingType = {2, kSettingTypeButtons};

constexpr UiDspInfo kAccountMode[] = {{0x142B, kDeviceRowsPasses}};
// A list with several entries names the alternatives one control can stand for, and the row's
// handler selects among them; here combo 1061 covers 0x1407 and 0x143A.
constexpr UiDspInfo kOwnerKind[] = {{0x1407, kDeviceRowsPasses}, {0x143A, kDeviceRowsPasses}};
// The closing 0x9029 is the same item the option page switches its name edit to when there is no
// name to edit.
constexpr UiDspInfo kOwnerName[] = {{0x9017, kDeviceRowsPasses}, {0x1401, kDeviceRowsPasses}, {0x141E, kDeviceRowsPasses}, {0x9029, 0}};
constexpr UiDspInfo kPassword[] = {
    {0x141C, kDeviceRowsPasses}, {0x1420, kDeviceRowsPasses}, {0x1429, kDeviceRowsPasses}, {0x1428, kDeviceRowsPasses}, {0x9029, 0}};
constexpr UiDspInfo kHeaderLock[] = {{0x1412, kDeviceRowsPasses}};
constexpr UiDspInfo kJobLock[] = {{0x1421, kDeviceRowsPasses}};
constexpr UiDspInfo kDeviceRowsUseAltQmr[] = {{0x1442, kDeviceRowsPasses}};
// Rows 3521 and 3524 both use this list and the same radio table, so either button of the pair
// works on the same item.
constexpr UiDspInfo kDeviceRowsSettingType[] = {{0x142C, kDeviceRowsPasses}, {0x142D, kDeviceRowsPasses}};
constexpr UiDspInfo kDeviceRowsAccountID[] = {{0x142E, kDeviceRowsPasses}, {0x142F, kDeviceRowsPasses}};
constexpr UiDspInfo kChargeUserID[] = {{0x143B, kDeviceRowsPasses}, {0x143C, kDeviceRowsPasses}};
constexpr UiDspInfo kChargePassword[] = {{0x143D, kDeviceRowsPasses}, {0x143E, kDeviceRowsPasses}};
constexpr UiDspInfo kAskOwner[] = {{0x1430, kDeviceRowsPasses}, {0x1431, kDeviceRowsPasses}};
constexpr UiDspInfo kAskAccount[] = {{0x1432, kDeviceRowsPasses}, {0x1433, kDeviceRowsPasses}};
constexpr UiDspInfo kAskCharge[] = {{0x1434, kDeviceRowsPasses}, {0x1435, kDeviceRowsPasses}};

// Expands to two initializers, the count and the pointer: KVT_ROWS(kOwnerName) becomes 4,
// kOwnerName. The argument must be a real array, because std::size does not compile for a pointer;
// a row without items writes 0, nullptr itself.
#define KVT_ROWS(items) static_cast<DWORD>(std::size(items)), items

#if KVT_FAX_UI
const UiDialogBox kPortFaxBox = {4800, uiFrameworkPageProc<45, UI_WND_CHILDDLG>, 45, kDeviceRowsNone, 0, 0};
const UiButtonMakeDisp kPortFax = {&kPortFaxBox, 0, 0, 0};
const UiButtonParam ButtonIntPortFax = {UI_BTN_DIALOG, &kPortFax, 0};
constexpr UiDspInfo kDeviceRowsOutsideNumber[] = {{0x1415, kDeviceRowsPasses}};
constexpr UiDspInfo kDeviceRowsExtensionNumber[] = {{0x1417, kDeviceRowsPasses}};
constexpr UiDspInfo kPortItem[] = {{0x9025, kDeviceRowsPasses}};
constexpr UiDspInfo kFaxInDocument[] = {{0x1439, kDeviceRowsPasses}};
// The fax line rows both root pages share.
#define KVT_FAX_LINE_ROWS                                                                                           \
  {4610, KVT_ROWS(kDeviceRowsOutsideNumber), UI_CTL_EDIT, 0, uiEditNumForFaxCont, EditInfoOutsideNumber, 4615, 9065, nullptr}, \
      {4611, KVT_ROWS(kDeviceRowsExtensionNumber), UI_CTL_EDIT, 0, uiEditNumForFaxCont, EditInfoExtensionNumber, 4616, 9066,   \
       nullptr},                                                                                                     \
      {3477, KVT_ROWS(kPortItem), UI_CTL_BUTTON, 0, nullptr, &ButtonIntPortFax, 3477, 9246, kDeviceRowsAdmin},            \
      {3478, KVT_ROWS(kFaxInDocument), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3478, 9248, kDeviceRowsAdmin},
#else
#define KVT_FAX_LINE_ROWS
#endif

// Root page that edits the owner kind, name and password directly. The shared fax rows bring their
// own trailing comma and expand to nothing without KVT_FAX_UI, so a row added after them needs no
// comma in front.
const UiControlTbl kInitRows[] = {
    {3474, KVT_ROWS(kAccountMode), UI_CTL_COMBOBOX, 0, nullptr, &DeviceRowsLbCbNormal, 3473, 9300, nullptr},
    {1061, KVT_ROWS(kOwnerKind), UI_CTL_COMBOBOX, 0, uiInitChangeDdmIDProc, &DeviceRowsLbCbNormal, 1298, 9060, kByControl},
    {1343, KVT_ROWS(kOwnerName), UI_CTL_EDIT, 0, uiInitConstDetailSetForEdit, &EditTblIntOwnerName, 1299, 9061,
     kByControl},
    {1064, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonIntSubFont, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1065, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonIntUserDef, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1347, KVT_ROWS(kPassword), UI_CTL_EDIT, 0, uiInitJobOwnerPasswordProc, &EditTblIntJobOwnerPassword, 1300, 9062,
     kByControl},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiIntDefaultButton, &IntDefaultButton, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1063, KVT_ROWS(kHeaderLock), UI_CTL_COMBOBOX, 0, nullptr, &DeviceRowsLbCbNormal, 1301, 9063, nullptr},
    {3470, KVT_ROWS(kJobLock), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3470, 9064, nullptr},
    KVT_FAX_LINE_ROWS};

// Root page that replaces the owner and password controls with button 3581, which opens the detail
// dialog. Combo 3474 has a handler of its own here, unlike in kInitRows, so a change of the
// account mode takes another path on this page.
const UiControlTbl kInitQmrRows[] = {
    {3479, KVT_ROWS(kDeviceRowsUseAltQmr), UI_CTL_CHECKBOX, 0, uiInitUseAltQMR, nullptr, 3479, 9262, nullptr},
    {3474, KVT_ROWS(kAccountMode), UI_CTL_COMBOBOX, 0, uiInitAccountMode, &DeviceRowsLbCbNormal, 3473, 9300, nullptr},
    {3581, 0, nullptr, UI_CTL_BUTTON, 0, uiInitBtnQMR, &ButtonQMRDetail, kDeviceRowsNone, kDeviceRowsNone, kByControl},
    {1064, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonIntSubFont, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1065, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonIntUserDef, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiIntDefaultButton, &IntDefaultButton, kDeviceRowsNone, kDeviceRowsNone, kDeviceRowsAdmin},
    {1063, KVT_ROWS(kHeaderLock), UI_CTL_COMBOBOX, 0, nullptr, &DeviceRowsLbCbNormal, 1301, 9063, nullptr},
    {3470, KVT_ROWS(kJobLock), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3470, 9064, nullptr},
    KVT_FAX_LINE_ROWS};

// Detail dialog behind button 3581. Its controls use the owner and password item lists of
// kInitRows, so a change to those lists affects both places. Button 3533 shares its parameter with
// 1090 of the root pages but has no handler of its own.
const UiControlTbl kQmrDetailRows[] = {
    {3521, KVT_ROWS(kDeviceRowsSettingType), UI_CTL_RADIO, 0, uiInitChangeDdmIDProc, &RadioTblSettingType, kDeviceRowsNone, 9301,
     kByControl},
    {3524, KVT_ROWS(kDeviceRowsSettingType), UI_CTL_RADIO, 0, uiInitChangeDdmIDProc, &RadioTblSettingType, kDeviceRowsNone, 9306,
     kByControl},
    {1061, KVT_ROWS(kOwnerKind), UI_CTL_COMBOBOX, 0, uiInitChangeDdmIDProc, &DeviceRowsLbCbNormal, 1298, 9302, kByControl},
    {1343, KVT_ROWS(kOwnerName), UI_CTL_EDIT, 0, uiInitConstDetailSetForEdit, &EditTblIntOwnerNameQMR, 1299, 9303,
     kByControl},
    {1347, KVT_ROWS(kPassword), UI_CTL_EDIT, 0, uiInitJobOwnerPasswordProc, &EditTblConfirmUserIDPassword, 1300,
     9304, kByControl},
    {3523, KVT_ROWS(kDeviceRowsAccountID), UI_CTL_EDIT, 0, uiInitChangeDdmIDProc, &EditTblAccountID, 3522, 9305, kByControl},
    {3531, KVT_ROWS(kChargeUserID), UI_CTL_EDIT, 0, uiInitChangeDdmIDProc, &EditTblChargeUserID, 3529, 9252,
     kByControl},
    {3532, KVT_ROWS(kChargePassword), UI_CTL_EDIT, 0, uiInitChangeDdmIDProc, &EditTblChargeUserIDPassword, 3530,
     9253, kByControl},
    {3525, KVT_ROWS(kAskOwner), UI_CTL_CHECKBOX, 0, uiInitChangeDdmIDProc, nullptr, 3525, 9307, kByControl},
    {3526, KVT_ROWS(kAskAccount), UI_CTL_CHECKBOX, 0, uiInitChangeDdmIDProc, nullptr, 3526, 9308, kByControl},
    {3527, KVT_ROWS(kAskCharge), UI_CTL_CHECKBOX, 0, uiInitChangeDdmIDProc, nullptr, 3527, 9309, kByControl},
    {3534, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &IntOKButton, kDeviceRowsNone, kDeviceRowsNone, kByControl},
    {3533, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &IntDefaultButton, kDeviceRowsNone, kDeviceRowsNone, kByControl},
    // Last: what it dims stays dimmed after the controls showed their states.
    {kDeviceRowsNone, 0, nullptr, UI_CTL_CUSTOM, 0, uiDlgInitQMRDisplayInit, nullptr, kDeviceRowsNone, kDeviceRowsNone, kByControl},
};

constexpr UiHelpPair kDeviceRowsNoHelp[] = {{0, 0}};
constexpr DWORD kDeviceRowsRootHelp = 9999, kQmrDetailHelp = 42570;

}  // namespace

// The count is taken from the array, so it follows the build: 13 rows with the fax lines, 9
// without. The extern declarations in device_rows.h give these constants external linkage; without
// that include, const would keep them private to this source and other sources could not link to
// them.
const UiControlInfo uiCtlInfoInit = {kInitRows, static_cast<WORD>(std::size(kInitRows)), 0, kDeviceRowsRootHelp, kDeviceRowsNoHelp,
                                     nullptr, 0};
const UiControlInfo uiCtlInfoInitQMR = {kInitQmrRows, static_cast<WORD>(std::size(kInitQmrRows)), 0, kDeviceRowsRootHelp,
                                        kDeviceRowsNoHelp, nullptr, 0};
const UiControlInfo uiCtlInfoQMRDetail = {kQmrDetailRows, static_cast<WORD>(std::size(kQmrDetailRows)), 0,
                                          kQmrDetailHelp, kDeviceRowsNoHelp, nullptr, 0};

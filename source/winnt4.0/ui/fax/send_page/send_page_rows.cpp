/*
 * Describes the base fax send page as data: a table of rows ties each control to its item, control
 * type, handler, parameter and help number. The framework gets all of it through uiCtlInfoBase,
 * the only name here outside the unnamed namespace. Buttons that open a child dialog reach it
 * through a chain of tables, from button parameter to display record to dialog box. The
 * communication settings button has two such chains, one for each fax controller kind, held in a
 * small table of its own. The tables point at each other and live as long as the program, so
 * nothing has to be created or freed.
 */
#include "fax/button_file_fax.h"
#include "fax/edit_info_fax.h"
#include "fax/qvt_search_dialog.h"
#include "fax/send_page/send_page.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/msg_info.h"
#include "framework/page_proc.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"

namespace {

// Shared by the items of this page: each takes part both when the page is activated and when a
// value changes.
constexpr SHORT kSendPageRowsPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr DWORD kSendPageRowsHelpContext = 9999;

// Each of these arrays holds one item, which is why the rows that use them give a count of 1. A
// handler that reads dsp[0] relies on that count.
constexpr UiDspInfo kNumberKind[] = {{0x702, kSendPageRowsPasses}};
constexpr UiDspInfo kNumber[] = {{0x703, kSendPageRowsPasses}};
constexpr UiDspInfo kSendPageRowsName[] = {{0x705, kSendPageRowsPasses}};
constexpr UiDspInfo kSendPageRowsCompany[] = {{0x706, kSendPageRowsPasses}};
constexpr UiDspInfo kComSet[] = {{0x9007, kSendPageRowsPasses}};
constexpr UiDspInfo kAddressBook[] = {{0x707, kSendPageRowsPasses}};
constexpr UiDspInfo kSendLater[] = {{0x708, kSendPageRowsPasses}};
// Hour and minute are each used by two rows, the edit and its spin control, so both work on the
// same value. The time display in the entry handlers names 0x709 and 0x70A directly and has to
// change with them.
constexpr UiDspInfo kSendPageRowsHour[] = {{0x709, kSendPageRowsPasses}};
constexpr UiDspInfo kSendPageRowsMinute[] = {{0x70A, kSendPageRowsPasses}};
constexpr UiDspInfo kQuality[] = {{0x70B, kSendPageRowsPasses}};
constexpr UiDspInfo kSendPageRowsCoverSheet[] = {{0x178, kSendPageRowsPasses}};
constexpr UiDspInfo kSendPageRowsCoverButton[] = {{0x9008, kSendPageRowsPasses}};

const UiLbCbParam kSendPageRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiEditTbl kEditTblName = {&EditInfoName};
const UiEditTbl kEditTblCompany = {&EditInfoCompany};
constexpr UiEditNum kWholeNumber = {0, 0};
// An unsigned whole number of at most two characters, which fits the two digits that the time
// display writes, such as "07".
const UiEditInfo kEditInfoSendTime = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED, 2, nullptr, &kWholeNumber,
                                      UI_EDIT_CHECK_ALL};
const UiEditTbl kEditTblSendTime = {&kEditInfoSendTime};
const UiButtonParam kButtonBase = {UI_BTN_OPENFILE, &BtnOpenFileTblBase, 0};
const UiButtonParam kBasDefaultButton = {UI_BTN_DEFAULT, nullptr, 0};

// The child dialogs the page's buttons open.
const UiDialogBox kComSetBox = {4400, uiFrameworkPageProc<31, UI_WND_CHILDDLG>, 31, UI_ID_NONE, 0, 0};
const UiDialogBox kComSetSimpleBox = {4423, uiFrameworkPageProc<49, UI_WND_CHILDDLG>, 49, UI_ID_NONE, 0, 0};
const UiDialogBox kCoverSheetBox = {4100, uiFrameworkPageProc<30, UI_WND_CHILDDLG>, 30, UI_ID_NONE, 0, 0};
// The middle link of the chain: the button parameter points to this record and this record to the
// dialog box.
const UiButtonMakeDisp kOpenComSet = {&kComSetBox, 0, 0, 0};
const UiButtonMakeDisp kOpenComSetSimple = {&kComSetSimpleBox, 0, 0, 0};
const UiButtonMakeDisp kSendPageRowsOpenCoverSheet = {&kCoverSheetBox, 0, 0, 0};
const UiButtonParam kComSetButton = {UI_BTN_DIALOG, &kOpenComSet, 0};
const UiButtonParam kComSetSimpleButton = {UI_BTN_DIALOG, &kOpenComSetSimple, 0};
const UiButtonParam kButtonBasFaxCoverSheet = {UI_BTN_DIALOG, &kSendPageRowsOpenCoverSheet, 0};

// By fax controller kind: the plain controller's dialog 31, the simple controller's dialog 49.
const UiControlTbl kSendPageRowsComSetRows[] = {
    {4022, 1, kComSet, UI_CTL_BUTTON, 0, nullptr, &kComSetButton, UI_ID_NONE, 9164, &SubIdTbl_Admin},
    {4022, 1, kComSet, UI_CTL_BUTTON, 0, nullptr, &kComSetSimpleButton, UI_ID_NONE, 9164, &SubIdTbl_Admin},
};
// The count is written by hand and must follow the number of rows in the table above.
const UiIdTbl UiIdTblBasComSetBtn = {kSendPageRowsComSetRows, 2};

// One row for each control, and a first row without a control for the handler of the page as a
// whole. Where a handler is given it receives the row's messages with the row and its parameter;
// the rows with a null handler leave the work to their control type. The row of 4022 passes the
// table of two alternatives instead of a button parameter, and those alternatives repeat its item,
// help number and sub-id table, so a change to one belongs in all three.
const UiControlTbl kSendPageRowsRows[] = {
    {UI_ID_NONE, 0, nullptr, UI_CTL_CUSTOM, 0, uiBaseFunc, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4002, 0, nullptr, UI_CTL_LISTBOX, 0, uiSendList, nullptr, UI_ID_NONE, 9155, nullptr},
    {4007, 0, nullptr, UI_CTL_CUSTOM, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4006, 0, nullptr, UI_CTL_BUTTON, 0, uiDeleteSendListButton, nullptr, UI_ID_NONE, 9156, nullptr},
    {4004, 0, nullptr, UI_CTL_BUTTON, 0, uiEditSendListButton, nullptr, UI_ID_NONE, 9157, nullptr},
    {4003, 0, nullptr, UI_CTL_BUTTON, 0, uiAddSendListButton, nullptr, UI_ID_NONE, 9158, nullptr},
    {4016, 1, kNumberKind, UI_CTL_COMBOBOX, 0, uiNumberKindCombBox, &kSendPageRowsLbCbNormal, 4030, 9159, nullptr},
    {4018, 1, kNumber, UI_CTL_EDIT, 0, uiFaxNumberEditBox, nullptr, 4031, 9160, nullptr},
    {4019, 1, kSendPageRowsName, UI_CTL_EDIT, 0, uiFaxEntryEdit, &kEditTblName, 4033, 9162, nullptr},
    {4021, 1, kSendPageRowsCompany, UI_CTL_EDIT, 0, uiBasCompanyEditBox, &kEditTblCompany, 4034, 9163, nullptr},
    {4020, 0, nullptr, UI_CTL_CUSTOM, 0, uiSendInfoTextGroup, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4022, 1, kComSet, UI_CTL_BUTTON, 0, uiOpenComSet, &UiIdTblBasComSetBtn, UI_ID_NONE, 9164, &SubIdTbl_Admin},
    {4005, 0, nullptr, UI_CTL_BUTTON, 0, uiAddAddressButton, nullptr, UI_ID_NONE, 9165, nullptr},
    {4008, 1, kAddressBook, UI_CTL_COMBOBOX, 0, uiAddressFileEdit, nullptr, UI_ID_NONE, 9166, nullptr},
    {4009, 0, nullptr, UI_CTL_BUTTON, 0, uiAddressFileReffer, &kButtonBase, UI_ID_NONE, 9167, nullptr},
    {4010, 1, kSendLater, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9168, nullptr},
    {4012, 1, kSendPageRowsHour, UI_CTL_SPIN, 0, uiSetSendTimeSpin, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4011, 1, kSendPageRowsHour, UI_CTL_EDIT, 0, uiSendTimeEditBox, &kEditTblSendTime, 4032, 9249, nullptr},
    {4014, 1, kSendPageRowsMinute, UI_CTL_SPIN, 0, uiSetSendTimeSpin, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4015, 1, kSendPageRowsMinute, UI_CTL_EDIT, 0, uiSendTimeEditBox, &kEditTblSendTime, 4036, 9250, nullptr},
    {4013, 1, kQuality, UI_CTL_COMBOBOX, 0, nullptr, &kSendPageRowsLbCbNormal, 4037, 9169, nullptr},
    {4023, 1, kSendPageRowsCoverSheet, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9170, nullptr},
    {4024, 1, kSendPageRowsCoverButton, UI_CTL_BUTTON, 0, uiOpenFaxCoverSheet, &kButtonBasFaxCoverSheet, UI_ID_NONE, 9171,
     &SubIdTbl_AdminDspByControl},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiBaseDefaultButton, &kBasDefaultButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4027, 0, nullptr, UI_CTL_PICTURE, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4026, 0, nullptr, UI_CTL_PICTURE, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4028, 0, nullptr, UI_CTL_PICTURE, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4041, 0, nullptr, UI_CTL_BUTTON, 0, uiExeFaxToolButton, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    // The phone-book search over the address-book file, a child dialog like the others.
    {4042, 0, nullptr, UI_CTL_BUTTON, 0, uiOpenAddressFile, &ButtonAddressFile, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// Stops the build when a row is added or lost by accident; a deliberate change has to alter the
// number too.
static_assert(std::size(kSendPageRowsRows) == 29);

// Repeats the control and help numbers of the rows that have a help number, 18 pairs in all, and
// ends with a pair of zeros. Rows with UI_ID_NONE as their help number are left out. A row that
// gains, loses or changes its help number needs the same change here.
constexpr UiHelpPair kUiHelpBase[] = {
    {4002, 9155}, {4006, 9156}, {4004, 9157}, {4003, 9158}, {4016, 9159}, {4018, 9160}, {4019, 9162},
    {4021, 9163}, {4022, 9164}, {4005, 9165}, {4008, 9166}, {4009, 9167}, {4010, 9168}, {4013, 9169},
    {4023, 9170}, {4024, 9171}, {4011, 9249}, {4015, 9250}, {0, 0},
};

}  // namespace

// The row count is taken from the array itself, so it cannot differ from the table.
const UiControlInfo uiCtlInfoBase = {kSendPageRowsRows, static_cast<WORD>(std::size(kSendPageRowsRows)), 0, kSendPageRowsHelpContext, kUiHelpBase,
                                     nullptr, 0};

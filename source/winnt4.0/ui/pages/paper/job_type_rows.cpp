/*
 * Holds the row tables that tie the controls of the four job-type dialogs to their items and to
 * the handlers in job_type.cpp, and the dialog procedures that run them. A message enters through
 * one of the four procedures, goes through JobTypeProc to the shared PageProc with its dialog
 * number, and reaches a control through the row that names its handler. The dialogs share the
 * document name rows and one init function, so a change to either shows in all four.
 */
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/simple_controls.h"
#include "pages/paper/job_type.h"
#include "pages/paper/paper_common.h"
#include "pages/paper/paper_rows.h"

namespace {

constexpr LONG JOBTYPEROWS_N = UI_ID_NONE;
constexpr UiHelpPair kJobTypeRowsNoHelp[] = {{0, 0}};
constexpr int kInitDialogSlot = 1;

constexpr UiDspInfo kJobTypeRowsUserId[] = {{0x1409, 3}};
// Both password items sit in one row because one edit control serves them; the handler looks up
// the item for the model by its ID, so it must stay listed here.
constexpr UiDspInfo kJobTypeRowsPasswords[] = {{0x140A, 3}, {0x1427, 3}};
constexpr UiDspInfo kJobTypeRowsHour[] = {{0x1C3, 3}};
constexpr UiDspInfo kJobTypeRowsMinute[] = {{0x1C4, 3}};
constexpr UiDspInfo kJobTypeRowsBoxNumber[] = {{0x1B3, 3}};
constexpr UiDspInfo kBoxPasswords[] = {{0x1B4, 3}, {0x742, 3}};
constexpr UiDspInfo kDocNameKind[] = {{0x14F, 3}};
constexpr UiDspInfo kDocName[] = {{0x727, 3}};

// Only rows whose handler passes param on to the common handler need such a table. The user ID,
// password and document name rows have nullptr there, since their handlers choose the record by
// capability. The box number handler also uses EditInfoStowelBoxNum directly for its own check, so
// both must name the same record.
const UiEditTbl EditTblDlyHour = {&EditInfoDlyHour};
const UiEditTbl EditTblDlyMinute = {&EditInfoDlyMinute};
const UiEditTbl EditTblStowelBoxNum = {&EditInfoStowelBoxNum};
const UiButtonParam StowelButtonOK = {UI_BTN_OK, nullptr, 0};

// std::size needs a real array, so the item count always fits the list given. A row without items
// cannot use this macro and is written out in full, as the OK button of kStowelRows is.
#define KVT_JOBTYPEROWS_ROW(id, dsp, type, custom, param, label, key, sub) \
  {id, static_cast<DWORD>(std::size(dsp)), dsp, type, 0, custom, param, label, key, sub}

// Expands to two rows with no comma after the last, so it is used like a single row in each table.
#define KVT_COMMON_ROWS                                                                                        \
  KVT_JOBTYPEROWS_ROW(1553, kDocNameKind, UI_CTL_COMBOBOX, nullptr, &LbCbNormal, 1547, 9210, nullptr),                    \
      KVT_JOBTYPEROWS_ROW(1552, kDocName, UI_CTL_EDIT, uiDspSec_ChangeSecurityDocNameEditTbl, nullptr, 1548, 9211, nullptr)

const UiControlTbl kSecurityRows[] = {
    KVT_JOBTYPEROWS_ROW(1549, kJobTypeRowsUserId, UI_CTL_EDIT, uiSecDsp_UserNameEditBox, nullptr, 1545, 9209, nullptr),
    KVT_JOBTYPEROWS_ROW(1550, kJobTypeRowsPasswords, UI_CTL_EDIT, uiDspSec_PasswordEditBox, nullptr, 1546, 9142, nullptr),
    KVT_COMMON_ROWS,
};
const UiControlTbl kSampleRows[] = {
    KVT_JOBTYPEROWS_ROW(1549, kJobTypeRowsUserId, UI_CTL_EDIT, uiSecDsp_UserNameEditBox, nullptr, 1545, 9209, nullptr),
    KVT_COMMON_ROWS,
};
// Each edit and its spin name the same item array, so typing and scrolling change one stored
// value. The spin handler takes its item from the first entry of that array.
const UiControlTbl kDelayRows[] = {
    KVT_JOBTYPEROWS_ROW(3371, kJobTypeRowsHour, UI_CTL_EDIT, uiDlyDsp_TimeEditBox, &EditTblDlyHour, 3370, 9022, nullptr),
    KVT_JOBTYPEROWS_ROW(3374, kJobTypeRowsMinute, UI_CTL_EDIT, uiDlyDsp_TimeEditBox, &EditTblDlyMinute, 3373, 9023, nullptr),
    KVT_JOBTYPEROWS_ROW(3372, kJobTypeRowsHour, UI_CTL_SPIN, uiDlyDsp_TimeSpin, &SpinTbl_Common, JOBTYPEROWS_N, JOBTYPEROWS_N, nullptr),
    KVT_JOBTYPEROWS_ROW(3375, kJobTypeRowsMinute, UI_CTL_SPIN, uiDlyDsp_TimeSpin, &SpinTbl_Common, JOBTYPEROWS_N, JOBTYPEROWS_N, nullptr),
    KVT_COMMON_ROWS,
};
const UiControlTbl kStowelRows[] = {
    KVT_JOBTYPEROWS_ROW(1557, kJobTypeRowsBoxNumber, UI_CTL_EDIT, uiStowelBoxNumDsp_Proc, &EditTblStowelBoxNum, 1551, 9070, nullptr),
    KVT_JOBTYPEROWS_ROW(1558, kBoxPasswords, UI_CTL_EDIT, uiStowelBoxPasswordDsp_Proc, nullptr, 1556, 9071, nullptr),
    KVT_COMMON_ROWS,
    {1092, 0, nullptr, UI_CTL_BUTTON, 0, uiStowelDsp_OKButton, &StowelButtonOK, JOBTYPEROWS_N, JOBTYPEROWS_N, &ComSubIdTbl_Admin},
};

#undef KVT_COMMON_ROWS
#undef KVT_JOBTYPEROWS_ROW

// A dialog procedure has no parameter for its own number, so the number is fixed at compile time
// and each instance passes it to PageProc. The named functions below give each instance a plain
// symbol.
template <LONG DialogNo>
INT_PTR CALLBACK JobTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return kvt::paper::PageProc(dialog, message, wParam, lParam, DialogNo, UI_WND_CHILDDLG, kInitDialogSlot,
                              uiDlgPrintTypeCommon_InitDialog);
}

}  // namespace

// The row count is taken from the array, so a row added above is included without a change here.
const UiControlInfo uiCtlInfoSecurityPrint = {kSecurityRows, static_cast<WORD>(std::size(kSecurityRows)), 0, 90080,
                                              kJobTypeRowsNoHelp, nullptr, 0};
const UiControlInfo uiCtlInfoSamplePrint = {kSampleRows, static_cast<WORD>(std::size(kSampleRows)), 0, 90150,
                                            kJobTypeRowsNoHelp, nullptr, 0};
const UiControlInfo uiCtlInfoDelayPrint = {kDelayRows, static_cast<WORD>(std::size(kDelayRows)), 0, 90160, kJobTypeRowsNoHelp,
                                           nullptr, 0};
const UiControlInfo uiCtlInfoStowelPrint = {kStowelRows, static_cast<WORD>(std::size(kStowelRows)), 0, 90170,
                                            kJobTypeRowsNoHelp, nullptr, 0};

INT_PTR CALLBACK uiDlgSecurityPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return JobTypeProc<22>(dialog, message, wParam, lParam);
}
INT_PTR CALLBACK uiDlgSamplePrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return JobTypeProc<42>(dialog, message, wParam, lParam);
}
INT_PTR CALLBACK uiDlgDelayPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return JobTypeProc<43>(dialog, message, wParam, lParam);
}
INT_PTR CALLBACK uiDlgStowelPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return JobTypeProc<44>(dialog, message, wParam, lParam);
}

// The third field repeats the number given to JobTypeProc by the procedure beside it, for example
// 22 with uiDlgSecurityPrint; the two have to change together.
const UiDialogBox uiDlgBoxSecurityPrint = {533, uiDlgSecurityPrint, 22, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxSamplePrint = {3340, uiDlgSamplePrint, 42, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxStowelPrint = {3400, uiDlgStowelPrint, 44, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxDelayPrint = {3377, uiDlgDelayPrint, 43, UI_ID_NONE, 0, 0};

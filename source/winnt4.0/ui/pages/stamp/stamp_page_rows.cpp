// The control rows of the stamp page (dialog 17) and the records its buttons and edits use.
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "pages/stamp/header_print.h"
#include "pages/stamp/stamp_editor.h"
#include "pages/stamp/stamp_edit_info.h"
#include "pages/stamp/stamp_page.h"
#include "pages/stamp/stamp_preview_row.h"

namespace {

// Rows whose item carries this mask take part in both the activation and the change pass.
constexpr SHORT kStampPageRowsBothPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr DWORD kPageHelp = 9999;

const UiLbCbParam kStampPageRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiEditTbl EditTblFormDirectory = {&EditInfoFormDirectory};
const UiEditTbl EditTblFormRegName = {&EditInfoFormRegName};
const UiEditTbl EditTblFormUseName = {&EditInfoFormUseName};

// The sum 127 + 1 + 8 + 4 is 140 characters: the folder, a backslash, the name, and a dot with a
// three-letter extension. The two lengths match the limits of uiStampFormPath. Items 0x0725 and
// 0x0152 are the same ones the folder and registration-name edits show, so a file picked here
// appears in both edits.
const UiOpenFileTbl BtnOpenFileTblFormDir = {
    449, 450, 1, 8, 127, 127 + 1 + 8 + 4, 448, 0, 0, UI_ID_NONE, 0, 726, static_cast<DWORD>(-1), 451, nullptr,
    0x0725, 0x0152, 0, UI_OFN_CHECK_FOLDER_LENGTH | UI_OFN_CHECK_NAME_LENGTH | UI_OFN_STORE_WITHOUT_EXTENSION,
    nullptr, nullptr, 0};

// New and edit are separate boxes with their own procedures, yet both buttons go through
// uiStampNewEditButton, which tells them apart only by the row's control id.
const UiDialogBox kStampNewBox = {525, uiDlgStampNew, 18, 423, 0, 0};
const UiDialogBox kStampEditBox = {525, uiDlgStampEdit, 19, 424, 0, 0};
const UiDialogBox kHeaderBox = {536, uiDlgHeaderPrint, 25, UI_ID_NONE, 0, 0};
// The ids 0x9001 and 0x9002 must stay equal to those in kNewItem and kEditItem below, which tie
// the same two buttons to their rows.
const UiButtonMakeDisp kOpenStampNew = {&kStampNewBox, 1, 0x9001, 0};
const UiButtonMakeDisp kOpenStampEdit = {&kStampEditBox, 1, 0x9002, 0};
const UiButtonMakeDisp kOpenHeader = {&kHeaderBox, 0, 0, 0};
// The first member says what the pointer refers to: UI_BTN_DIALOG goes with a UiButtonMakeDisp,
// UI_BTN_OPENFILE with a UiOpenFileTbl. Changing one without the other would make the handler read
// the wrong structure.
const UiButtonParam ButtonStpStampNew = {UI_BTN_DIALOG, &kOpenStampNew, 0};
const UiButtonParam ButtonStpStampEdit = {UI_BTN_DIALOG, &kOpenStampEdit, 0};
const UiButtonParam ButtonStpHeaderPrint = {UI_BTN_DIALOG, &kOpenHeader, 0};
const UiButtonParam ButtonFormDirectory = {UI_BTN_OPENFILE, &BtnOpenFileTblFormDir, 0};
// For buttons whose row handler does the work itself, such as uiStampDelete. The common handler
// then has nothing to open.
const UiButtonParam ButtonNone = {UI_BTN_NONE, nullptr, 0};

// The list box row is tied to the list of names, item 0x012A, and not to the chosen name, 0x0129.
// uiStampNameTblUpDate rebuilds this same item after a stamp is added, edited or deleted.
constexpr UiDspInfo kStampPageRowsNameList[] = {{0x012A, kStampPageRowsBothPasses}};
constexpr UiDspInfo kNewItem[] = {{0x9001, kStampPageRowsBothPasses}};
constexpr UiDspInfo kEditItem[] = {{0x9002, kStampPageRowsBothPasses}};
constexpr UiDspInfo kDeleteItem[] = {{0x9003, kStampPageRowsBothPasses}};
constexpr UiDspInfo kFirstPage[] = {{0x0506, kStampPageRowsBothPasses}};
// With a mask of 0 the stamp text belongs to neither pass. Its row has no control and no handler
// either.
constexpr UiDspInfo kStampText[] = {{0x012B, 0}};
constexpr UiDspInfo kFormRegister[] = {{0x0150, kStampPageRowsBothPasses}};
constexpr UiDspInfo kFormFolder[] = {{0x0725, kStampPageRowsBothPasses}};
constexpr UiDspInfo kStampPageRowsFormRegName[] = {{0x0152, kStampPageRowsBothPasses}};
constexpr UiDspInfo kFormUse[] = {{0x0153, kStampPageRowsBothPasses}};
constexpr UiDspInfo kStampPageRowsFormUseName[] = {{0x0154, kStampPageRowsBothPasses}};

constexpr LONG kStampPageRowsNone = UI_ID_NONE;
// The second column counts the entries of the item array in the third, so a row without items has
// 0 and nullptr. The handler and its parameter go together: uiStamplist passes an UiLbCbParam on,
// the edits an UiEditTbl and the buttons an UiButtonParam. A row with a null handler names no
// function of this page.
const UiControlTbl kStampRows[] = {
    {1361, 1, kStampPageRowsNameList, UI_CTL_LISTBOX, 0, uiStamplist, &kStampPageRowsLbCbNormal, 1363, kStampPageRowsNone, nullptr},
    {1358, 1, kNewItem, UI_CTL_BUTTON, 0, uiStampNewEditButton, &ButtonStpStampNew, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1359, 1, kEditItem, UI_CTL_BUTTON, 0, uiStampNewEditButton, &ButtonStpStampEdit, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1360, 1, kDeleteItem, UI_CTL_BUTTON, 0, uiStampDelete, &ButtonNone, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1362, 1, kFirstPage, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1362, 9143, nullptr},
    {kStampPageRowsNone, 1, kStampText, UI_CTL_CUSTOM, 0, nullptr, nullptr, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1364, 0, nullptr, UI_CTL_CUSTOM, 0, uiStpDsp_CommonFormUnvisible, nullptr, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1537, 1, kFormRegister, UI_CTL_CHECKBOX, 0, uiStpDsp_CommonFormUnvisible, nullptr, 1537, 9144, nullptr},
    {1539, 1, kFormFolder, UI_CTL_EDIT, 0, uiStpDsp_CommonFormUnvisible, &EditTblFormDirectory, 1538, 9145, nullptr},
    {1542, 1, kStampPageRowsFormRegName, UI_CTL_EDIT, 0, uiDspEditFormName, &EditTblFormRegName, 1541, 9146, nullptr},
    {1544, 1, kFormUse, UI_CTL_CHECKBOX, 0, uiStpDsp_CommonFormUnvisible, nullptr, 1544, 9147, nullptr},
    {1546, 1, kStampPageRowsFormUseName, UI_CTL_EDIT, 0, uiDspEditUseFormName, &EditTblFormUseName, 1545, 9148, nullptr},
    {1540, 0, nullptr, UI_CTL_BUTTON, 0, uiStpDsp_CommonFormUnvisible, &ButtonFormDirectory, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1543, 0, nullptr, UI_CTL_BUTTON, 0, uiDspBtnFormReEnt, &ButtonNone, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1375, 0, nullptr, UI_CTL_CUSTOM, 0, uiStpDsp_CommonFormUnvisible, nullptr, kStampPageRowsNone, kStampPageRowsNone, nullptr},
    {1451, 0, nullptr, UI_CTL_CUSTOM, 0, uiStampPreview, nullptr, kStampPageRowsNone, kStampPageRowsNone, &SubIdTbl_Admin},
    {1091, 0, nullptr, UI_CTL_BUTTON, 0, uiStpDsp_HeaderBtn, &ButtonStpHeaderPrint, kStampPageRowsNone, kStampPageRowsNone, &SubIdTbl_Admin},
    {1547, 0, nullptr, UI_CTL_BUTTON, 0, uiStpDsp_VeltraceBasicBtn, &ButtonNone, kStampPageRowsNone, kStampPageRowsNone, nullptr},
};

constexpr UiHelpPair kStampHelp[] = {{0, 0}};
// The list is handed over without a count, so UI_ID_NONE has to stay its last entry.
constexpr LONG kStampDimOut[] = {1363, 1364, UI_ID_NONE};

}  // namespace

// The row count comes from the array, so adding a row needs no second change. A const object at
// namespace scope is private to its source unless declared extern before, which is why
// stamp_page.h must be included here.
const UiControlInfo uiCtlInfoStamp = {kStampRows, static_cast<WORD>(std::size(kStampRows)), 0, kPageHelp, kStampHelp,
                                      kStampDimOut, 0};

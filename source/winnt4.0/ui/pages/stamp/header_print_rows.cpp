// The control rows of the header print dialog (dialog 25, template 536).
#include "framework/button_control.h"
#include "framework/simple_controls.h"
#include "pages/stamp/header_print.h"

namespace {

// The items below carry both flags, so they take part in the activation pass as well as the change
// pass.
constexpr SHORT kHeaderPrintRowsBothPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr DWORD kHeaderHelp = 9260;
constexpr LONG kHeaderPrintRowsNone = UI_ID_NONE;

constexpr UiEditNum kHeaderPrintRowsWhole = {0, 0};
// Header font sizes: unsigned numbers of up to two digits, blanks refused.
const UiEditInfo kHeaderSizeEdit = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED | UI_EDITF_NO_BLANK_ONLY, 2, nullptr, &kHeaderPrintRowsWhole,
                                    UI_EDIT_CHECK_ALL};
// The list fills itself through a callback stored as an untyped pointer. The compiler cannot check
// its signature here, so a change to the parameters of uiDspHdr_HeaderListCustomDisp has to be
// matched by the code that calls it.
const UiLbCbParam UiLbCbTblHeaderConst = {UI_LBCB_MANYITEMS,
                                          UI_LBCB_COLUMN_TITLE | UI_LBCB_COLUMN_VALUE,
                                          0,
                                          UI_LBCB_OWN_FILL,
                                          nullptr,
                                          reinterpret_cast<const void*>(&uiDspHdr_HeaderListCustomDisp),
                                          nullptr,
                                          0};
const UiLbCbParam UiLbCbTblHeaderColor = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_SWATCH, nullptr, nullptr, nullptr, 0};
const UiLbCbParam kHeaderPrintRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
// The size box accepts typed input, so it carries the edit rule above, unlike the plain face list.
const UiLbCbParam LbCbTblHdrFontSize = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_EDITABLE, &kHeaderSizeEdit, nullptr, nullptr, 0};
constexpr LONG kHeaderPrintRowsPositionButtons[] = {1603, 1604, 1605, 1606, 1607, 1608};
// The count must equal the length of the button array, and the same six buttons each need a row in
// kHeaderRows.
const UiRadioTbl RadioTblHdrPos = {6, kHeaderPrintRowsPositionButtons};
const UiButtonParam ButtonHdrDefault = {UI_BTN_DEFAULT, nullptr, 0};

constexpr UiDspInfo kHeaderFont[] = {{0x0165, kHeaderPrintRowsBothPasses}};
// The order fixes the line index that the check box and the position buttons use. The IDs must
// also stay consecutive, because the list's fill callback computes the position item from the
// distance to 0x0510.
constexpr UiDspInfo kHeaderItems[] = {{0x0510, kHeaderPrintRowsBothPasses}, {0x0511, kHeaderPrintRowsBothPasses}, {0x0512, kHeaderPrintRowsBothPasses},
                                      {0x0513, kHeaderPrintRowsBothPasses}, {0x0514, kHeaderPrintRowsBothPasses}, {0x0515, kHeaderPrintRowsBothPasses}};
// Entry n is the position of entry n in kHeaderItems, so both arrays need the same length and
// order; 0x0161 belongs to 0x0512, for example.
constexpr UiDspInfo kPositions[] = {{0x015F, kHeaderPrintRowsBothPasses}, {0x0160, kHeaderPrintRowsBothPasses}, {0x0161, kHeaderPrintRowsBothPasses},
                                    {0x0162, kHeaderPrintRowsBothPasses}, {0x0163, kHeaderPrintRowsBothPasses}, {0x0164, kHeaderPrintRowsBothPasses}};
constexpr UiDspInfo kHeaderPrintRowsColor[] = {{0x0175, kHeaderPrintRowsBothPasses}};
constexpr UiDspInfo kHeaderPrintRowsFace[] = {{0x0166, kHeaderPrintRowsBothPasses}};
constexpr UiDspInfo kHeaderPrintRowsSize[] = {{0x0167, kHeaderPrintRowsBothPasses}};
constexpr UiDspInfo kBold[] = {{0x0168, kHeaderPrintRowsBothPasses}};
constexpr UiDspInfo kHeaderPrintRowsItalic[] = {{0x0169, kHeaderPrintRowsBothPasses}};

// The six position buttons differ in their control ID alone. They share the items, the handler and
// the radio table, so a press on one of them changes the same position item.
#define KVT_HEADERPRINTROWS_POSITION_RADIO(id) \
  {id, 6, kPositions, UI_CTL_RADIO, 0, uiDspHdr_PosShowChange, &RadioTblHdrPos, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr}
// The first row names no control and exists to run uiHdrDspInit, which corrects the face before
// the rows below it are handled in table order. The list and the check box share kHeaderItems, so
// one index means the same header item in both. The list stands before the rows that take their
// shown entry from it. The last row has no items, and its handler adds the lock to a plain default
// button.
const UiControlTbl kHeaderRows[] = {
    {kHeaderPrintRowsNone, 0, nullptr, UI_CTL_CUSTOM, 0, uiHdrDspInit, nullptr, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    {1579, 1, kHeaderFont, UI_CTL_CUSTOM, 0, nullptr, nullptr, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    {1578, 6, kHeaderItems, UI_CTL_LISTBOX, 0, uiDspHdr_PrintSettingList, &UiLbCbTblHeaderConst, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    {1369, 6, kHeaderItems, UI_CTL_CHECKBOX, 0, uiDspHdr_PrintCheckShowChange, nullptr, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    KVT_HEADERPRINTROWS_POSITION_RADIO(1603), KVT_HEADERPRINTROWS_POSITION_RADIO(1604), KVT_HEADERPRINTROWS_POSITION_RADIO(1605),
    KVT_HEADERPRINTROWS_POSITION_RADIO(1606), KVT_HEADERPRINTROWS_POSITION_RADIO(1607), KVT_HEADERPRINTROWS_POSITION_RADIO(1608),
    {1587, 1, kHeaderPrintRowsColor, UI_CTL_COMBOBOX, 0, uiDspHdr_DimoutSettingChange, &UiLbCbTblHeaderColor, 1586, 9058, nullptr},
    {1581, 1, kHeaderPrintRowsFace, UI_CTL_COMBOBOX, 0, uiDspHdr_FontName, &kHeaderPrintRowsLbCbNormal, 1580, 9059, nullptr},
    {1583, 1, kHeaderPrintRowsSize, UI_CTL_COMBOBOX, 0, uiDspHdr_DimoutSettingChange, &LbCbTblHdrFontSize, 1582, 9034, nullptr},
    {1584, 1, kBold, UI_CTL_CHECKBOX, 0, uiDspHdr_DimoutSettingChange, nullptr, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    {1585, 1, kHeaderPrintRowsItalic, UI_CTL_CHECKBOX, 0, uiDspHdr_DimoutSettingChange, nullptr, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
    {1614, 0, nullptr, UI_CTL_BUTTON, 0, uiDspHdr_DimoutSettingChange, &ButtonHdrDefault, kHeaderPrintRowsNone, kHeaderPrintRowsNone, nullptr},
};
#undef KVT_HEADERPRINTROWS_POSITION_RADIO

constexpr UiHelpPair kHeaderHelpPairs[] = {{0, 0}};
// The list ends with UI_ID_NONE. It contains the five labels that uiDspHdr_PosShowChange also
// updates, so a label added to the dialog has to be entered in both places.
constexpr LONG kHeaderDimOut[] = {1396, 1609, 1612, 1610, 1611, 1613, UI_ID_NONE};

}  // namespace

// The row count comes from the array itself, so adding a row needs no second change.
const UiControlInfo uiCtlInfoHeaderPrint = {kHeaderRows, static_cast<WORD>(std::size(kHeaderRows)), 0, kHeaderHelp,
                                            kHeaderHelpPairs, kHeaderDimOut, 0};

// The control rows of the header print dialog (dialog 25, template 536).
#include "framework/button_control.h"
#include "framework/simple_controls.h"
#include "pages/stamp/header_print.h"

namespace {

constexpr SHORT kBothPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr DWORD kHeaderHelp = 9260;
constexpr LONG kNone = UI_ID_NONE;

constexpr UiEditNum kWhole = {0, 0};
// Header font sizes: unsigned numbers of up to two digits, blanks refused.
const UiEditInfo kHeaderSizeEdit = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED | UI_EDITF_NO_BLANK_ONLY, 2, nullptr, &kWhole,
                                    UI_EDIT_CHECK_ALL};
const UiLbCbParam UiLbCbTblHeaderConst = {UI_LBCB_MANYITEMS,
                                          UI_LBCB_COLUMN_TITLE | UI_LBCB_COLUMN_VALUE,
                                          0,
                                          UI_LBCB_OWN_FILL,
                                          nullptr,
                                          reinterpret_cast<const void*>(&uiDspHdr_HeaderListCustomDisp),
                                          nullptr,
                                          0};
const UiLbCbParam UiLbCbTblHeaderColor = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_SWATCH, nullptr, nullptr, nullptr, 0};
const UiLbCbParam kLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiLbCbParam LbCbTblHdrFontSize = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_EDITABLE, &kHeaderSizeEdit, nullptr, nullptr, 0};
constexpr LONG kPositionButtons[] = {1603, 1604, 1605, 1606, 1607, 1608};
const UiRadioTbl RadioTblHdrPos = {6, kPositionButtons};
const UiButtonParam ButtonHdrDefault = {UI_BTN_DEFAULT, nullptr, 0};

constexpr UiDspInfo kHeaderFont[] = {{0x0165, kBothPasses}};
constexpr UiDspInfo kHeaderItems[] = {{0x0510, kBothPasses}, {0x0511, kBothPasses}, {0x0512, kBothPasses},
                                      {0x0513, kBothPasses}, {0x0514, kBothPasses}, {0x0515, kBothPasses}};
constexpr UiDspInfo kPositions[] = {{0x015F, kBothPasses}, {0x0160, kBothPasses}, {0x0161, kBothPasses},
                                    {0x0162, kBothPasses}, {0x0163, kBothPasses}, {0x0164, kBothPasses}};
constexpr UiDspInfo kColor[] = {{0x0175, kBothPasses}};
constexpr UiDspInfo kFace[] = {{0x0166, kBothPasses}};
constexpr UiDspInfo kSize[] = {{0x0167, kBothPasses}};
constexpr UiDspInfo kBold[] = {{0x0168, kBothPasses}};
constexpr UiDspInfo kItalic[] = {{0x0169, kBothPasses}};

#define KVT_POSITION_RADIO(id) \
  {id, 6, kPositions, UI_CTL_RADIOBUTTON, 0, uiDspHdr_PosShowChange, &RadioTblHdrPos, kNone, kNone, nullptr}
const UiControlTbl kHeaderRows[] = {
    {kNone, 0, nullptr, UI_CTL_CUSTOM, 0, uiHdrDspInit, nullptr, kNone, kNone, nullptr},
    {1579, 1, kHeaderFont, UI_CTL_CUSTOM, 0, nullptr, nullptr, kNone, kNone, nullptr},
    {1578, 6, kHeaderItems, UI_CTL_LISTBOX, 0, uiDspHdr_PrintSettingList, &UiLbCbTblHeaderConst, kNone, kNone, nullptr},
    {1369, 6, kHeaderItems, UI_CTL_CHECKBOX, 0, uiDspHdr_PrintCheckShowChange, nullptr, kNone, kNone, nullptr},
    KVT_POSITION_RADIO(1603), KVT_POSITION_RADIO(1604), KVT_POSITION_RADIO(1605),
    KVT_POSITION_RADIO(1606), KVT_POSITION_RADIO(1607), KVT_POSITION_RADIO(1608),
    {1587, 1, kColor, UI_CTL_COMBOBOX, 0, uiDspHdr_DimoutSettingChange, &UiLbCbTblHeaderColor, 1586, 9058, nullptr},
    {1581, 1, kFace, UI_CTL_COMBOBOX, 0, uiDspHdr_FontName, &kLbCbNormal, 1580, 9059, nullptr},
    {1583, 1, kSize, UI_CTL_COMBOBOX, 0, uiDspHdr_DimoutSettingChange, &LbCbTblHdrFontSize, 1582, 9034, nullptr},
    {1584, 1, kBold, UI_CTL_CHECKBOX, 0, uiDspHdr_DimoutSettingChange, nullptr, kNone, kNone, nullptr},
    {1585, 1, kItalic, UI_CTL_CHECKBOX, 0, uiDspHdr_DimoutSettingChange, nullptr, kNone, kNone, nullptr},
    {1614, 0, nullptr, UI_CTL_PUSHBUTTON, 0, uiDspHdr_DimoutSettingChange, &ButtonHdrDefault, kNone, kNone, nullptr},
};
#undef KVT_POSITION_RADIO

constexpr UiHelpPair kHeaderHelpPairs[] = {{0, 0}};
constexpr LONG kHeaderDimOut[] = {1396, 1609, 1612, 1610, 1611, 1613, UI_ID_NONE};

}  // namespace

const UiControlInfo uiCtlInfoHeaderPrint = {kHeaderRows, static_cast<WORD>(std::size(kHeaderRows)), 0, kHeaderHelp,
                                            kHeaderHelpPairs, kHeaderDimOut, 0};

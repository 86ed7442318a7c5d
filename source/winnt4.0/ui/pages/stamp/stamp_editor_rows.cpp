// The control rows of the stamp editor (dialogs 18 and 19, template 525).
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/simple_controls.h"
#include "pages/stamp/stamp_edit_info.h"
#include "pages/stamp/stamp_editor.h"
#include "pages/stamp/stamp_preview_row.h"

namespace {

// The two pass flags are joined once here, so that each item entry below takes part in both the
// activation and the change pass and none differs by a slip.
constexpr SHORT kStampEditorRowsBothPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr DWORD kEditorHelp = 7250;
constexpr LONG kStampEditorRowsNone = UI_ID_NONE;

constexpr UiEditNum kStampEditorRowsWhole = {0, 0};
// Font sizes: unsigned numbers of up to three digits, blanks refused.
const UiEditInfo kStampEditorRowsFontSizeEdit = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED | UI_EDITF_NO_BLANK_ONLY, 3, nullptr, &kStampEditorRowsWhole,
                                  UI_EDIT_CHECK_ALL};

// An edit row is given a UiEditTbl, a small wrapper that points to the edit rules, and not the
// rules themselves. Handlers receive the parameter as an untyped pointer, so the compiler does not
// catch a UiEditInfo placed directly in a row.
const UiEditTbl EditTblEspStampName = {&EditInfoEspStampName};
const UiEditTbl EditTblEspStampString = {&EditInfoEspStampString};
const UiEditTbl EditTblEspStampAngle = {&EditInfoEspAngle};
const UiLbCbParam kStampEditorRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
// This is the one list with UI_LBCB_EDITABLE, so it is also the one that carries edit rules: a
// typed size such as 12 fits the three digits, while 1000 does not. The face and colour lists pass
// nullptr there.
const UiLbCbParam LbCbTblEspFontSize = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_EDITABLE, &kStampEditorRowsFontSizeEdit, nullptr, nullptr, 0};
const UiLbCbParam UiLbCbTblStampColor = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_SWATCH, nullptr, nullptr, nullptr, 0};
constexpr LONG kFrameButtons[] = {1398, 1373, 1392};
// The count is written by hand and must equal the length of the array beside it, here 3 and for
// the positions 9. A further button needs its ID in the array, a higher count and a row of its own
// in kEditorRows.
const UiRadioTbl RadioTblEspFrameType = {3, kFrameButtons};
constexpr LONG kStampEditorRowsPositionButtons[] = {1437, 1438, 1439, 1440, 1441, 1442, 1443, 1444, 1445};
const UiRadioTbl RadioTblEspStampPos = {9, kStampEditorRowsPositionButtons};
const UiButtonParam StButtonOk = {UI_BTN_OK, nullptr, 0};
const UiButtonParam StButtonNone = {UI_BTN_NONE, nullptr, 0};

// These arrays hold one entry each, which is why the rows that use them give an item count of 1. A
// second entry in an array takes effect only when the count in its row is raised too.
constexpr UiDspInfo kStampEditorRowsName[] = {{0x0129, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsText[] = {{0x012B, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsFace[] = {{0x0131, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsSize[] = {{0x0132, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kWeight[] = {{0x0133, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsItalic[] = {{0x0134, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsRepeat[] = {{0x0508, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsLight[] = {{0x0507, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsColorNumber[] = {{0x012C, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsColor[] = {{0x012D, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsFrame[] = {{0x012E, kStampEditorRowsBothPasses}};
// Three rows share this entry: slider 1383, spin control 1399 and edit 1397 all work on item
// 0x0137, so they are three views of one angle and must accept the same range.
constexpr UiDspInfo kAngle[] = {{0x0137, kStampEditorRowsBothPasses}};
constexpr UiDspInfo kStampEditorRowsPosition[] = {{0x012F, kStampEditorRowsBothPasses}};

// The columns of a row depend on one another: an item count of 1 goes with an item array, and a
// count of 0 with nullptr. The first row has no control of its own and just carries
// uiStampDisplayInit. Position button 1437 is written out because it alone of the nine has a
// handler; the other eight come from the macro, as do the three frame buttons, which have none.
const UiControlTbl kEditorRows[] = {
    {kStampEditorRowsNone, 0, nullptr, UI_CTL_CUSTOM, 0, uiStampDisplayInit, nullptr, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1369, 1, kStampEditorRowsName, UI_CTL_EDIT, 0, nullptr, &EditTblEspStampName, 1370, 9032, nullptr},
    {1388, 1, kStampEditorRowsText, UI_CTL_EDIT, 0, uiStampString, &EditTblEspStampString, 1389, 9033, nullptr},
    {1371, 1, kStampEditorRowsFace, UI_CTL_COMBOBOX, 0, uiStampFontName, &kStampEditorRowsLbCbNormal, 1393, kStampEditorRowsNone, nullptr},
    {1390, 1, kStampEditorRowsSize, UI_CTL_COMBOBOX, 0, nullptr, &LbCbTblEspFontSize, 1394, 9034, nullptr},
    {1435, 1, kWeight, UI_CTL_CHECKBOX, 0, nullptr, nullptr, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1436, 1, kStampEditorRowsItalic, UI_CTL_CHECKBOX, 0, nullptr, nullptr, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1405, 1, kStampEditorRowsRepeat, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1405, 9035, nullptr},
    {1368, 1, kStampEditorRowsLight, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1368, 9036, nullptr},
    {1372, 1, kStampEditorRowsColorNumber, UI_CTL_COMBOBOX, 0, uiStampSetColor, &UiLbCbTblStampColor, 1447, 9037, nullptr},
    {1424, 1, kStampEditorRowsColor, UI_CTL_BUTTON, 0, uiStampSetFreeColor, &StButtonNone, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
#define KVT_FRAME_RADIO(id) {id, 1, kStampEditorRowsFrame, UI_CTL_RADIO, 0, nullptr, &RadioTblEspFrameType, kStampEditorRowsNone, kStampEditorRowsNone, nullptr}
    KVT_FRAME_RADIO(1398), KVT_FRAME_RADIO(1373), KVT_FRAME_RADIO(1392),
#undef KVT_FRAME_RADIO
    {1383, 1, kAngle, UI_CTL_SLIDER, 0, nullptr, &SldTblAngle, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1399, 1, kAngle, UI_CTL_SPIN, 0, nullptr, &SpinTblEspAngle, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1397, 1, kAngle, UI_CTL_EDIT, 0, nullptr, &EditTblEspStampAngle, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1437, 1, kStampEditorRowsPosition, UI_CTL_RADIO, 0, uiDspStampPosButton, &RadioTblEspStampPos, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
#define KVT_STAMPEDITORROWS_POSITION_RADIO(id) {id, 1, kStampEditorRowsPosition, UI_CTL_RADIO, 0, nullptr, &RadioTblEspStampPos, kStampEditorRowsNone, kStampEditorRowsNone, nullptr}
    KVT_STAMPEDITORROWS_POSITION_RADIO(1438), KVT_STAMPEDITORROWS_POSITION_RADIO(1439), KVT_STAMPEDITORROWS_POSITION_RADIO(1440), KVT_STAMPEDITORROWS_POSITION_RADIO(1441),
    KVT_STAMPEDITORROWS_POSITION_RADIO(1442), KVT_STAMPEDITORROWS_POSITION_RADIO(1443), KVT_STAMPEDITORROWS_POSITION_RADIO(1444), KVT_STAMPEDITORROWS_POSITION_RADIO(1445),
#undef KVT_STAMPEDITORROWS_POSITION_RADIO
    {1408, 0, nullptr, UI_CTL_BUTTON, 0, uiStampOK, &StButtonOk, kStampEditorRowsNone, kStampEditorRowsNone, &SubIdTbl_Admin},
    {1406, 0, nullptr, UI_CTL_BUTTON, 0, uiStampDefaultSet, &StButtonNone, kStampEditorRowsNone, kStampEditorRowsNone, nullptr},
    {1453, 0, nullptr, UI_CTL_CUSTOM, 0, uiStampPreview, nullptr, kStampEditorRowsNone, kStampEditorRowsNone, &SubIdTbl_Admin},
};

constexpr UiHelpPair kEditorHelpPairs[] = {{0, 0}};
// UI_ID_NONE closes the list and has to stay last, because uiCtlInfoStampEdit passes the array
// without a length.
constexpr LONG kEditorDimOut[] = {1374, 1400, 1401, 1402, 1403, 1404, 1385, 1367, 1386, 1387, 1365, UI_ID_NONE};

}  // namespace

// The row count is taken from the array, so a row added to kEditorRows is counted without a change
// here. The extern declaration in the header gives this const object external linkage; without
// that include it would be private to this source.
const UiControlInfo uiCtlInfoStampEdit = {kEditorRows, static_cast<WORD>(std::size(kEditorRows)), 0, kEditorHelp,
                                          kEditorHelpPairs, kEditorDimOut, 0};

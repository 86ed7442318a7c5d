// The rows of the cover and insert sheet dialogs: 37, and 48 for the second finisher kind.
#include "framework/insert_position.h"
#include "framework/page_proc.h"
#include "printer/printer_list_params.h"
#include "printer/printer_windows.h"
#include "printer/row_macros.h"

namespace {

// One array per setting, so that rows can share it. KVT_ITEMS puts an array in the place of the
// two fields that kCviTextRow fills with 0 and nullptr.
constexpr UiDspInfo kFrontCover[] = {{0x0194, UI_PRN_PASS}};
constexpr UiDspInfo kFrontCoverTray[] = {{0x0197, UI_PRN_PASS}};
constexpr UiDspInfo kBackCover[] = {{0x0195, UI_PRN_PASS}};
constexpr UiDspInfo kBackCoverTray[] = {{0x0198, UI_PRN_PASS}};
constexpr UiDspInfo kInsertSheets[] = {{0x0196, UI_PRN_PASS}};
constexpr UiDspInfo kInsertTray[] = {{0x0199, UI_PRN_PASS}};
// Twenty consecutive items, 0x72A to 0x73D, that all belong to the one edit control 1632. The
// assertion below stops the build when the list and UI_CVI_POSITIONS differ in length.
constexpr UiDspInfo kCoverInsertPositions[] = {
    {0x072A, UI_PRN_PASS}, {0x072B, UI_PRN_PASS}, {0x072C, UI_PRN_PASS}, {0x072D, UI_PRN_PASS}, {0x072E, UI_PRN_PASS},
    {0x072F, UI_PRN_PASS}, {0x0730, UI_PRN_PASS}, {0x0731, UI_PRN_PASS}, {0x0732, UI_PRN_PASS}, {0x0733, UI_PRN_PASS},
    {0x0734, UI_PRN_PASS}, {0x0735, UI_PRN_PASS}, {0x0736, UI_PRN_PASS}, {0x0737, UI_PRN_PASS}, {0x0738, UI_PRN_PASS},
    {0x0739, UI_PRN_PASS}, {0x073A, UI_PRN_PASS}, {0x073B, UI_PRN_PASS}, {0x073C, UI_PRN_PASS}, {0x073D, UI_PRN_PASS}};
static_assert(std::size(kCoverInsertPositions) == UI_CVI_POSITIONS);
// Several of these items serve more than one row: 0x19A and 0x19B each have a dummy and a combo
// box, 0x19C and 0x19D a combo box and an icon. A changed item number therefore reaches all its
// rows at once.
constexpr UiDspInfo k19A[] = {{0x019A, UI_PRN_PASS}};
constexpr UiDspInfo k19E[] = {{0x019E, UI_PRN_PASS}};
constexpr UiDspInfo k19C[] = {{0x019C, UI_PRN_PASS}};
constexpr UiDspInfo k19B[] = {{0x019B, UI_PRN_PASS}};
constexpr UiDspInfo k1BF[] = {{0x01BF, UI_PRN_PASS}};
constexpr UiDspInfo k19D[] = {{0x019D, UI_PRN_PASS}};
// Used only by check box 3671 of the second table.
constexpr UiDspInfo kSecondFinisherCover[] = {{0x053C, UI_PRN_PASS}};

// Both tables copy this row, so a change to the position edit applies to both dialogs.
constexpr UiControlTbl kInsertPositionRow = {1632, KVT_ITEMS(kCoverInsertPositions), UI_CTL_EDIT, 0,
                                             uiDspCvi_InsertPositionEdit, &EditTblInsertPosition, 1631, 9015, nullptr};
// Has no item and no display function, only its text parameter TxtCvi; both tables end with it.
constexpr UiControlTbl kCviTextRow = {1643, 0, nullptr, UI_CTL_STATICTEXT, 0, nullptr, &TxtCvi, UI_ID_NONE, UI_ID_NONE,
                                      nullptr};

// Check boxes 1620, 1621 and 1622 are each followed by the combo box of their tray. The dummy rows
// 1623 and 1624 carry the same items as combo boxes 1634 and 1640, and the two icons at the end
// repeat the items of combo boxes 1638 and 1642.
const UiControlTbl kCoverInsertRows[] = {
    {1620, KVT_ITEMS(kFrontCover), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1620, 9009, nullptr},
    {1628, KVT_ITEMS(kFrontCoverTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1625, 9010, nullptr},
    {1621, KVT_ITEMS(kBackCover), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1621, 9011, nullptr},
    {1629, KVT_ITEMS(kBackCoverTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1626, 9012, nullptr},
    {1622, KVT_ITEMS(kInsertSheets), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1622, 9013, nullptr},
    {1630, KVT_ITEMS(kInsertTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1627, 9014, nullptr},
    kInsertPositionRow,
    {1623, KVT_ITEMS(k19A), UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1634, KVT_ITEMS(k19A), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1633, 9016, nullptr},
    {1636, KVT_ITEMS(k19E), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1635, 9017, nullptr},
    {1638, KVT_ITEMS(k19C), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1637, 9018, nullptr},
    {1624, KVT_ITEMS(k19B), UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1640, KVT_ITEMS(k19B), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1639, 9019, nullptr},
    {1646, KVT_ITEMS(k1BF), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1645, 9020, nullptr},
    {1642, KVT_ITEMS(k19D), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1641, 9021, nullptr},
    {1569, KVT_ITEMS(k19C), UI_CTL_ICON, 0, nullptr, &IconCviPaperOrient, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1570, KVT_ITEMS(k19D), UI_CTL_ICON, 0, nullptr, &IconCviPaperOrient, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    kCviTextRow,
};
// Adding or removing a row needs this number changed as well, which guards against losing one by
// accident.
static_assert(std::size(kCoverInsertRows) == 18);

// Differs from the first table in three ways: check box 3671 is added, the three tray combo boxes
// use LbCbCidBin, and the rows for 0x19A to 0x19E, icons included, are left out. Dummy 1624
// carries 0x1BF here instead of 0x19B, matching combo box 1646.
const UiControlTbl kCoverInsertDFinisherRows[] = {
    {1620, KVT_ITEMS(kFrontCover), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1620, 9009, nullptr},
    {3671, KVT_ITEMS(kSecondFinisherCover), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3671, 9259, nullptr},
    {1628, KVT_ITEMS(kFrontCoverTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbCidBin, 1625, 9010, nullptr},
    {1621, KVT_ITEMS(kBackCover), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1621, 9011, nullptr},
    {1629, KVT_ITEMS(kBackCoverTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbCidBin, 1626, 9012, nullptr},
    {1622, KVT_ITEMS(kInsertSheets), UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1622, 9013, nullptr},
    {1630, KVT_ITEMS(kInsertTray), UI_CTL_COMBOBOX, 0, nullptr, &LbCbCidBin, 1627, 9014, nullptr},
    kInsertPositionRow,
    {1624, KVT_ITEMS(k1BF), UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1646, KVT_ITEMS(k1BF), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1645, 9020, nullptr},
    kCviTextRow,
};
static_assert(std::size(kCoverInsertDFinisherRows) == 11);

// A single zero pair, shared by both control infos below.
constexpr UiHelpPair kCoverInsertNoHelp[] = {{0, 0}};

}  // namespace

// The row count is taken from the array, so it follows the table by itself, here and in the next
// info.
const UiControlInfo uiCtlInfoCoverInsert = {kCoverInsertRows, static_cast<WORD>(std::size(kCoverInsertRows)), 0,
                                            1295, kCoverInsertNoHelp, nullptr, 0};
const UiControlInfo uiCtlInfoCoverInsertDFinisher = {
    kCoverInsertDFinisherRows, static_cast<WORD>(std::size(kCoverInsertDFinisherRows)), 0, 12100, kCoverInsertNoHelp, nullptr, 0};

// The number 37 stands twice, as the page procedure's template argument and as a field of the box;
// keep the two equal, as with 48 below.
const UiDialogBox uiDlgBoxCoverInsert = {867, uiFrameworkPageProc<37, UI_WND_CHILDDLG>, 37, UI_ID_NONE, 0, 0};
const UiDialogBox uiDlgBoxCoverInsertDFinisher = {3670, uiFrameworkPageProc<48, UI_WND_CHILDDLG>, 48, UI_ID_NONE, 0,
                                                  0};

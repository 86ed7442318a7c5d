/*
 * Describes the option page as constant data: which controls it has, which setting items each
 * control offers, and which handler and parameter block serve it. The item arrays are built at
 * compile time and feed the rows of kOptionRows; uiCtlInfoOption then hands that table to the page
 * framework together with the help and dim-out lists. The rows keep plain pointers to the arrays
 * and parameter blocks, so these must stay at namespace scope and live as long as the table.
 */
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "pages/device/device_edit_info.h"
#include "pages/device/device_rows.h"
#include "pages/device/option_handlers.h"
#include "pages/device/tray_list.h"
#if !KVT_FAX_UI
#include "pages/device/option_tray_list.h"
#endif

#include <array>
#include <iterator>

namespace {

constexpr SHORT kOptionRowsPasses = 3;
constexpr LONG kOptionRowsNone = UI_ID_NONE;

// Fills N consecutive ids starting at First, so DspRange<0x1801, 15> yields 0x1801 to 0x180F.
template <DDMID First, size_t N>
constexpr std::array<UiDspInfo, N> DspRange() {
  std::array<UiDspInfo, N> items{};
  for (size_t i = 0; i < N; ++i) items[i] = {static_cast<DDMID>(First + i), kOptionRowsPasses};
  return items;
}

// List 1046 and combo 3742 both use this array, so an option has the same index in either. The
// count 42 must follow kOptionItems: a longer source would lose its tail silently, while a shorter
// one would not compile.
constexpr std::array<UiDspInfo, 42> kOptions = [] {
  std::array<UiDspInfo, 42> items{};
  for (size_t i = 0; i < items.size(); ++i) items[i] = {kOptionItems[i], kOptionRowsPasses};
  return items;
}();
// The three tray ranges adjoin without a gap: 0x1801 to 0x180F, 0x1810 to 0x181E and 0x181F to
// 0x182D. Raising one count without moving the next start would make them overlap.
constexpr auto kTraySizes = DspRange<0x1801, 15>();
constexpr auto kTrayOrientations = DspRange<0x1810, 15>();
constexpr auto kTrayPaperTypes = DspRange<0x181F, 15>();
// The first entry is the "nothing" item 0x9029, with 0 where the five name items carry
// kOptionRowsPasses.
constexpr UiDspInfo kTypeNames[] = {{0x9029, 0},       {0x1901, kOptionRowsPasses}, {0x1902, kOptionRowsPasses},
                                    {0x1903, kOptionRowsPasses}, {0x1904, kOptionRowsPasses}, {0x1905, kOptionRowsPasses}};
constexpr UiDspInfo kOptionRowsSelectedTray[] = {{0x2010, kOptionRowsPasses}};
constexpr UiDspInfo kGetInfo[] = {{0x901F, kOptionRowsPasses}};
constexpr UiDspInfo kOptionRowsNetworkAddress[] = {{0x2011, kOptionRowsPasses}};
constexpr UiDspInfo kPageItem[] = {{0x2012, kOptionRowsPasses}};
// Written out by hand because DspRange cannot produce it: 0x1205 comes after 0x120B, and 0x120C is
// left out.
constexpr UiDspInfo kOptionFlags[] = {{0x1201, kOptionRowsPasses}, {0x1202, kOptionRowsPasses}, {0x1203, kOptionRowsPasses}, {0x1204, kOptionRowsPasses},
                                      {0x1206, kOptionRowsPasses}, {0x1207, kOptionRowsPasses}, {0x1208, kOptionRowsPasses}, {0x1209, kOptionRowsPasses},
                                      {0x120A, kOptionRowsPasses}, {0x120B, kOptionRowsPasses}, {0x1205, kOptionRowsPasses}, {0x120D, kOptionRowsPasses},
                                      {0x120E, kOptionRowsPasses}};

// The printer variant picks the first tray that may be chosen whenever the page shows.
#if KVT_FAX_UI
constexpr UiControlFunc kTrayListHandler = nullptr;
#else
constexpr UiControlFunc kTrayListHandler = uiOptTraySettingList;
#endif

const UiLbCbParam LbCbOptLst = {UI_LBCB_MANYITEMS, UI_LBCB_COLUMN_TITLE | UI_LBCB_COLUMN_VALUE, 100, 0, nullptr,
                                nullptr, nullptr, 0};
// The draw function travels as a const void*, so the compiler does not check its signature here. A
// change to the parameters of uiAdcDsp_OwnerDrawTrayLcbx must be matched wherever the pointer is
// cast back.
const UiLbCbParam LbCbPapTrayLst = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_OWN_DRAW, nullptr,
                                    reinterpret_cast<const void*>(&uiAdcDsp_OwnerDrawTrayLcbx), nullptr, 0};
const UiLbCbParam OptionRowsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiEditTbl EditTblPaperKindName = {&EditInfoPaperKindName};
const UiEditTbl EditTblNetworkAddress = {&EditInfoNetworkAddress};
const UiButtonParam ButtonGetInfoByADC = {UI_BTN_NONE, nullptr, 0};

// Expands to two neighbouring row fields, the item count and the item pointer, and accepts both
// plain arrays and std::array.
#define KVT_OPTIONROWS_ITEMS(items) static_cast<DWORD>(std::size(items)), std::data(items)

const UiControlTbl kOptionRows[] = {
    {1046, KVT_OPTIONROWS_ITEMS(kOptions), UI_CTL_LISTBOX, 0, nullptr, &LbCbOptLst, kOptionRowsNone, kOptionRowsNone, nullptr},
    {3742, KVT_OPTIONROWS_ITEMS(kOptions), UI_CTL_COMBOBOX, 0, uiOptConfigListShowChange, &OptionRowsLbCbNormal, 3741, 9088, nullptr},
    {1310, 0, nullptr, UI_CTL_CUSTOM, 0, uiOptPrinterPicture, nullptr, kOptionRowsNone, kOptionRowsNone, nullptr},
    {1739, KVT_OPTIONROWS_ITEMS(kOptionRowsSelectedTray), UI_CTL_LISTBOX, 0, kTrayListHandler, &LbCbPapTrayLst, 1740, 9089, nullptr},
    {1743, KVT_OPTIONROWS_ITEMS(kTraySizes), UI_CTL_COMBOBOX, 0, uiOptSelChange, &OptionRowsLbCbNormal, 1745, 9090, nullptr},
    {1744, KVT_OPTIONROWS_ITEMS(kTrayOrientations), UI_CTL_COMBOBOX, 0, uiOptSelChange, &OptionRowsLbCbNormal, 1746, 9091, nullptr},
    {1741, KVT_OPTIONROWS_ITEMS(kTrayPaperTypes), UI_CTL_COMBOBOX, 0, uiOptSelChange, &OptionRowsLbCbNormal, 1747, 9092, nullptr},
    {1752, KVT_OPTIONROWS_ITEMS(kTypeNames), UI_CTL_EDIT, 0, uiOptPaperKindNameEditChange, &EditTblPaperKindName, kOptionRowsNone, kOptionRowsNone,
     nullptr},
    {1749, KVT_OPTIONROWS_ITEMS(kGetInfo), UI_CTL_BUTTON, 0, uiOptBtnGetInfoByADC, &ButtonGetInfoByADC, kOptionRowsNone, kOptionRowsNone,
     nullptr},
    {1738, KVT_OPTIONROWS_ITEMS(kGetInfo), UI_CTL_DUMMY, 0, nullptr, nullptr, kOptionRowsNone, kOptionRowsNone, nullptr},
    {1750, KVT_OPTIONROWS_ITEMS(kOptionRowsNetworkAddress), UI_CTL_EDIT, 0, uiOptDispNetworkAddress, &EditTblNetworkAddress, 1751, kOptionRowsNone,
     nullptr},
    {kOptionRowsNone, KVT_OPTIONROWS_ITEMS(kPageItem), UI_CTL_CUSTOM, 0, nullptr, nullptr, kOptionRowsNone, kOptionRowsNone, nullptr},
    {1189, KVT_OPTIONROWS_ITEMS(kOptionFlags), UI_CTL_CUSTOM, 0, nullptr, nullptr, kOptionRowsNone, kOptionRowsNone, nullptr},
};

constexpr UiHelpPair kOptionRowsNoHelp[] = {{0, 0}};
// The list carries no count; UI_ID_NONE is its last entry and must stay last.
constexpr LONG kOptionDimOut[] = {1050, 3740, 1748, UI_ID_NONE};

}  // namespace

// The row count comes from the table itself, so a new row needs no second edit here.
const UiControlInfo uiCtlInfoOption = {kOptionRows, static_cast<WORD>(std::size(kOptionRows)), 0, 9999, kOptionRowsNoHelp,
                                       kOptionDimOut, 0};

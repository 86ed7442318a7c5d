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

constexpr SHORT kPasses = 3;
constexpr LONG kNone = UI_ID_NONE;

template <DDMID First, size_t N>
constexpr std::array<UiDspInfo, N> Range() {
  std::array<UiDspInfo, N> items{};
  for (size_t i = 0; i < N; ++i) items[i] = {static_cast<DDMID>(First + i), kPasses};
  return items;
}

constexpr std::array<UiDspInfo, 42> kOptions = [] {
  std::array<UiDspInfo, 42> items{};
  for (size_t i = 0; i < items.size(); ++i) items[i] = {kOptionItems[i], kPasses};
  return items;
}();
constexpr auto kTraySizes = Range<0x1801, 15>();
constexpr auto kTrayOrientations = Range<0x1810, 15>();
constexpr auto kTrayPaperTypes = Range<0x181F, 15>();
constexpr UiDspInfo kTypeNames[] = {{0x9029, 0},       {0x1901, kPasses}, {0x1902, kPasses},
                                    {0x1903, kPasses}, {0x1904, kPasses}, {0x1905, kPasses}};
constexpr UiDspInfo kSelectedTray[] = {{0x2010, kPasses}};
constexpr UiDspInfo kGetInfo[] = {{0x901F, kPasses}};
constexpr UiDspInfo kNetworkAddress[] = {{0x2011, kPasses}};
constexpr UiDspInfo kPageItem[] = {{0x2012, kPasses}};
constexpr UiDspInfo kOptionFlags[] = {{0x1201, kPasses}, {0x1202, kPasses}, {0x1203, kPasses}, {0x1204, kPasses},
                                      {0x1206, kPasses}, {0x1207, kPasses}, {0x1208, kPasses}, {0x1209, kPasses},
                                      {0x120A, kPasses}, {0x120B, kPasses}, {0x1205, kPasses}, {0x120D, kPasses},
                                      {0x120E, kPasses}};

// The printer variant picks the first tray that may be chosen whenever the page shows.
#if KVT_FAX_UI
constexpr UiControlFunc kTrayListHandler = nullptr;
#else
constexpr UiControlFunc kTrayListHandler = uiOptTraySettingList;
#endif

const UiLbCbParam LbCbOptLst = {UI_LBCB_MANYITEMS, UI_LBCB_COLUMN_TITLE | UI_LBCB_COLUMN_VALUE, 100, 0, nullptr,
                                nullptr, nullptr, 0};
const UiLbCbParam LbCbPapTrayLst = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_OWN_DRAW, nullptr,
                                    reinterpret_cast<const void*>(&uiAdcDsp_OwnerDrawTrayLcbx), nullptr, 0};
const UiLbCbParam LbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiEditTbl EditTblPaperKindName = {&EditInfoPaperKindName};
const UiEditTbl EditTblNetworkAddress = {&EditInfoNetworkAddress};
const UiButtonParam ButtonGetInfoByADC = {UI_BTN_NONE, nullptr, 0};

#define KVT_ITEMS(items) static_cast<DWORD>(std::size(items)), std::data(items)

const UiControlTbl kOptionRows[] = {
    {1046, KVT_ITEMS(kOptions), UI_CTL_LISTBOX, 0, nullptr, &LbCbOptLst, kNone, kNone, nullptr},
    {3742, KVT_ITEMS(kOptions), UI_CTL_COMBOBOX, 0, uiOptConfigListShowChange, &LbCbNormal, 3741, 9088, nullptr},
    {1310, 0, nullptr, UI_CTL_CUSTOM, 0, uiOptPrinterPicture, nullptr, kNone, kNone, nullptr},
    {1739, KVT_ITEMS(kSelectedTray), UI_CTL_LISTBOX, 0, kTrayListHandler, &LbCbPapTrayLst, 1740, 9089, nullptr},
    {1743, KVT_ITEMS(kTraySizes), UI_CTL_COMBOBOX, 0, uiOptSelChange, &LbCbNormal, 1745, 9090, nullptr},
    {1744, KVT_ITEMS(kTrayOrientations), UI_CTL_COMBOBOX, 0, uiOptSelChange, &LbCbNormal, 1746, 9091, nullptr},
    {1741, KVT_ITEMS(kTrayPaperTypes), UI_CTL_COMBOBOX, 0, uiOptSelChange, &LbCbNormal, 1747, 9092, nullptr},
    {1752, KVT_ITEMS(kTypeNames), UI_CTL_EDIT, 0, uiOptPaperKindNameEditChange, &EditTblPaperKindName, kNone, kNone,
     nullptr},
    {1749, KVT_ITEMS(kGetInfo), UI_CTL_PUSHBUTTON, 0, uiOptBtnGetInfoByADC, &ButtonGetInfoByADC, kNone, kNone,
     nullptr},
    {1738, KVT_ITEMS(kGetInfo), UI_CTL_CARRIER, 0, nullptr, nullptr, kNone, kNone, nullptr},
    {1750, KVT_ITEMS(kNetworkAddress), UI_CTL_EDIT, 0, uiOptDispNetworkAddress, &EditTblNetworkAddress, 1751, kNone,
     nullptr},
    {kNone, KVT_ITEMS(kPageItem), UI_CTL_CUSTOM, 0, nullptr, nullptr, kNone, kNone, nullptr},
    {1189, KVT_ITEMS(kOptionFlags), UI_CTL_CUSTOM, 0, nullptr, nullptr, kNone, kNone, nullptr},
};

constexpr UiHelpPair kNoHelp[] = {{0, 0}};
constexpr LONG kOptionDimOut[] = {1050, 3740, 1748, UI_ID_NONE};

}  // namespace

const UiControlInfo uiCtlInfoOption = {kOptionRows, static_cast<WORD>(std::size(kOptionRows)), 0, 9999, kNoHelp,
                                       kOptionDimOut, 0};

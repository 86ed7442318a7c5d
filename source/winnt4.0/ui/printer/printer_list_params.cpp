/*
 * Supplies constant data for the rows that name these records; the one function, Radios, runs at
 * compile time. The tray lists share a single flag set and draw callback, while the finishing
 * lists differ from each other only in the function that picks the picture. The radio tables point
 * into the id arrays below, which live as long as the program.
 */
#include "printer/printer_list_params.h"

#include "pages/device/tray_list.h"
#include "printer/finishing_icons.h"

namespace {

constexpr WORD kTrayFlags = UI_LBCB_OWN_DRAW | UI_LBCB_CONST_ICON;
constexpr WORD kFinishingFlags = UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON;

constexpr LONG kPunchHoleButtons[] = {1763, 1764, 1769};
constexpr LONG kZFolding[] = {1765, 1766};
constexpr LONG kFolding[] = {1767, 1768};
constexpr LONG kFprDirection[] = {1773, 1774};
constexpr LONG kMixPunchHoles[] = {1780, 1781, 1782};

// N comes from the array's type, so count and list cannot drift apart: kPunchHoleButtons gives {3,
// ids}. The record keeps the pointer, so pass only arrays with static storage.
template <size_t N>
constexpr UiRadioTbl Radios(const LONG (&ids)[N]) {
  return {static_cast<DWORD>(N), ids};
}

}  // namespace

// The tray lines: the tray, the orientation and size of the paper loaded there and its type.
const UiLbCbParam LbCbPprSource = {UI_LBCB_NORMAL, 0, 0, kTrayFlags, nullptr,
                                   reinterpret_cast<const void*>(&uiAdcDsp_OwnerDrawTrayLcbx), nullptr, 0};
// The three copies must stay below LbCbPprSource: objects of one file are initialised in the order
// they are defined, and a copy placed above it could take zeros.
const UiLbCbParam LbCbOhpBin = LbCbPprSource;
const UiLbCbParam LbCbCovBin = LbCbPprSource;
const UiLbCbParam LbCbCidBin = LbCbPprSource;
// Finishing records leave the draw callback null and fill the field after it with a picture
// chooser, the reverse of the tray records.
const UiLbCbParam Lbcb_Staple = {UI_LBCB_NORMAL, 0, 0, kFinishingFlags, nullptr, nullptr,
                                 ItemIcon_SelectIconResID_Staple, 0};
const UiLbCbParam Lbcb_Punch = {UI_LBCB_NORMAL, 0, 0, kFinishingFlags, nullptr, nullptr,
                                ItemIcon_SelectIconResID_Punch, 0};
const UiLbCbParam Lbcb_FoldPaper = {UI_LBCB_NORMAL, 0, 0, kFinishingFlags, nullptr, nullptr,
                                    ItemIcon_SelectIconResID_FoldPaper, 0};
const UiLbCbParam Lbcb_PboDivision = {UI_LBCB_NORMAL, 0, 0, kFinishingFlags, nullptr, nullptr,
                                      ItemIcon_SelectIconResID_PboDivision, 0};

const UiRadioTbl RadioTblPunchHolesNum = Radios(kPunchHoleButtons);
const UiRadioTbl RadioTblDirectionOfZ_Folding = Radios(kZFolding);
const UiRadioTbl RadioTblDirectionOfFolding = Radios(kFolding);
const UiRadioTbl RadioTblFprDirection = Radios(kFprDirection);
const UiRadioTbl RadioTblMixPunchHolesNum = Radios(kMixPunchHoles);

const UiIconParam IconMnlOrt = {1, 0, 0};
const UiIconParam IconCviPaperOrient = {1, 0, 0};
const UiTextParam TextMixMixPaperSize = {UI_TEXT_CHOICE_NAME, 0};
const UiTextParam TextMixMixStapleHelp = {UI_TEXT_STRING, UI_ID_NONE};
const UiTextParam TxtCvi = {UI_TEXT_STRING, 1813};
const UiHelpTextParam HelpStrOhpHlp = {1211};
const UiHelpTextParam HelpStrFprHelp = {1768};

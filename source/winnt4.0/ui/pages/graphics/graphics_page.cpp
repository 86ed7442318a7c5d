/*
 * Defines the rows of a page in a colour and a monochrome variant, and the handlers that adapt
 * rows to the current settings. Most handlers work at show messages: they read a deciding item,
 * choose which entry of the row's item list applies, and pass the message on to a framework
 * handler. The item lists are thus indexed by positions that the handlers compute, and their order
 * matters. The defaults button works the other way round: the framework handler restores the
 * settings first, then dependent items are brought into line.
 */
#include "pages/graphics/graphics_page.h"

#include "core/constraint/const_message.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_item_io.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/edit_info.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_message.h"
#include "pages/graphics/colour_tabs.h"
#include "pages/graphics/profile_tab.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "core/util/resource_service.h"

#include <iterator>

namespace graphics_page {
namespace {

// kNoItem fills the first place of the parameter list for image qualities that have no parameter
// of their own.
constexpr DDMID kColourMode = 0x10E, kResolution = 0x10F, kImageQuality = 0x125, kNoItem = 0x9029;
constexpr DDMID kGuaranteeDevice = 0x1008, kPrintQuality = 14, kResolutionFollower = 350;
constexpr LONG kHighResolution = 513, kAutomaticColour = 3, kFineResolution = 1032;
constexpr LONG kWarningCaption = 265;

// Parameter records of the rows.
const UiLbCbParam Lbcb_GrpColorMode = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_CONST_ICON | UI_LBCB_ITEM_PICTURE, nullptr,
                                       nullptr, ItemIcon_SelectIconResID_ColorMode, 0};
// Differs from the colour mode record only in the function that picks the icon for an entry.
const UiLbCbParam Lbcb_Ovr = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_CONST_ICON | UI_LBCB_ITEM_PICTURE, nullptr, nullptr,
                              ItemIcon_SelectIconResID_Ovr, 0};
const UiEditTbl EditTblLightness = {&EditInfoNumSigned};
const UiEditTbl EditTblContrast = {&EditInfoNumSigned};
constexpr LONG kEachObjectButtons[] = {1311, 1317};
const UiRadioTbl UiRadioTblEachObj = {2, kEachObjectButtons};
const UiButtonParam GrpButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};
const UiButtonParam GrpMonoButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};

// The child sheet of colour tabs, opened at the tab of its button.
constexpr LONG kColourSheetCaption = 76;
// All three sheet records below share this one list, so each button opens the same set of tabs.
// The first number of an entry is the one a sheet record names as its opening tab.
const UiDialogBox kColourTabs[] = {
    {506, uiDlgLCC_Color, 11, UI_ID_NONE, 0, 0},
    {512, uiDlgBalance, 26, UI_ID_NONE, 0, 0},
    {507, uiDlgICCProfile, 27, UI_ID_NONE, 0, 0},
};
// Taken from the array so that the three sheet records stay right when a tab is added.
constexpr DWORD kColourTabCount = static_cast<DWORD>(std::size(kColourTabs));
const UiButtonMakeSheet kColourSheetAt506 = {kColourTabs, kColourTabCount, 506, {0, 0}, kColourSheetCaption, 0, 0};
const UiButtonMakeSheet kColourSheetAt512 = {kColourTabs, kColourTabCount, 512, {0, 0}, kColourSheetCaption, 0, 0};
const UiButtonMakeSheet kColourSheetAt507 = {kColourTabs, kColourTabCount, 507, {0, 0}, kColourSheetCaption, 0, 0};
const UiButtonParam ButtonGrpColor = {UI_BTN_TABSHEET, &kColourSheetAt506, 0};
const UiButtonParam ButtonGrpBalance = {UI_BTN_TABSHEET, &kColourSheetAt512, 0};
const UiButtonParam ButtonGrpProfile = {UI_BTN_TABSHEET, &kColourSheetAt507, 0};

constexpr UiDspInfo kColourModeItem[] = {{kColourMode, 3}};
constexpr UiDspInfo kResolutionItem[] = {{kResolution, 3}};
constexpr UiDspInfo kImageQualityItem[] = {{kImageQuality, 3}};
// uiGrpParamListCng sets positions 0, 1 and 2 by number, so reordering these entries would attach
// the list to the wrong parameter.
constexpr UiDspInfo kParameterItems[] = {{kNoItem, 0}, {0x17, 3}, {0x186, 3}};
constexpr UiDspInfo kSmoothItem[] = {{0x509, 3}};
constexpr UiDspInfo kDummyItem[] = {{0x900F, 3}};
// Runs parallel to kHelpVariants: position 1 means 0x17 and position 2 means 0x186 in both, and
// uiGrpHelpText uses one position for the two.
constexpr UiDspInfo kHelpItems[] = {{kImageQuality, 3}, {0x17, 3}, {0x186, 3}};
constexpr UiDspInfo kConversionItem[] = {{0x123, 3}};
constexpr UiDspInfo kEachObjectItem[] = {{0x522, 3}};
constexpr UiDspInfo kObjectItem[] = {{0x110, 3}};
// The first three entries belong to object positions 0 to 2 and the last is common to all objects.
// uiHVC_ChangeDspInfoPos finds the common one as the last entry, so nothing may be added after it.
constexpr UiDspInfo kLightnessItems[] = {{0x113, 3}, {0x114, 3}, {0x115, 3}, {0x112, 3}};
constexpr UiDspInfo kContrastItems[] = {{0x11B, 3}, {0x11C, 3}, {0x11D, 3}, {0x11A, 3}};

// The help text's variants by position: the image quality's own explanation, then the parameter
// list's item.
const UiControlTbl kHelpVariants[] = {
    {1086, 3, kHelpItems, UI_CTL_HELPTEXT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1086, 3, kHelpItems, UI_CTL_HELPTEXT, 0, nullptr, &HelpStrGrpHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1086, 3, kHelpItems, UI_CTL_HELPTEXT, 0, nullptr, &HelpStrGrpHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// The count stored here is the limit that uiGrpHelpText checks before it indexes the variants.
const UiIdTbl UiIdTblGraphicsHelpText = {kHelpVariants, static_cast<WORD>(std::size(kHelpVariants))};

// Control 1094 is only a dummy row here, while in the monochrome rows the same id is the lightness
// edit. List 1224 and text 1086 have handlers of their own, because their item depends on the
// image quality.
const UiControlTbl kColourRows[] = {
    {1079, 1, kColourModeItem, UI_CTL_COMBOBOX, 0, nullptr, &Lbcb_GrpColorMode, 1075, 9048, nullptr},
    {1080, 1, kResolutionItem, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1077, 9049, nullptr},
    {1093, 1, kImageQualityItem, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1082, 9050, nullptr},
    {1224, 3, kParameterItems, UI_CTL_LISTBOX, 0, uiGrpParamListCng, &LbCbNormalBitmap, 1084, 9051, nullptr},
    {1353, 1, kSmoothItem, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1353, 9052, nullptr},
    {1094, 1, kDummyItem, UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1086, 3, kHelpItems, UI_CTL_HELPTEXT, 0, uiGrpHelpText, &UiIdTblGraphicsHelpText, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1225, 1, kConversionItem, UI_CTL_LISTBOX, 0, nullptr, &Lbcb_Ovr, 1170, 9053, nullptr},
    {1087, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonGrpColor, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1091, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonGrpBalance, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1088, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &ButtonGrpProfile, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1285, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1092, 0, nullptr, UI_CTL_STATICTEXT, 0, uiDspGrpGuaranteeHelp, &TextGuaranteeHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiDspGrp_Default, &GrpButtonDefault, UI_ID_NONE, UI_ID_NONE, nullptr},
};

// Lightness and contrast each have five rows with the same items and handler: edit, spin, scroll
// bar and two texts. They all move to the same object's item together, so a row left without the
// handler would keep to a different item than its neighbours.
const UiControlTbl kMonoRows[] = {
    {1080, 1, kResolutionItem, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormalBitmap, 1077, 9054, nullptr},
    {1311, 1, kEachObjectItem, UI_CTL_RADIO, 0, nullptr, &UiRadioTblEachObj, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1317, 1, kEachObjectItem, UI_CTL_RADIO, 0, nullptr, &UiRadioTblEachObj, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1098, 1, kObjectItem, UI_CTL_LISTBOX, 0, nullptr, &LbCbNormal, 3560, 9055, nullptr},
    {1094, 4, kLightnessItems, UI_CTL_EDIT, 0, uiHVC_ChangeDspInfoPos, &EditTblLightness, 1173, 9056, nullptr},
    {3563, 4, kLightnessItems, UI_CTL_SPIN, 0, uiHVC_ChangeDspInfoPos, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1097, 4, kLightnessItems, UI_CTL_SCROLL, 0, uiHVC_ChangeDspInfoPos, &LCCScrollTbl, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1147, 4, kLightnessItems, UI_CTL_STATICTEXT, 0, uiHVC_ChangeDspInfoPos, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1146, 4, kLightnessItems, UI_CTL_STATICTEXT, 0, uiHVC_ChangeDspInfoPos, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1103, 4, kContrastItems, UI_CTL_EDIT, 0, uiHVC_ChangeDspInfoPos, &EditTblContrast, 1107, 9057, nullptr},
    {3562, 4, kContrastItems, UI_CTL_SPIN, 0, uiHVC_ChangeDspInfoPos, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1104, 4, kContrastItems, UI_CTL_SCROLL, 0, uiHVC_ChangeDspInfoPos, &LCCScrollTbl, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1151, 4, kContrastItems, UI_CTL_STATICTEXT, 0, uiHVC_ChangeDspInfoPos, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1150, 4, kContrastItems, UI_CTL_STATICTEXT, 0, uiHVC_ChangeDspInfoPos, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1282, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiDspGrp_Default, &GrpMonoButtonDefault, UI_ID_NONE, UI_ID_NONE,
     nullptr},
};

// The keys repeat those in the rows above, so a changed help key has to be changed in both places.
constexpr UiHelpPair kColourHelp[] = {{1079, 9048}, {1080, 9049}, {1093, 9050}, {1224, 9051},
                                      {1353, 9052}, {1225, 9053}, {0, 0}};
constexpr UiHelpPair kMonoHelp[] = {{1080, 9054}, {1098, 9055}, {1094, 9056}, {1103, 9057}, {0, 0}};
constexpr LONG kColourDimOut[] = {1575, UI_ID_NONE};
constexpr LONG kMonoDimOut[] = {3561, UI_ID_NONE};
constexpr DWORD kRootHelpContext = 9999;

// Item id as a 32-bit number of the context's settings.
bool ReadItemNumber(const MsgInfo* info, DDMID id, LONG* value) {
  // Any result other than TRUE is a failure, and the callers then skip their decision or return 1.
  return cdm_ReadNumber(id, info->devmode, info->printerData, value) == TRUE;
}

// The confirmation text of the print quality, shown as a warning.
void WarnPrintQualityReset(MsgInfo* info, UiData* data) {
  // The message builder hands back allocated text through this pointer, and this function has to
  // free it once the window has closed.
  LPWSTR text = nullptr;
  const ConstContext context{data->ddd, info->devmode, info->printerData};
  // Without a text no warning appears; the change that led here stays in force.
  if (!cnsMkMsg_MakeConfirm40(resource_get_hInstance(), context, kPrintQuality, &text) || text == nullptr) return;
  // UI_MSG_NO_STRING stands in the place of a string id, since the text is passed directly.
  uiMsgWindow(info->dialog, kWarningCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
  GlobalFree(text);
}

// 1 when the item holds its default of the device description.
bool HoldsDefault(UiData* data, DDMID id, LONG value) {
  // Asks for the default with the printer's name; if the description gives none, the answer is
  // false and the caller leaves the dependent item alone.
  CdmValue defaults{};
  if (cdmGetDefaultData(data->ddd, id, data->printerName, &defaults) != 1) return false;
  // Compared before the default data is released. The value is cut to 32 bits and then taken as
  // signed, so 0xFFFFFFFF equals a setting of -1.
  const bool same = static_cast<LONG>(static_cast<DWORD>(defaults.value)) == value;
  cdmGetDefaultDataFree(&defaults);
  return same;
}

}  // namespace
}  // namespace graphics_page

using namespace graphics_page;

// The two records share the root help context but have their own rows, help pairs and list of
// further controls.
const UiControlInfo uiCtlInfoGraphicsColor = {kColourRows, static_cast<WORD>(std::size(kColourRows)), 0,
                                              kRootHelpContext, kColourHelp, kColourDimOut, 0};
const UiControlInfo uiCtlInfoGrpMono = {kMonoRows, static_cast<WORD>(std::size(kMonoRows)), 0, kRootHelpContext,
                                        kMonoHelp, kMonoDimOut, 0};

// For a row of four entries and object position 1, separate adjustment selects entry 1, for
// lightness 0x114; common adjustment selects entry 3, 0x112. The generic handler runs in either
// case, and also when nothing was selected.
int uiHVC_ChangeDspInfoPos(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  if (uiIsShowMessage(message, lParam)) {
    // A model without the object settings leaves the row to the generic handler, which hides it.
    LONG eachObject = 0, object = -1;
    // The object position must be valid even for common adjustment. Starting at -1, it fails the
    // test unless the read supplies a position, and the bound keeps the entry inside the row.
    if (ReadItemNumber(info, 0x522, &eachObject) && uiDoc_GetNowSelectItemByDdmID(info, 0x110, &object) && object >= 0 &&
        static_cast<DWORD>(object) < row->dspCount) {
      uiTabSetDspPos(info->dialog, row, eachObject != 0 ? object : static_cast<LONG>(row->dspCount) - 1);
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Chooses the list's item before the generic handler sees the message, so that the list is shown
// for the item chosen now and not for the previous one.
int uiGrpParamListCng(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  if (uiIsShowMessage(message, lParam)) {
    LONG quality = 0;
    // Without the image quality there is no way to tell which parameter applies, so the generic
    // handler is not called.
    if (!ReadItemNumber(info, kImageQuality, &quality)) return 1;
    // Entries: no item, 0x17, 0x186.
    uiTabSetDspPos(info->dialog, row, quality == 2 ? 2 : quality == 3 ? 1 : 0);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Works only at show messages and returns 0 for the rest. Its parameter is a table of variant rows
// instead of a text record, which is why the row cannot go straight to uiHelpText.
int uiGrpHelpText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  const auto* variants = static_cast<const UiIdTbl*>(param);
  LONG quality = 0;
  if (variants == nullptr || !ReadItemNumber(info, kImageQuality, &quality)) return 1;
  LONG position;
  // Qualities 2 and 3 use the same positions as list 1224, so the text explains the parameter on
  // display. Qualities 1 and 4 take the first variant, which has no text record of its own. For
  // any other value the text is left as it is, whereas the list falls back to position 0.
  switch (quality) {
    case 1:
    case 4: position = 0; break;
    case 2: position = 2; break;
    case 3: position = 1; break;
    default: return 0;
  }
  if (position >= variants->count) return 1;
  const UiControlTbl* variant = &variants->rows[position];
  // The position is set on the page's real row, while the text handler gets the variant, together
  // with the variant's own parameter.
  uiTabSetDspPos(info->dialog, row, position);
  return uiHelpText(info, message, wParam, lParam, variant, variant->param);
}

int uiDspGrpGuaranteeHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  // The text handler runs first, so that the visibility decided below is applied last.
  const int result = uiStaticText(info, message, wParam, lParam, row, param);
  if (uiIsShowMessage(message, lParam)) {
    LONG device = 0, mode = 0, resolution = 0;
    // All three reads must succeed before the visibility is touched; otherwise the control stays
    // as the text handler left it.
    if (ReadItemNumber(info, kGuaranteeDevice, &device) && ReadItemNumber(info, kColourMode, &mode) &&
        ReadItemNumber(info, kResolution, &resolution)) {
      // For example, device 0, mode 3 and resolution 513 show the text; any other resolution hides
      // it.
      const bool shown = device == 0 && mode == kAutomaticColour && resolution == kHighResolution;
      ShowWindow(GetDlgItem(info->dialog, row->controlId), shown ? SW_SHOW : SW_HIDE);
    }
  }
  return result;
}

// Messages other than WM_COMMAND go straight to the button handler. At a command, the steps depend
// on their order: note the old resolution, restore, then adjust the items that hang on the
// resolution.
int uiDspGrp_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  if (message != WM_COMMAND) return uiButton(info, message, wParam, lParam, row, param);
  LONG before = 0;
  // Read before the button handler runs, because the restore overwrites the resolution and the old
  // value is needed for the warning below.
  const bool known = ReadItemNumber(info, kResolution, &before);
  const int result = uiButton(info, message, wParam, lParam, row, param);
  UiData* data = uiGetUiData(info->dialog);
  // Restored: stored (the update flag) and not declined at the confirmation.
  if (data == nullptr || !info->updated || info->controlReturn == 2) return result;
  // Runs after the restore, so that the print quality is derived from the new resolution and not
  // from the old one.
  uiCom_SetPrtQltyByDpthAndRsltn(info, kResolution);
  // Only a page that stood at resolution 1032 gets its print quality set to the default here. The
  // warning appears only if that succeeded, so it does not announce a change that was not made.
  if (known && before == kFineResolution &&
      cdmSetDefaultData(data->ddd, info->devmode, kPrintQuality, info->printerData, data->printerName) == 1) {
    WarnPrintQualityReset(info, data);
  }
  LONG after = 0;
  // The resolution is read again because it may have changed since `before`. Item 350 returns to
  // its default only if the resolution really holds its own default now.
  if (ReadItemNumber(info, kResolution, &after) && HoldsDefault(data, kResolution, after)) {
    cdmSetDefaultData(data->ddd, info->devmode, kResolutionFollower, info->printerData, data->printerName);
  }
  // The button handler's result is passed on unchanged; the outcome of the later steps does not
  // affect it.
  return result;
}

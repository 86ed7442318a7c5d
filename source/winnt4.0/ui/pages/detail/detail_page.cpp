/*
 * Describes the controls of the detail settings page and adds the behaviour that the common
 * handlers lack. kRows binds a control to its items, a parameter block and, where needed, a
 * uiDspDtl_ function, which does its own part around uiCallCommonHandler or uiButton. The
 * configuration list drives the page: its current item decides what the value combo box offers and
 * whether the zoom controls appear. Leaving the page is intercepted while the mail notice is on
 * without an address, or while the focused zoom edit holds a stored value out of range. UiData
 * carries the permission and a one-time waiver of the address check between handlers.
 */
#include "pages/detail/detail_page.h"

#include "core/fields/cdm_item_io.h"
#include "core/util/resource_service.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/edit_control.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_message.h"
#include "pages/detail/font_dialog.h"
#include "pages/detail_dialogs/version_dialog.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/res/resource.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace detail_page {
namespace {

constexpr DDMID kMailNotice = 0x141A, kMailAddress = 0x141B, kAppZoom = 0xB, kNoItem = 0x9029;
constexpr DDMID kDocumentMonitor = 0x529, kZoomSwitch = 0x52C, kHiddenInCombo = 0x73E, kPrintQualityItem = 0x1BB;
constexpr LONG kConfigList = 3300, kValueCombo = 3303, kValueLabel = 3304, kMailCheck = 3292, kMailEdit = 3294,
               kZoomEdit = 1010, kZoomLabel = 3305, kZoomUnit = 1185, kMonitorNote = 3302, kHiddenNote = 3309;
constexpr LONG kWarningCaption = 265, kZoomRange = 700, kEmptyAddress = 739, kAddressNeeded = 742,
               kEnterAddress = 740, kEmptyValueLabel = 392;
constexpr int kMailAddressChars = 128, kMessagePartChars = 127, kValueLabelChars = 256;
constexpr SHORT kShown = 0, kDisabled = 1, kHidden = 6;

const UiLbCbParam UiLbCbTblDtlConst = {UI_LBCB_MANYITEMS, UI_LBCB_COLUMN_TITLE | UI_LBCB_COLUMN_VALUE, 170,
                                       UI_LBCB_DBLCLK_NEXT | UI_LBCB_REFRESH_IN_PLACE, nullptr, nullptr, nullptr, 0};
// Digits, letters and marks: an address needs '@', '.', '-' and '_' beside letters.
constexpr UINT kMailClass1[] = {9235, 9220, 9221, 0};
constexpr UINT kMailClass2[] = {9233, 0};
constexpr LONG kBadAddress = 738;
const UiEditStr kMailRule = {kMailClass1, kMailClass2, nullptr, nullptr, kBadAddress, 0};
// An empty field passes this rule, since an address is needed just while the mail notice is on;
// uiDspDtl_MailAddressEdit tests for that when the page is left.
const UiEditInfo kMailAddressEdit = {UI_EDITF_TEXT | UI_EDIT_NO_BLANK_ONLY | UI_EDIT_EMPTY_ALLOWED, kMailAddressChars, &kMailRule, nullptr,
                                     UI_EDIT_CHECK_ALL};
const UiEditTbl EditTblMailAddress = {&kMailAddressEdit};
const UiEditTbl EditTblAppZoom = {&EditInfoAppZoom};

// A button reaches its dialog through a chain: the row names a UiButtonParam, that names a
// UiButtonMakeDisp, and that names this box with template, procedure and dialog number. The pairs
// 869 with 4 and 510 with 8 agree with the window list and have to stay in step with it.
const UiDialogBox kFontBox = {869, uiDlgFont, 4, UI_ID_NONE, 0, 0};
const UiDialogBox kVersionBox = {510, uiDlgVersion, 8, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp kFontDialog = {&kFontBox, 0, 0, 0};
const UiButtonMakeDisp kVersionDialog = {&kVersionBox, 0, 0, 0};
const UiButtonParam ButtonDtlConfigFont = {UI_BTN_DIALOG, &kFontDialog, 0};
const UiButtonParam ButtonDtlVersion = {UI_BTN_DIALOG, &kVersionDialog, 0};
const UiButtonParam DtlButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};

// The configuration items in list order; the last stands for no item. The printer variant lists
// neither 0x743 nor 0x744.
constexpr UiDspInfo kConfigItems[] = {
#if KVT_FAX_UI
    {0x743, 3}, {0x744, 3},
#endif
    {0x1C9, 3}, {0x534, 3}, {0x52C, 3}, {0x535, 3}, {0x1B8, 3}, {0x529, 3}, {0x533, 3},
    {0x53D, 3}, {0x73E, 3}, {0x526, 3}, {0x51B, 3}, {0x51E, 3}, {0x524, 3}, {0x1C7, 3}, {0x1C6, 3}, {0x50D, 3},
    {0x50E, 3}, {0x504, 3}, {0x516, 3}, {0x14A, 3}, {0x527, 3}, {0x1BB, 3}, {0x159, 3}, {0x52D, 3}, {0x182, 3},
    {0x53E, 3}, {0x1D0, 3}, {0x53F, 3}, {0x745, 3}, {0x540, 3}, {0x541, 3}, {kNoItem, 0}};
// Counts the closing kNoItem entry too: 32 entries in the printer variant, 34 in the fax one. The
// list box, the value combo box and the help text share the array and this count, so an added item
// reaches the three of them at once.
constexpr DWORD kConfigCount = static_cast<DWORD>(std::size(kConfigItems));
constexpr UiDspInfo kDirectSpool[] = {{0x536, 3}};
constexpr UiDspInfo kRaster[] = {{0x528, 3}};
constexpr UiDspInfo kPageFeed[] = {{0x1CA, 3}};
constexpr UiDspInfo kMailNoticeItem[] = {{kMailNotice, 3}};
constexpr UiDspInfo kMailAddressItem[] = {{kMailAddress, 3}};
constexpr UiDspInfo kJobHandling[] = {{0x1C8, 3}};
// The zoom edit and its spin control both refer to this item, so they have one value between them.
constexpr UiDspInfo kZoomItem[] = {{kAppZoom, 3}};
constexpr UiDspInfo kVersionItem[] = {{0x9024, 3}};

const UiControlTbl kRows[] = {
    {3290, 1, kDirectSpool, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3290, 9024, nullptr},
    {1044, 1, kRaster, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1044, 9025, nullptr},
    {3295, 1, kPageFeed, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 3291, 9026, nullptr},
    {kMailCheck, 1, kMailNoticeItem, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 3292, 9027, nullptr},
    {kMailEdit, 1, kMailAddressItem, UI_CTL_EDIT, 0, uiDspDtl_MailAddressEdit, &EditTblMailAddress, 3293, 9028,
     nullptr},
    {3297, 1, kJobHandling, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 3296, 9029, nullptr},
    {kConfigList, kConfigCount, kConfigItems, UI_CTL_LISTBOX, 0, uiDspDtl_ConfigList, &UiLbCbTblDtlConst,
     UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {kValueCombo, kConfigCount, kConfigItems, UI_CTL_COMBOBOX, 0, uiDspDtl_ConfigSet, &LbCbNormal, kValueLabel,
     9030, nullptr},
    {3310, kConfigCount, kConfigItems, UI_CTL_HELPTEXT, 0, nullptr, &HelpStrDtlHelp, UI_ID_NONE, UI_ID_NONE,
     &SubIdTbl_Admin},
    {kZoomEdit, 1, kZoomItem, UI_CTL_EDIT, 0, uiDspDtl_AppZoomEdit, &EditTblAppZoom, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    {1760, 1, kZoomItem, UI_CTL_SPIN, 0, nullptr, &SpinTblAppZoom, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3311, 0, nullptr, UI_CTL_BUTTON, 0, uiDspDtl_FontBtn, &ButtonDtlConfigFont, UI_ID_NONE, UI_ID_NONE,
     &SubIdTbl_Admin},
    {3312, 1, kVersionItem, UI_CTL_BUTTON, 0, uiDspDtl_VersionBtn, &ButtonDtlVersion, UI_ID_NONE, UI_ID_NONE,
     &SubIdTbl_Admin},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiDspDtl_Default, &DtlButtonDefault, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr UiHelpPair kHelp[] = {{3290, 9024}, {1044, 9025}, {3295, 9026}, {3292, 9027},
                                {3294, 9028}, {3297, 9029}, {3303, 9030}, {0, 0}};
constexpr DWORD kRootHelpContext = 9999;

UiData* Data(const MsgInfo* info) { return uiGetUiData(info->dialog); }

// A dialog without UiData counts as not permitted, so callers take their restricted branch instead
// of reading through a null pointer.
bool Permitted(const MsgInfo* info) {
  const UiData* data = Data(info);
  return data != nullptr && data->permission;
}

std::u16string LoadText(LONG id, int limit) {
  // LoadStringW counts the terminator in its buffer size and cuts a longer string short, hence
  // limit + 1: a limit of 127 gives a buffer of 128 and at most 127 characters. It returns the
  // length without the terminator, or 0 for a string it cannot load. The resize drops the zero
  // padding, so size() is the real length and a missing string comes back empty.
  std::u16string text(static_cast<size_t>(limit) + 1, u'\0');
  const int n = LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text.data(), limit + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

std::u16string DetailPageItemName(MsgInfo* info, DDMID id) {
  // A null name becomes an empty string, because a std::u16string must not be built from a null
  // pointer. The caller gets its own copy, which it can hold while a message is put together.
  LPCWSTR name = cdmGetSelectFuncName(uiTabGetSelInfoTblPtr(info, id));
  return name != nullptr ? name : u"";
}

// The item the configuration list's current entry shows.
DDMID local_GetConfigListSelectFunc(const MsgInfo* info) {
  // Without a row for the list the result is 0, which equals none of the items the callers compare
  // it with.
  const UiControlTbl* list = uiSameIdTbl(info->dialog, info->dialogNo, kConfigList);
  return list != nullptr ? uiTab_GetNowFuncID(info->dialog, list) : 0;
}

void ApplyAction(HWND dialog, LONG controlId, SHORT action) {
  uiUpdateDisplayByConstAction(GetDlgItem(dialog, controlId), action);
}

// The controls that depend on the item chosen in the configuration list.
void local_DspChangeByConfigListSelectFunc(MsgInfo* info) {
  const DDMID item = local_GetConfigListSelectFunc(info);
  // The zoom stays hidden unless 0x52C is chosen. With 0x52C chosen, a value of 0 or a missing
  // permission gives kDisabled, and a value such as 1 with permission gives kShown. The value
  // starts at 0, so a read that delivers nothing counts as switched off.
  SHORT zoom = kHidden;
  if (item == kZoomSwitch) {
    LONG value = 0;
    cdm_ReadNumber(kZoomSwitch, info->devmode, info->printerData, &value);
    zoom = !Permitted(info) || value == 0 ? kDisabled : kShown;
  }
  uiTabSetFuncConstAction(info->dialog, kAppZoom, zoom);
  // The label, the unit and the notes have no rows in kRows, so the action set for the item does
  // not cover them and they are switched by control number.
  ApplyAction(info->dialog, kZoomLabel, zoom);
  ApplyAction(info->dialog, kZoomUnit, zoom);
  ApplyAction(info->dialog, kMonitorNote, item == kDocumentMonitor ? kShown : kHidden);
  ApplyAction(info->dialog, kHiddenNote, item == kHiddenInCombo ? kHidden : kShown);
}

// The typed application zoom, when it is the stored value and lies outside the model's range.
bool local_IsChangeedAppZoomEdit(MsgInfo* info, const UiControlTbl* row, LONG* minimum, LONG* maximum) {
  // The limits are of use to the caller just when the result is true. Suppose they are 25 and 400
  // and 500 is stored: the text 500 gives true, while 300 gives false because it is not the stored
  // value. A stored 300 typed as 300 is false as well, being in range. An edit that is being spun
  // is left alone.
  const UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  if (keep == nullptr || keep->spinning != 0 || !uiGetMinMax(info, row, minimum, maximum)) return false;
  WCHAR typed[16] = {};
  GetWindowTextW(GetDlgItem(info->dialog, row->controlId), typed, static_cast<int>(std::size(typed)));
  const std::string ansi = kvt::codepage::ToMultiByte(std::u16string_view(typed));
  char* end = nullptr;
  // strtoll stops at the first character it cannot use, so checking end below turns away text such
  // as 50x as well as text with no digits. The buffer holds at most 15 characters, too few to
  // overflow a long long.
  const long long value = std::strtoll(ansi.c_str(), &end, 10);
  LONG stored = 0;
  if (ansi.empty() || end == ansi.c_str() || *end != '\0' ||
      !cdm_ReadNumber(kAppZoom, info->devmode, info->printerData, &stored)) {
    return false;
  }
  return value == stored && (value < *minimum || value > *maximum);
}

// A property sheet sends PSN_KILLACTIVE when the page is about to lose activation, through a
// change of page or through OK, so a handler can still object. The cast gives both sides the
// unsigned type of a notification code.
bool IsKillActive(UINT message, LPARAM lParam) {
  return uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_KILLACTIVE);
}

}  // namespace
}  // namespace detail_page

using namespace detail_page;

const UiControlInfo uiCtlInfoDetail = {kRows, static_cast<WORD>(std::size(kRows)), 0, kRootHelpContext, kHelp,
                                       nullptr, 0};

// TRUE means there is nothing to complain about: the edit has text, is disabled or does not exist.
// Only the length counts, so a single blank passes here. Whether the notice is on is for the
// callers to test first.
BOOL local_MailAddressNULLCheck(MsgInfo* info) {
  HWND edit = info != nullptr ? GetDlgItem(info->dialog, kMailEdit) : nullptr;
  if (edit == nullptr || !IsWindowEnabled(edit)) return TRUE;
  WCHAR text[kMailAddressChars + 1] = {};
  return GetWindowTextW(edit, text, kMailAddressChars + 1) > 0 ? TRUE : FALSE;
}

// Shows the warning but leaves the focus to the callers. The four texts are passed in the order
// notice, needed, address, enter, which has to fit the inserts of string 739. If the message
// cannot be made, nothing is shown, yet the callers still refuse the action.
void local_DspMalAddressNULLErrMsg(MsgInfo* info) {
  if (info == nullptr) return;
  const std::u16string notice = DetailPageItemName(info, kMailNotice), address = DetailPageItemName(info, kMailAddress);
  const std::u16string needed = LoadText(kAddressNeeded, kMessagePartChars);
  const std::u16string enter = LoadText(kEnterAddress, kMessagePartChars);
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, 0, kEmptyAddress, notice.c_str(), needed.c_str(), address.c_str(), enter.c_str())) {
    return;
  }
  uiMsgWindow(info->dialog, kWarningCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
  GlobalFree(text);
}

// An empty result means the message could not be made, and the caller then shows no box. The text
// is copied into a string before GlobalFree releases the buffer from uiMakeMsg, so nothing is left
// for the caller to free.
std::u16string local_AppZoomRangeMessage(LPCWSTR itemName, LONG minimum, LONG maximum) {
  // The limits are Windows LONGs: 32-bit whatever the width of long here.
  const std::u16string low = kvt::codepage::ToWide(std::to_string(static_cast<std::int32_t>(minimum)));
  const std::u16string high = kvt::codepage::ToWide(std::to_string(static_cast<std::int32_t>(maximum)));
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, 0, kZoomRange, itemName != nullptr ? itemName : u"", low.c_str(), high.c_str())) {
    return {};
  }
  std::u16string made(text);
  GlobalFree(text);
  return made;
}

int uiDspDtl_ConfigList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  // The list's parameters carry UI_LBCB_DBLCLK_NEXT, so a double click is swallowed here without
  // permission, before the common handler can act on it.
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK && !Permitted(info)) return 0;
  const bool show = uiIsShowMessage(message, lParam);
  if (show) {
    const UiData* data = Data(info);
    // The action for the monitor item is set before the common handler runs, so that the list is
    // shown with it in force. The dependent controls follow after the handler, because they go by
    // the entry that is current by then.
    uiTabSetFuncConstAction(info->dialog, kDocumentMonitor,
                            data != nullptr && data->documentMonitorUsable ? kShown : kHidden);
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (show) local_DspChangeByConfigListSelectFunc(info);
  return result;
}

int uiDspDtl_ConfigSet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  const bool show = uiIsShowMessage(message, lParam);
  bool empty = false;
  DDMID item = 0;
  if (show) {
    item = local_GetConfigListSelectFunc(info);
    if (item == kHiddenInCombo) item = kNoItem;
    LONG position = 0;
    // The combo box row holds the same array as the list, so the chosen item can be looked up in
    // it: 0x52C is the third entry in the printer variant and the fifth in the fax one. The row is
    // moved to that position before the common handler runs. Item 0x73E has been swapped for
    // kNoItem, so its values are not offered here.
    if (uiSerchDispInfoNum(row, item, &position) && !uiTabSetDspPos(info->dialog, row, position)) empty = true;
    const UiShowRule rule = {kConfigList, item, 0, 0, kValueLabel};
    uiShowWindow(info, info->dialog, row, &rule);
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (show) {
    HWND combo = GetDlgItem(info->dialog, row->controlId);
    // Counted after the common handler, when the combo box has its final lines; the comparison
    // with 0 also covers the negative error result. If the row could not be moved to the item, the
    // reset below clears lines that do not belong to it.
    empty = empty || SendMessageW(combo, CB_GETCOUNT, 0, 0) <= 0;
    if (empty) {
      SendMessageW(combo, CB_RESETCONTENT, 0, 0);
      SetDlgItemTextW(info->dialog, kValueLabel, LoadText(kEmptyValueLabel, kValueLabelChars).c_str());
    }
    // While the list shows none of its lines there is no setting to show: the combo box waits hidden.
    const bool nothingChosen = SendDlgItemMessageW(info->dialog, kConfigList, LB_GETCURSEL, 0, 0) < 0;
    // Comes last so that it overrides what the show rule and the common handler left. With kNoItem
    // and lines in the combo box, the state set by them is kept even without permission.
    if (empty || (item != kNoItem && !Permitted(info))) {
      ApplyAction(info->dialog, row->controlId, nothingChosen ? kHidden : kDisabled);
      ApplyAction(info->dialog, kValueLabel, nothingChosen ? kHidden : kDisabled);
    }
  }
  return result;
}

int uiDspDtl_AppZoomEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  LONG minimum = 0, maximum = 0;
  if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS &&
      local_IsChangeedAppZoomEdit(info, row, &minimum, &maximum)) {
    const std::u16string name = DetailPageItemName(info, kAppZoom);
    const std::u16string text = local_AppZoomRangeMessage(name.c_str(), minimum, maximum);
    if (!text.empty()) {
      uiMsgWindow(info->dialog, kWarningCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text.c_str());
    }
    // The focus goes back to the edit even when no message could be made, and the return skips the
    // common handler.
    SetFocus(GetDlgItem(info->dialog, row->controlId));
    return 1;
  }
  // Moving the focus to the unit text makes the edit send EN_KILLFOCUS, and the branch above then
  // shows the message and takes the focus back. Showing it here too would bring the warning up
  // twice. The check is skipped when the focus is elsewhere, as the edit has reported its loss of
  // focus by then.
  if (IsKillActive(message, lParam) && GetFocus() == GetDlgItem(info->dialog, row->controlId) &&
      local_IsChangeedAppZoomEdit(info, row, &minimum, &maximum)) {
    SetFocus(GetDlgItem(info->dialog, kZoomUnit));
    return 1;
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (uiIsShowMessage(message, lParam) && !Permitted(info)) uiCheckFuncConst(info->dialog, row, nullptr);
  return result;
}

int uiDspDtl_MailAddressEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  HWND edit = GetDlgItem(info->dialog, row->controlId);
  // The address is needed only while the notice is on, as the message says.
  LONG notice = 0;
  if (IsKillActive(message, lParam) && edit != nullptr && IsWindowEnabled(edit) &&
      cdm_ReadNumber(kMailNotice, info->devmode, info->printerData, &notice) && notice != 0) {
    UiData* data = Data(info);
    // uiDspDtl_VersionBtn sets this flag to waive one check. It is cleared as it is used, so the
    // next time the page is left with the notice on, an empty address counts again.
    if (data != nullptr && data->skipNullCheck) {
      data->skipNullCheck = FALSE;
    } else if (!local_MailAddressNULLCheck(info)) {
      local_DspMalAddressNULLErrMsg(info);
      uiEditFreeCtlData(info, row);
      SetFocus(edit);
      return 1;
    }
  }
  // A model without the notice sends none: the address it would go to is hidden with its label, as
  // the notice is.
  if (uiIsShowMessage(message, lParam) && uiTabGetSelInfoTblPtr(info, kMailNotice) == nullptr) {
    uiTabSetFuncConstAction(info->dialog, kMailAddress, kHidden);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiDspDtl_FontBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  // Goes by the check box on screen, where uiDspDtl_MailAddressEdit goes by the stored setting.
  // With the box checked and the address empty, the return comes before uiButton, so the font
  // dialog does not open and the focus lands in the address edit.
  if (message == WM_COMMAND && IsDlgButtonChecked(info->dialog, kMailCheck) == BST_CHECKED &&
      !local_MailAddressNULLCheck(info)) {
    local_DspMalAddressNULLErrMsg(info);
    SetFocus(GetDlgItem(info->dialog, kMailEdit));
    return 0;
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

int uiDspDtl_VersionBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  if (message == WM_COMMAND && GetFocus() == GetDlgItem(info->dialog, row->controlId)) {
    // Set before uiButton opens the version dialog, so the waiver is already in place for whatever
    // follows the click. Without UiData there is nowhere to keep it and the address check stays in
    // force.
    if (UiData* data = Data(info); data != nullptr) data->skipNullCheck = TRUE;
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

int uiDspDtl_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  const int result = uiButton(info, message, wParam, lParam, row, param);
  // Tested after uiButton, since the button's work decides both fields. The print quality item
  // 0x1BB is brought into line when the command updated something, and is left alone when
  // controlReturn is 2.
  if (message == WM_COMMAND && info->updated && info->controlReturn != 2) {
    uiCom_SetPrtQltyByDpthAndRsltn(info, kPrintQualityItem);
  }
  return result;
}

/*
 * Runs the option page: the paper controls of the selected tray, the value of the chosen option,
 * the network address, the printer picture and the button that reads the configuration from the
 * device. The handlers share the settings in MsgInfo (devmode and printerData), and several first
 * move their row to the item that applies now, then let uiCallCommonHandler do the ordinary work.
 * A click on the read button collects the model and the user paper sizes, queries the device,
 * checks each reported item against the stored one and writes those that fit. The address belongs
 * to the configuration it was read with, so a later change by hand empties it.
 */
#include "pages/device/option_handlers.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/ui_services/ui_services.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "preview/caption.h"
#include "framework/picture_control.h"
#include "winnt4.0/addon/adc_display.h"
#include "winnt4.0/addon/adc_info.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

namespace {

// 0x2011 holds the address text: written after a device read, emptied after a change by hand.
constexpr DDMID kOptionHandlersSelectedTray = 0x2010, kNetworkItem = 0x2011, kModelItem = 0x0103;
#if KVT_FAX_UI
constexpr LONG kOptionHandlersCaption = 265;
constexpr LONG kNoFaxSending = 4638, kLineKitChanged = 5023;
constexpr DDMID kLineKit = 0x100F, kPaperFeeder = 0x1003, kGetInfoItem = 0x901F;
constexpr LONG kOptionHandlersValueCombo = 3742, kAccessKey = 9251;
#endif
// Inclusive range of 15 items whose selection lists are rebuilt after a device read.
constexpr DDMID kFirstTraySize = 0x1801, kLastTraySize = 0x180F;
constexpr WORD kTrayFitsPaper = kAdcPaperTrayFits;
constexpr LONG kOptionList = 1046, kSizeCombo = 1743, kOrientationCombo = 1744,
               kTypeCombo = 1741, kTypeNameEdit = 1752, kTypeNameLabel = 1748, kAddressEdit = 1750,
               kSlotNameChars = 64;

// The tray-paper group frames the paper lists of the chosen tray and the type name.
constexpr LONG kTrayPaperGroup = 3740;
constexpr LONG kTrayPaperCombos[] = {kSizeCombo, kOrientationCombo, kTypeCombo};

// A combo whose item the model does not describe is hidden by its handler, as a hidden action leaves it.
bool OptionHandlersComboHidden(HWND dialog, LONG dialogNo, LONG comboId) {
  const UiControlTbl* row = uiSameIdTbl(dialog, dialogNo, comboId);
  // A control without a row counts as hidden, so it cannot keep the tray-paper group visible.
  if (row == nullptr) return true;
  SHORT action = 0;
  // The action is asked for only when there is a selection list. If that call yields nothing, the
  // combo counts as visible.
  return uiGetNowSelInfo(dialog, row) == nullptr || (uiGetNowFuncConst(dialog, row, &action, nullptr) && action == 6);
}

// Moves the row to the given item by its position in the row's item list. Returns FALSE, with the
// row left as it was, when the list does not contain the item.
BOOL OptionHandlersShowEntry(HWND dialog, const UiControlTbl* row, DDMID id) {
  LONG position = 0;
  return uiSerchDispInfoNum(row, id, &position) && uiTabSetDspPos(dialog, row, position);
}

#if KVT_FAX_UI
void OptionHandlersWarn(HWND dialog, LONG textId) { uiMsgWindow(dialog, kOptionHandlersCaption, nullptr, MB_OK | MB_ICONWARNING, textId, nullptr); }
#endif

// The tray item a tray combo shows for the selected tray, 0 when the tray has none.
DDMID TrayItemOf(const MsgInfo* info, LONG controlId) {
  // The selected tray is itself a stored item. A failed read and a tray without a configuration
  // both end in 0, which callers take as "no item".
  LONG tray = 0;
  DDMID items[5] = {};
  if (!uiReadItem(info->devmode, info->printerData, kOptionHandlersSelectedTray, &tray) ||
      !ioBinLib_GetInputBinConfig(static_cast<WORD>(tray), items)) {
    return 0;
  }
  switch (controlId) {
    case kSizeCombo: return items[0];
    case kOrientationCombo: return items[1];
    case kTypeCombo: return items[2];
    default: return 0;
  }
}

// The width of a number type; 0 for the others.
DWORD NumberSize(DWORD type) {
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32: return 4;
    case DdmTypeI16:
    case DdmTypeU16: return 2;
    case DdmTypeByte: return 1;
    default: return 0;
  }
}

// Tests a value against the type and width of the item that will receive it. A flag takes 0 or 1
// although it is 4 bytes wide, and DdmTypeI16 is judged as signed: 40000 is refused there but fits
// DdmTypeU16. A type that has no number width (size 0) accepts nothing.
bool NumberFits(DWORD type, DWORD size, ULONG_PTR value) {
  switch (type) {
    case DdmTypeFlag: return value <= 1;
    case DdmTypeI16: return static_cast<LONG>(value) >= -0x8000 && static_cast<LONG>(value) <= 0x7FFF;
    default: break;
  }
  if (size == 1) return value <= 0xFF;
  if (size == 2) return value <= 0xFFFF;
  return size == 4 && value <= 0xFFFFFFFFu;
}

// Stores directly, without the change cycle of uiSetRightData; the address and the tray items go
// this way. A text passes its size in bytes, a number passes -1.
BOOL OptionHandlersWrite(const AdcItem& entry, MsgInfo* info) {
  const CdmValue value = {entry.type, entry.type == DdmTypeWStr ? static_cast<LONG>(entry.size) : -1, entry.value};
  return cdm_SetValue(entry.id, info->devmode, info->printerData, value);
}

// The entries of one list through the change cycle. The fax module first checks that the device can
// send faxes from the computer (0 when it cannot) and warns when the line kit is switched on; the
// printer module takes every entry.
BOOL ApplyItems(MsgInfo* info, const UiControlTbl* row, const AdcItem* entries, DWORD count,
                [[maybe_unused]] bool lineKitMessage, std::vector<DDMID>* written) {
#if KVT_FAX_UI
  // Checked before the loop, so a refused list has none of its entries stored.
  if (!local_SupportTLvxADC(entries, count)) {
    OptionHandlersWarn(info->dialog, kNoFaxSending);
    return FALSE;
  }
#endif
  for (DWORD i = 0; i < count; ++i) {
    const AdcItem& entry = entries[i];
    // An entry that does not fit is passed over and the rest of the list still applies.
    if (entry.id == 0 || !local_AdcItemFits(entry, info->devmode, info->printerData)) continue;
    UiDmData current{entry.id, 0, 0, 0};
    DWORD type = 0, size = 0;
    // The change cycle needs the present value with its type and width, so an item that cannot be
    // read is skipped.
    if (ddm_GetValue(entry.id, info->devmode, info->printerData, &type, &size, &current.value) != DdmOk) continue;
    current.type = static_cast<WORD>(type);
    current.size = size;
    ULONG_PTR value = entry.value;
    DDMID* changed = nullptr;
    const int result = uiSetRightData(info, row, &current, entry.type, &value, &changed);
    if (result == UI_SET_STORED) written->push_back(entry.id);
    // The list of changed items belongs to this function once returned and is freed whatever the
    // result was, after its first id has been looked at.
    if (changed != nullptr) {
#if KVT_FAX_UI
      if (lineKitMessage && changed[0] == kLineKit && entry.value != 0) OptionHandlersWarn(info->dialog, kLineKitChanged);
#endif
      GlobalFree(changed);
    }
  }
  return TRUE;
}

}  // namespace

#if KVT_FAX_UI
// The first entry must have a nonzero value, whatever its id. The second counts only when it is
// the paper feeder: {0x100F, 1} alone passes, but followed by {0x1003, 0} it fails. The count is
// tested first, so a single entry never leads to a read of the second.
BOOL local_SupportTLvxADC(const AdcItem* entries, DWORD count) {
  if (entries == nullptr || count == 0 || entries[0].value == 0) return FALSE;
  return count < 2 || entries[1].id != kPaperFeeder || entries[1].value != 0;
}
#endif

// Gate for what the device reports, passed before a value is written. Text goes only to text items
// and numbers only to number items. A number's size must match its own type, while its value is
// measured against the stored type: a 2-byte 200 is accepted for a byte item, 300 is not.
BOOL local_AdcItemFits(const AdcItem& entry, void* devmode, void* printerData) {
  const DdmItemInfo* item = ddm_FindItem(entry.id);
  DWORD type = 0, size = 0;
  ULONG_PTR stored = 0;
  if (entry.id == 0 || item == nullptr ||
      ddm_GetValue(entry.id, devmode, printerData, &type, &size, &stored) != DdmOk) {
    return FALSE;
  }
  const bool textEntry = entry.type == DdmTypeWStr, textItem = type == DdmTypeWStr;
  if (textEntry != textItem) return FALSE;
  if (!textEntry) {
    return entry.size == NumberSize(entry.type) && NumberFits(type, NumberSize(type), entry.value);
  }
  const auto* text = reinterpret_cast<const WCHAR*>(entry.value);
  const DWORD chars = entry.size / sizeof(WCHAR);
  // The size is in bytes and must be a whole number of characters, not zero and within the largest
  // size of the item.
  if (text == nullptr || chars == 0 || entry.size % sizeof(WCHAR) != 0 || entry.size > item->largestBytes) {
    return FALSE;
  }
  // The terminator has to lie inside the reported size, since the text is later used as a
  // terminated string: "AB" in 6 bytes passes, in 4 bytes it is refused. The search stays within
  // that size.
  for (DWORD i = 0; i < chars; ++i) {
    if (text[i] == 0) return TRUE;
  }
  return FALSE;
}

#if KVT_FAX_UI
// Finds the item a control shows at the moment, which changes as the row moves between its
// entries. An item of 0 counts as failure.
BOOL local_GetCurrOptionDdmId(MsgInfo* info, LONG controlId, DDMID* id) {
  const UiControlTbl* row = uiSameIdTbl(info->dialog, info->dialogNo, controlId);
  if (row == nullptr || id == nullptr) return FALSE;
  *id = uiTab_GetNowFuncID(info->dialog, row);
  return *id != 0;
}

// Warns only while the control shows the line kit item and its stored value is nonzero, so
// switching the kit off stays silent.
void local_MsgFaxOptionLineKit(MsgInfo* info, LONG controlId) {
  DDMID id = 0;
  LONG value = 0;
  if (local_GetCurrOptionDdmId(info, controlId, &id) && id == kLineKit &&
      uiReadItem(info->devmode, info->printerData, id, &value) && value != 0) {
    OptionHandlersWarn(info->dialog, kLineKitChanged);
  }
}
#endif

// Stores the address first, then the options, the other items and the trays, and refreshes the
// page after that. A missing or unfitting address does not stop the rest, but a list refused by
// ApplyItems ends the work before the trays and the redisplay.
BOOL local_ApplyAdcInfo(MsgInfo* info, const UiControlTbl* row, const AdcInfo& device) {
  HWND dialog = info->dialog;
  std::vector<DDMID> written;
  const AdcItem* network = device.network;
  const bool hasAddress = network != nullptr && local_AdcItemFits(*network, info->devmode, info->printerData) &&
                          OptionHandlersWrite(*network, info);
  if (hasAddress) written.push_back(kNetworkItem);
  // The option list must pass the check even when empty; the other items only when there are any.
  if (!ApplyItems(info, row, device.options, device.optionCount, true, &written) ||
      (device.otherCount != 0 && !ApplyItems(info, row, device.others, device.otherCount, false, &written))) {
    return FALSE;
  }
  for (DWORD i = 0; device.trays != nullptr && i < device.trayCount; ++i) {
    const AdcItem& entry = device.trays[i];
    if (entry.id != 0 && local_AdcItemFits(entry, info->devmode, info->printerData) && OptionHandlersWrite(entry, info)) {
      written.push_back(entry.id);
    }
  }
  // The text still lies in the device record, so the caller must keep that record until this
  // function returns.
  if (hasAddress) SetDlgItemTextW(dialog, kAddressEdit, reinterpret_cast<LPCWSTR>(network->value));
  for (DDMID id = kFirstTraySize; id <= kLastTraySize; ++id) uiSelectinfoReMake(dialog, info->dialogNo, id);
  // The redisplay names only the address: what the device reported is no change by hand.
  auto* announced = static_cast<DDMID*>(GlobalAlloc(GPTR, 2 * sizeof(DDMID)));
  if (announced == nullptr) return FALSE;
  // GPTR zeroes the block, so the second slot is already the 0 that ends the list. Naming
  // configuration items here would lead uiOptDispNetworkAddress to empty the address just read.
  announced[0] = kNetworkItem;
  uiSetUpDateMsgInfo(info, TRUE, announced, row);
  uiUpdateDisplay(info, announced);
  uiSetUpDateFlag(info, FALSE);
  return TRUE;
}

// Serves the tray combos, whose item depends on the selected tray. The row has to be on that
// tray's item before the common handler runs, because the handler works with the entry the row is
// on.
int uiOptSelChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    const DDMID id = TrayItemOf(info, row->controlId);
    if (id != 0) OptionHandlersShowEntry(info->dialog, row, id);
    const CdmSelectItemInfo* select = id == 0 ? nullptr : uiTabGetSelInfoTblPtr(info, id);
    LONG current = 0;
    if (row->controlId == kSizeCombo && select != nullptr &&
        uiReadItem(info->devmode, info->printerData, id, &current)) {
      // The paper the device reports for a size no paper matches is listed only while it is stored.
      const ULONG_PTR fits = kTrayFitsPaper;
      // A negative position means the list has no such choice, and nothing is switched.
      const LONG choice = uiSelectSearchSelPos(select, &fits, DdmTypeU16);
      // 0 keeps the choice in the list, 1 takes it out. With kTrayFitsPaper stored the call passes
      // 0; with any other size it passes 1.
      if (choice >= 0) uiTabSetConstInfoByAppointDdmId(info->dialog, id, choice, current != kTrayFitsPaper ? 1 : 0);
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Works in two stages when the page is shown: it picks the name item before the common handler and
// sets visibility after it, so that the common handler does not undo the result.
int uiOptPaperKindNameEditChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  const bool show = uiIsShowMessage(message, lParam) != 0;
  DDMID nameItem = UI_ID_NONE;
  const UiControlTbl* typeRow = uiSameIdTbl(dialog, info->dialogNo, kTypeCombo);
  if (show) {
    // Takes the item the type combo is on now, so that combo must already have been moved to the
    // selected tray.
    const DDMID typeItem = typeRow == nullptr ? 0 : uiTab_GetNowFuncID(dialog, typeRow);
    LONG type = 0;
    DDMID found = 0;
    const bool named = typeItem != 0 && uiReadItem(info->devmode, info->printerData, typeItem, &type) &&
                       uiAdcDsp_GetPaperTypeNameFuncId(static_cast<WORD>(type), &found);
    // 0x9029 marks a paper type without an editable name; the tests below rely on it to disable
    // and empty the edit.
    nameItem = named ? found : 0x9029;
    OptionHandlersShowEntry(dialog, row, nameItem);
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (!show) return result;
  const bool typeHidden = OptionHandlersComboHidden(dialog, info->dialogNo, kTypeCombo);
  for (LONG id : {kTypeNameEdit, kTypeNameLabel}) {
    HWND window = GetDlgItem(dialog, id);
    if (window == nullptr) continue;
    ShowWindow(window, typeHidden ? SW_HIDE : SW_SHOW);
    // Visibility follows the type combo, but enabling also needs a name item: a type without a
    // name shows an empty, disabled edit.
    EnableWindow(window, !typeHidden && nameItem != 0x9029);
  }
  if (!typeHidden && nameItem == 0x9029) SetDlgItemTextW(dialog, kTypeNameEdit, u"");
  // A model without paper data of its trays leaves the group nothing to frame: it goes as its lists
  // did (disabled too, so that the dim-out of a user without rights leaves it hidden).
  const bool empty = std::all_of(std::begin(kTrayPaperCombos), std::end(kTrayPaperCombos), [&](LONG id) {
    return OptionHandlersComboHidden(dialog, info->dialogNo, id);
  });
  if (HWND group = GetDlgItem(dialog, kTrayPaperGroup); group != nullptr && empty) {
    ShowWindow(group, SW_HIDE);
    EnableWindow(group, FALSE);
  }
  return result;
}

int uiOptConfigListShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    // Brings this row in line with the option chosen in list 1046 before the common handler fills
    // the control.
    uiTabChangedDspInfoTblPosByOtherCtlId(info->dialog, nullptr, row, info->dialogNo, kOptionList);
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
#if KVT_FAX_UI
  const DDMID* changed = uiGetChangedID(info);
  // Runs after the common handler, so the message reads the value as it stands after the change.
  // Only the first changed id is looked at.
  if (message == UIMSG_REDISPLAY && changed != nullptr && changed[0] == kLineKit) {
    local_MsgFaxOptionLineKit(info, kOptionHandlersValueCombo);
  }
#endif
  return result;
}

int uiOptDispNetworkAddress(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                            const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const DDMID* changed = uiGetChangedID(info);
  // Only a redisplay whose changed ids are found by uiAdcDsp_SearchChangedId empties the address;
  // other messages go straight to the common handler.
  if (message == UIMSG_REDISPLAY && changed != nullptr && uiAdcDsp_SearchChangedId(changed)) {
    // A configuration changed by hand is no longer the one the address was read with.
    const WCHAR empty[1] = {0};
    // The size is in bytes and includes the terminator.
    const CdmValue value = {DdmTypeWStr, static_cast<LONG>(sizeof empty), reinterpret_cast<ULONG_PTR>(empty)};
    if (cdm_SetValue(kNetworkItem, info->devmode, info->printerData, value)) uiGetDmIdData(info, row);
    SetDlgItemTextW(info->dialog, row->controlId, empty);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiOptBtnGetInfoByADC(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HWND dialog = info->dialog;
#if KVT_FAX_UI
  // The fax module names the button after the device description's title; the printer module keeps
  // the template's caption.
  if (message == WM_INITDIALOG) {
    WCHAR caption[128] = {};
    // The template's caption stays when no title can be made.
    if (kvt::preview::uiDspCom_MakeDDDTitle(dialog, caption, std::size(caption), kGetInfoItem, kAccessKey,
                                            kvt::preview::kNoString, nullptr)) {
      SetDlgItemTextW(dialog, row->controlId, caption);
    }
    return result;
  }
#endif
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return result;
  // Cleared before the query, so the edit shows no earlier address while the device is asked or
  // after a failed attempt.
  SetDlgItemTextW(dialog, kAddressEdit, u"");
  const UiData* data = uiGetUiData(dialog);
  DWORD type = 0, size = 0;
  ULONG_PTR model = 0;
  // The model is passed on as a string pointer below, so a value of another type must stop here.
  if (data == nullptr || ddm_GetValue(kModelItem, info->devmode, info->printerData, &type, &size, &model) != DdmOk ||
      type != DdmTypeWStr) {
    return result;
  }
  DWORD slots = 0;
  // With no buffers given, this first call serves to obtain the number of slots.
  uiAdcDsp_GetUserDefSizeData(&slots, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  std::vector<AdcUserPaper> users;
  for (DWORD slot = 1; slot <= slots; ++slot) {
    WORD paper = 0;
    DWORD width = 0, length = 0;
    WCHAR name[kSlotNameChars] = {};
    // The call takes its slot number through a pointer, so it gets a copy and the loop counter
    // stays untouched. Slots count from 1.
    DWORD asked = slot;
    if (uiAdcDsp_GetUserDefSizeData(&asked, info->printerData, &paper, &width, &length, name, kSlotNameChars)) {
      users.push_back({paper, static_cast<WORD>(width), static_cast<WORD>(length)});
    }
  }
  AdcInfo* device = nullptr;
  if (!AdcCtl_GetInfo(dialog, data->ddd, data->portName, reinterpret_cast<LPCWSTR>(model),
                      static_cast<DWORD>(users.size()), users.data(), KVT_FAX_UI, &device)) {
    return result;
  }
  // The record is released only after it has been applied, because its entries hold pointers to
  // text that the apply step still reads.
  local_ApplyAdcInfo(info, row, *device);
  AdcCtl_DelInfo(device);
  return result;
}

// Does not pass on to the common handler, unlike the other handlers here. The control is
// subclassed once, at dialog start, and each redisplay then just invalidates it so that it is
// painted again.
int uiOptPrinterPicture(MsgInfo* info, UINT message, WPARAM, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 0;
  if (message == WM_INITDIALOG) kvt::preview::bmp_SubclassPictureControl(info->dialog, row->controlId);
  if (message == UIMSG_REDISPLAY) InvalidateRect(GetDlgItem(info->dialog, row->controlId), nullptr, TRUE);
  return 0;
}

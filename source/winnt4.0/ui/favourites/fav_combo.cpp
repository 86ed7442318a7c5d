/*
 * Runs the favourites combo box: fills it, marks settings that no longer match the selected
 * favourite, applies a chosen favourite and prepares the add and edit dialogs. The state shared by
 * the handlers is the dialog's UserSelWorkArea, with the list, the differs mark, the comment shown
 * as tooltip and the drop-down flags; the selected position is kept in the devmode. WM_INITDIALOG
 * opens the list, page activation and redisplay refill the combo, and a selection change loads,
 * checks and copies the favourite into the document's devmode. List positions and combo lines are
 * used interchangeably, so both must keep the same order.
 */
#include "favourites/fav_combo.h"

#include "core/constraint/const_imageable_area.h"
#include "core/devmode/ddm_access.h"
#include "core/handle/select_item_info.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/util/resource_service.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_line.h"
#include "favourites/fav_margins.h"
#include "favourites/fav_store.h"
#include "favourites/fav_work_area.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "framework/ui_message.h"
#include "framework/ui_text.h"
#include "pages/stamp/stamp_page.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "platform/res/resource.h"
#include "platform/win/registry.h"
#include "platform/win/win32.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// A redisplay caused by this control moves the combo to the default favourite, unless its return
// value is kDefaultsDeclined.
constexpr LONG kFavComboDefaultsButton = 1090;
constexpr UINT kStrTitle = 265, kStrCaption = 4714, kStrChangedMark = 4715, kStrUserConflict = 4718,
               kStrBaseConflict = 4719;
constexpr int kShownBytes = 32;
constexpr UINT kToolFlags = TTF_IDISHWND | TTF_SUBCLASS;
constexpr DDMID kFavComboOrientation = 0x7;
constexpr LONG kDefaultsDeclined = 2;
// Items of the document itself that a favourite never brings: the device name, the document's
// property file and where its non-device data live, the paths and the passwords.
constexpr DDMID kDocumentItems[] = {0x1, 0x176, 0x177, 0x1B7, 0x707, 0x726, 0x1B4, 0x742, 0x715, 0x71A};

// The favourite the list shows at a combo line, or null.
UserSelInfo* FavComboEntryAt(HWND combo, LONG line) {
  // CB_GETCURSEL answers -1 when nothing is selected, so its result can be passed in unchecked.
  if (line < 0) return nullptr;
  const LRESULT data = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  return data == CB_ERR ? nullptr : reinterpret_cast<UserSelInfo*>(data);
}

LONG FavComboSelected(HWND combo) { return static_cast<LONG>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

LONG ListCount(const UserSelWorkArea* area) { return area->list != nullptr ? area->list->count : 0; }

BOOL SetPosition(KVTDEVMODE* devmode, LONG position) {
  // The position is kept in a single byte, so it ranges from 0 to 255; readers mask with 0xFF to
  // match.
  const ULONG_PTR value = static_cast<BYTE>(position);
  return ddm_SetValue(kFavSelectedPosition, devmode, nullptr, DdmTypeByte, 1, &value) == DdmOk;
}

// Keeps a copy in the work area, cut to its buffer, because the tooltip takes its text from there.
// A null comment clears the tooltip text.
void TakeComment(MsgInfo* info, UserSelWorkArea* area, LPCWSTR comment) {
  area->comment[0] = u'\0';
  if (comment != nullptr) lstrcpynW(area->comment, comment, static_cast<int>(std::size(area->comment)));
  local_setToolTipUserSelComb(info, area);
}

// Copies an item of the document from one devmode into another; an item the record does not hold
// counts as copied.
bool KeepItem(DDMID id, KVTDEVMODE* from, KVTDEVMODE* to) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, from, nullptr, &type, &size, &value) != DdmOk) return true;
  // For strings and fonts ddm_GetValue leaves a pointer in value, and ddm_SetValue wants the
  // address of such a pointer; numbers are passed by the address of value itself.
  if (type == DdmTypeWStr || type == DdmTypeLogFont) {
    const void* data = reinterpret_cast<const void*>(value);
    return ddm_SetValue(id, to, nullptr, type, size, &data) == DdmOk;
  }
  return ddm_SetValue(id, to, nullptr, type, size, &value) == DdmOk;
}

// The favourite's stored paper margins written as the user's current ones; true also without any.
bool CopyMargins(const UiData* data, int index, LONG orientation) {
  const DWORD count = GetCurrentUserUserSelPpMgnNum(data->printer, data->ddd, index);
  if (count == 0) return true;
  LPWSTR keyBase = userkey_GetKeyBase(data->ddd, 0);
  HKEY key = nullptr;
  if (keyBase == nullptr || !OpenCurrentUserUserSelPpMgn(data->printer, data->ddd, &key, index)) {
    if (keyBase != nullptr) GlobalFree(keyBase);
    return false;
  }
  bool ok = true;
  DWORD copied = 0;
  // i counts registry values and copied counts papers. The value named kFavMarginNum is skipped
  // without being counted, so with two papers i may run to 2. Fewer papers than count make the
  // enumeration fail, and with it the copy.
  for (DWORD i = 0; ok && copied < count; ++i) {
    WCHAR name[kFavMarginNameChars] = {};
    DWORD chars = kFavMarginNameChars;
    if (RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      ok = false;
      break;
    }
    if (lstrcmpiW(name, kFavMarginNum) == 0) continue;
    LONG margins[4] = {};
    const std::u16string paper(name);
    DWORD paperId = 0;
    for (char16_t c : paper) {
      // The value name is the paper number in decimal. The range test runs before each digit is
      // added, which keeps the sum from overflowing: it cannot pass 65535 * 10 + 9 = 655359.
      if (c < u'0' || c > u'9' || paperId > 0xFFFF) {
        ok = false;
        break;
      }
      paperId = paperId * 10 + static_cast<DWORD>(c - u'0');
    }
    // An empty value name, such as a key's default value, is no paper number. Margins written for
    // earlier papers stay when a later one fails.
    ok = ok && !paper.empty() &&
         GetCurrentUserUserSelPpMgnbyIndex(data->printer, key, i, static_cast<int>(orientation), name, margins) &&
         PpMgn_SetUiMargin(data->printer, data->ddd, paperId, margins, keyBase, static_cast<int>(orientation)) ==
             kMgnOk;
    ++copied;
  }
  RegCloseKey(key);
  GlobalFree(keyBase);
  return ok;
}

// The conflicts the whole-settings check resolved in the favourite's settings, or empty.
std::u16string ResolveConflicts(const UiData* data, KVTDEVMODE* settings, PrinterData* printerData) {
  // The check works on settings directly, so afterwards they are the resolved ones. Its texts are
  // joined with line breaks; the caller asks the user only when the result is not empty.
  PaperSizeUnit unit{};
  uiCom_GetPaperSizeUnit(data, &unit);
  ConstCheckTexts* pair = nullptr;
  std::u16string text;
  if (uiComAllConstCheckCreate(resource_get_hInstance(), const_cast<UiData*>(data), data->ddd, settings, nullptr,
                               printerData, FALSE, kOpenCheckRepair, TRUE, UI_MSG_NO_STRING, &unit, &pair) &&
      pair != nullptr) {
    for (LPWSTR part : pair->text) {
      if (part == nullptr) continue;
      if (!text.empty()) text += u"\n";
      text += part;
    }
  }
  // Runs after the texts are copied into the string, since it releases them.
  uiComAllConstCheckDestroy(&pair);
  return text;
}

std::u16string LoadString(UINT id) {
  WCHAR text[256] = {};
  const int length = LoadStringW(resource_get_hInstance(), id, text, 256);
  return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

// kApply: the settings are applied and count as matching the favourite. kApplyChanged: they are
// applied but marked as differing from what is stored. kStop: the document keeps its settings.
enum class Confirmed { kApply, kApplyChanged, kStop };

// Asks about a favourite whose settings conflicted. A user favourite answered OK is stored with
// the resolved settings.
Confirmed Confirm(MsgInfo* info, const UiData* data, const UserSelInfo& entry, KVTDEVMODE* settings,
                  const std::u16string& conflicts) {
  const std::u16string caption = LoadString(kStrCaption);
  // Room for the conflicts, the name twice (the user favourite's message repeats it) and 512
  // characters for the message string and caption.
  const int chars = static_cast<int>(conflicts.size() + 2 * std::size(entry.name) + 512);
  LPWSTR text = nullptr;
  const bool user = entry.flag == kFavoriteUser;
  const BOOL made = user ? uiMakeMsg(nullptr, &text, chars, kStrUserConflict, caption.c_str(), entry.name,
                                     conflicts.c_str(), entry.name)
                         : uiMakeMsg(nullptr, &text, chars, kStrBaseConflict, caption.c_str(), entry.name,
                                     conflicts.c_str());
  if (!made) return Confirmed::kStop;
  // Only a user favourite offers a choice, because only that kind can be stored with the resolved
  // settings; a base favourite's message has just OK.
  const int answer = uiMsgWindow(info->dialog, kStrTitle, nullptr,
                                 user ? MB_OKCANCEL | MB_ICONINFORMATION : MB_OK | MB_ICONWARNING,
                                 UI_MSG_NO_STRING, text);
  GlobalFree(text);
  if (answer == IDOK && user) {
    SaveCurrentUserUserSel(data->printer, data->ddd, static_cast<int>(entry.index), settings, nullptr, nullptr,
                           nullptr);
    return Confirmed::kApply;
  }
  // Cancel on a user favourite means "do not store", not "do not apply": the resolved settings are
  // still used, but marked as changed.
  if (answer == IDOK || (answer == IDCANCEL && user)) return Confirmed::kApplyChanged;
  return Confirmed::kStop;
}

void OwnerDraw(MsgInfo* info, const DRAWITEMSTRUCT* draw, const UserSelWorkArea* area) {
  // Pure focus changes need no drawing, and an item number of -1 stands for an empty combo.
  if (draw == nullptr || (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0 ||
      draw->itemID == static_cast<UINT>(-1)) {
    return;
  }
  const UserSelInfo* entry = FavComboEntryAt(draw->hwndItem, static_cast<LONG>(draw->itemID));
  const UiData* data = uiGetUiData(info->dialog);
  if (entry == nullptr || data == nullptr) return;
  std::u16string shown;
  // The mark belongs to the current settings, so it appears only in the combo's closed field, not
  // on the lines of the dropped list.
  if ((draw->itemState & ODS_COMBOBOXEDIT) != 0 && area->differs) shown = LoadString(kStrChangedMark);
  shown += entry->name;
  std::vector<WCHAR> text(shown.begin(), shown.end());
  text.push_back(u'\0');
  // Cuts after the mark is put in front, so mark and name share the kShownBytes.
  uiCom_CutString(kShownBytes, text.data());
  // The same icon rule as the edit dialog's list: a user favourite's number lies beyond the list.
  fav_DrawFavoriteLine(*draw, UI_LBCB_COMBOBOX, data->ddd, entry->selectNumber, text.data());
}

}  // namespace

// The first successful call registers the combo with the root window's tooltip; later calls only
// replace the text. area->tooltip is set only after the tool was added, so a failed attempt is
// repeated on the next call.
void local_setToolTipUserSelComb(MsgInfo* info, UserSelWorkArea* area) {
  const UiData* data = uiGetUiData(info->dialog);
  HWND combo = GetDlgItem(info->dialog, kFavCombo);
  if (data == nullptr || combo == nullptr) return;
  TOOLINFOW tool{};
  // The first-version size of the structure is accepted by old and new common controls alike; a
  // larger size is refused by the older ones.
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.uFlags = kToolFlags;
  tool.hwnd = info->dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(combo);
  tool.hinst = resource_get_hInstance();
  tool.lpszText = area->comment;
  if (area->tooltip == nullptr) {
    HWND tooltip = nullptr;
    if (!uiData_GetToolTip(data, UI_WND_ROOT, &tooltip) || tooltip == nullptr) return;
    if (SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 0) return;
    area->tooltip = tooltip;
    return;
  }
  SendMessageW(area->tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Finds the default favourite by its index, since its place in the list can vary, and makes it the
// selected position. Without one it returns FALSE and changes nothing.
BOOL local_uiPapUserSelCombDefault(MsgInfo* info, UserSelWorkArea* area, DWORD differs) {
  for (LONG position = 0; position < ListCount(area); ++position) {
    const UserSelInfo* entry = fav_InfoAt(area, position);
    if (entry == nullptr || entry->index != static_cast<DWORD>(kDefaultFavorite)) continue;
    SendDlgItemMessageW(info->dialog, kFavCombo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // This is what counts when local_uiPapUserSelCombSetActive calls: it has just emptied the
    // combo, so the selection above finds no line, and the refill selects by the stored position.
    SetPosition(info->devmode, position);
    area->differs = differs;
    TakeComment(info, area, entry->comment);
    return TRUE;
  }
  return FALSE;
}

// Refills the combo from the list, works out whether the settings still match the selected
// favourite, then selects its line. Returns FALSE when a needed object is missing or there is no
// favourite to select.
BOOL local_uiPapUserSelCombSetActive(MsgInfo* info, UserSelWorkArea* area) {
  HWND combo = GetDlgItem(info->dialog, kFavCombo);
  const UiData* data = uiGetUiData(info->dialog);
  if (combo == nullptr || data == nullptr || info->devmode == nullptr) return FALSE;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  // On a redisplay, the control that caused it decides the mark. A change from the combo itself
  // leaves differs alone, because local_uiPapUserSelComSelChange has already set it; a change from
  // another control, the defaults button aside, means the settings were edited.
  if (info->message == UIMSG_REDISPLAY && info->changedRow != nullptr) {
    const LONG from = info->changedRow->controlId;
    if (from == kFavComboDefaultsButton) {
      if (info->controlReturn != kDefaultsDeclined) local_uiPapUserSelCombDefault(info, area, FALSE);
    } else if (from != kFavCombo) {
      area->differs = TRUE;
    }
  }
  LONG position = static_cast<LONG>(fav_ItemNumber(info->devmode, nullptr, kFavSelectedPosition) & 0xFF);
  // The stored position may lie beyond the list, for example position 5 when only 3 favourites
  // exist. The default favourite is taken instead, the mark is kept, and the position is read
  // again because the call stores a new one.
  if (position >= ListCount(area)) {
    local_uiPapUserSelCombDefault(info, area, area->differs);
    position = static_cast<LONG>(fav_ItemNumber(info->devmode, nullptr, kFavSelectedPosition) & 0xFF);
  }
  const UserSelInfo* selected = fav_InfoAt(area, position);
  // Skipped when the mark is already set. Otherwise the favourite is loaded afresh and compared;
  // one that cannot be loaded counts as different.
  if (!area->differs && selected != nullptr) {
    DevmodePtr favourite(dmCreateKVTDEVMODE(kDevmodeKindLong));
    const bool loaded = favourite && LoadCurrentUserUserSel(data->printer, data->ddd, info->devmode,
                                                            info->printerData, static_cast<int>(selected->index),
                                                            favourite.get(), nullptr, nullptr, nullptr,
                                                            area->capacity);
    if (!loaded || !ddm_CompFavoriteDevmode(favourite.get(), info->devmode, info->printerData)) area->differs = TRUE;
  }
  for (LONG i = 0; i < ListCount(area); ++i) {
    UserSelInfo* entry = fav_InfoAt(area, i);
    const LRESULT line = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name));
    // Attaches the list's own entry, not a copy, so the combo must be refilled before its lines
    // are used with a rebuilt list.
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(entry));
  }
  if (selected == nullptr) return FALSE;
  // Uses the list position as the line number, which holds only while the combo does not sort its
  // lines.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  TakeComment(info, area, selected->comment);
  return TRUE;
}

// Applies the chosen favourite. All work is done on a separate devmode, so info->devmode stays
// untouched until every step that can fail has succeeded.
BOOL local_uiPapUserSelComSelChange(MsgInfo* info, const UiControlTbl* row, UserSelWorkArea* area) {
  HWND combo = GetDlgItem(info->dialog, kFavCombo);
  const UiData* data = uiGetUiData(info->dialog);
  const LONG position = FavComboSelected(combo);
  const UserSelInfo* entry = FavComboEntryAt(combo, position);
  if (entry == nullptr || data == nullptr || info->devmode == nullptr) return FALSE;
  DevmodePtr settings(dmCreateKVTDEVMODE(kDevmodeKindLong));
  if (!settings || !LoadCurrentUserUserSel(data->printer, data->ddd, info->devmode, info->printerData,
                                           static_cast<int>(entry->index), settings.get(), nullptr, nullptr,
                                           nullptr, area->capacity)) {
    // The favourite no longer loads: the combo goes back to what the settings came from.
    const LONG current = static_cast<LONG>(fav_ItemNumber(info->devmode, nullptr, kFavSelectedPosition) & 0xFF);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    return FALSE;
  }
  DWORD differs = FALSE;
  // This one document item is needed before the conflict check, and before Confirm may store the
  // settings. The rest of kDocumentItems follows only after Confirm, so that a favourite stored
  // there does not take the document's paths and passwords.
  if (!KeepItem(0x1, info->devmode, settings.get())) return FALSE;
  const std::u16string conflicts = ResolveConflicts(data, settings.get(), info->printerData);
  if (!conflicts.empty()) {
    const Confirmed answer = Confirm(info, data, *entry, settings.get(), conflicts);
    if (answer == Confirmed::kStop) return FALSE;
    differs = answer == Confirmed::kApplyChanged;
  }
  // Margins are the user's own store: written only once the favourite is sure to be applied.
  const LONG orientation = static_cast<LONG>(fav_ItemNumber(settings.get(), nullptr, kFavComboOrientation));
  if (!CopyMargins(data, static_cast<int>(entry->index), orientation)) return FALSE;
  // Puts the document's own values back over the favourite's before the whole devmode is replaced.
  for (DDMID id : kDocumentItems) {
    if (!KeepItem(id, info->devmode, settings.get())) return FALSE;
  }
  // Copies the long layout, so both blocks must be of that size.
  std::memcpy(info->devmode, settings.get(), kDevmodeLongSize);
  // Must follow the copy, which has just overwritten the position with the favourite's own value.
  SetPosition(info->devmode, position);
  // Set before the update below, because drawing and refilling read the mark.
  area->differs = differs;
  uiStampCheck(info);
  TakeComment(info, area, entry->comment);
  uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
  return TRUE;
}

int uiPapUserSelComb(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void*) {
  if (info == nullptr || row == nullptr) return 0;
  const UiData* data = uiGetUiData(info->dialog);
  UserSelWorkArea* area = uiGetUserSelWorkAreabyHDlg(info->dialog);
  if (data == nullptr || area == nullptr) return 0;
  switch (message) {
    case WM_INITDIALOG:
      fav_OpenFavoriteList(info->devmode, info->printerData, data->ddd, data->printer, area);
      return 0;
    case UIMSG_REDISPLAY: local_uiPapUserSelCombSetActive(info, area); return 0;
    case WM_DRAWITEM: OwnerDraw(info, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), area); return 0;
    case WM_COMMAND:
      // The flags tell a cancelled drop-down from a real choice. Opening clears them,
      // CBN_SELENDCANCEL sets cancelled, CBN_CLOSEUP turns that into ignoreSelection, and a
      // CBN_SELCHANGE arriving afterwards is dropped once. A change made by keyboard with the list
      // closed has dropped unset and is applied.
      switch (HIWORD(wParam)) {
        case CBN_DROPDOWN:
          area->cancelled = FALSE;
          area->ignoreSelection = FALSE;
          area->dropped = TRUE;
          break;
        case CBN_SELENDCANCEL: area->cancelled = TRUE; break;
        case CBN_CLOSEUP:
          if (area->dropped && area->cancelled) area->ignoreSelection = TRUE;
          area->dropped = FALSE;
          area->cancelled = FALSE;
          break;
        case CBN_SELCHANGE:
          if (!area->ignoreSelection) local_uiPapUserSelComSelChange(info, row, area);
          area->ignoreSelection = FALSE;
          break;
        default: break;
      }
      return 0;
    default: break;
  }
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    // Registers the tooltip even when the refill below finds no favourite to select and so never
    // reaches TakeComment.
    local_setToolTipUserSelComb(info, area);
    area->cancelled = area->ignoreSelection = area->dropped = FALSE;
    local_uiPapUserSelCombSetActive(info, area);
  }
  return 0;
}

int uiPapUadButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  UserSelWorkArea* area = info != nullptr ? uiGetUserSelWorkAreabyHDlg(info->dialog) : nullptr;
  if (message == WM_COMMAND && area != nullptr) {
    HWND combo = GetDlgItem(info->dialog, kFavCombo);
    const UserSelInfo* entry = FavComboEntryAt(combo, FavComboSelected(combo));
    // Seeds the add dialog's texts, so it must happen before uiButton handles the click. A comment
    // is offered from either kind of favourite, but a name only from a user favourite, since the
    // add dialog does not accept the name of a base favourite.
    area->name[0] = area->comment[0] = u'\0';
    if (entry != nullptr) {
      if (entry->flag == kFavoriteUser) lstrcpynW(area->name, entry->name, static_cast<int>(std::size(area->name)));
      if (entry->comment != nullptr) {
        lstrcpynW(area->comment, entry->comment, static_cast<int>(std::size(area->comment)));
      }
    }
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

int uiPapUedButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  UserSelWorkArea* area = info != nullptr ? uiGetUserSelWorkAreabyHDlg(info->dialog) : nullptr;
  if (message != WM_COMMAND || area == nullptr) return uiButton(info, message, wParam, lParam, row, param);
  const LONG selected = FavComboSelected(GetDlgItem(info->dialog, kFavCombo));
  // Without a selection the click ends here and uiButton is not called.
  if (selected < 0) return 0;
  if (area->editDevmode == nullptr) area->editDevmode = dmCreateKVTDEVMODE(kDevmodeKindLong);
  if (area->editDevmode == nullptr) return 0;
  // When the settings differ from the selected favourite, editing starts at position 0 instead of
  // the selected line.
  area->editPosition = area->differs ? 0 : selected;
  const int result = uiButton(info, message, wParam, lParam, row, param);
  // The edit devmode lives only for the duration of uiButton, so nothing may keep its pointer
  // afterwards. Clearing the field makes the next click create a new one.
  dmDeleteKVTDEVMODE(area->editDevmode);
  area->editDevmode = nullptr;
  return result;
}

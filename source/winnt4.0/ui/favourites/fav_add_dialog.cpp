/*
 * Runs the dialog that saves the current settings as a named favourite. The name and comment
 * handlers check typed text and copy only accepted text into the shared UserSelWorkArea, which
 * also supplies the text put back after a refusal. The OK button starts AddFavourite, which has
 * the controls confirm their values, drops a user favourite of the same name and hands over to
 * local_SetUserSel. That function writes to the registry first and then updates the list in memory
 * and the devmode. Length limits are counted in ANSI bytes, so text is converted before it is
 * measured.
 */
#include "favourites/fav_add_dialog.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "favourites/fav_margins.h"
#include "favourites/fav_work_area.h"
#include "framework/button_child.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/edit_info.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "framework/ui_message.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each list ends with 0. The comment's first list is the name's with 9231 added, and both rules
// share the second list.
constexpr UINT kNameAllowed1[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kNameAllowed2[] = {9222, 0};
constexpr UINT kFavAddDialogCommentAllowed1[] = {9231, 9235, 9220, 9234, 9221, 0};
const UiEditStr kNameRule = {kNameAllowed1, kNameAllowed2, nullptr, nullptr, UI_ID_NONE, 0};
const UiEditStr kFavAddDialogCommentRule = {kFavAddDialogCommentAllowed1, kNameAllowed2, nullptr, nullptr, UI_ID_NONE, 0};

constexpr size_t kFavAddDialogNameBytes = kFavNameBytes, kFavAddDialogCommentBytes = kFavCommentBytes;
constexpr LONG kLengthMessage = 425, kFavAddDialogNameLabel = kFavNameLabel, kFavAddDialogCommentLabel = kFavCommentLabel;
constexpr LONG kListFull = 482, kFavAddDialogFavouritesCaption = 4714, kFavAddDialogCaption = 265;
constexpr LONG kFavAddDialogCancelButton = 1091;
constexpr DDMID kFavAddDialogMarginSetting = 0x0183, kFavAddDialogOrientation = 0x0007;

std::u16string FavAddDialogText(HWND dialog, LONG id, size_t limit) {
  // Room for one character more than the limit plus the NUL: with a limit of 10 up to 11
  // characters are read, so text that is too long is still seen as too long.
  std::u16string text(limit + 2, u'\0');
  const int read = GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(read, 0)));
  return text;
}

// The limits apply to this converted size, in which one character can take more than one byte.
size_t FavAddDialogAnsiBytes(const std::u16string& text) { return kvt::codepage::ToMultiByte(std::u16string_view(text)).size(); }

bool FavAddDialogPassesRule(const UiEditStr& rule, const std::u16string& text) {
  // Empty text passes without loading the marks. For other text, marks that cannot be loaded count
  // as a refusal.
  if (text.empty()) return true;
  UiTextMarks marks{};
  const HMODULE resource = resource_get_hInstance();
  return uiLoadTextMarks(resource, &marks) &&
         uiEditCheckChars(resource, marks, &rule, text.c_str(), UI_EDIT_EMPTY_ALLOWED, 0) == UI_EDIT_VALID;
}

// The text cut to a number of ANSI bytes, at a character boundary.
std::u16string CutToBytes(std::u16string text, size_t bytes) {
  while (!text.empty() && FavAddDialogAnsiBytes(text) > bytes) text.pop_back();
  return text;
}

std::u16string FavAddDialogLoadText(LONG id) {
  // Zero-filled, so a string that cannot be loaded gives empty text. Longer strings are cut to 255
  // characters.
  WCHAR text[256] = {};
  LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text, 256);
  return text;
}

}  // namespace

void fav_KeepEditWithinBytes(HWND dialog, LONG editId, size_t bytes) {
  const std::u16string typed = FavAddDialogText(dialog, editId, kFavCommentChars * 2);
  // This exit also ends the repetition: setting the cut text can raise another change notice, and
  // on that second pass the text fits.
  if (FavAddDialogAnsiBytes(typed) <= bytes) return;
  const std::u16string cut = CutToBytes(typed, bytes);
  SetDlgItemTextW(dialog, editId, cut.c_str());
  // Setting the text moves the caret to the start, so it is put back at the end where the user was
  // typing.
  SendDlgItemMessageW(dialog, editId, EM_SETSEL, cut.size(), cut.size());
}

void fav_ShowLengthWarning(HWND dialog, LONG labelId, LONG minimum, LONG bytes, const std::u16string& typed) {
  const std::u16string label = FavAddDialogLoadText(labelId);
  LPWSTR text = nullptr;
  // The limit is passed in bytes and also halved, which is the count for two-byte characters: 32
  // bytes are shown with 16. If the message cannot be made, no warning appears.
  if (!uiMakeMsg(nullptr, &text, 0, kLengthMessage, label.c_str(), minimum, bytes, bytes, bytes / 2)) return;
  // A character the name's or comment's classes refuse is named after the limits.
  const UiEditStr& rule = labelId == kFavNameLabel ? kNameRule : kFavAddDialogCommentRule;
  // The message is copied into shown, so text stays a separate block that must be freed below.
  const std::u16string shown = text + uiEditRefusedCharacterText(resource_get_hInstance(), &rule, typed);
  uiMsgWindow(dialog, kFavAddDialogCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, shown.c_str());
  GlobalFree(text);
}

namespace {

UserSelWorkArea* FavAddDialogAreaOf(const MsgInfo* info) { return uiGetUserSelWorkAreabyHDlg(info->dialog); }

// A name to keep: not empty and not only spaces.
bool local_CheckNameString(const std::u16string& name) {
  // U+3000 is the full-width space. all_of is true for an empty string, so an empty name is
  // refused by the same test.
  return !std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u' ' || c == u'\x3000'; });
}

// The stored index list, capacity entries (0 after the last).
std::vector<WORD> StoredIndexes(const UiData* data, LONG capacity) {
  // The extra entry stays 0, so a search for the end of the list finds one even when all capacity
  // entries are used.
  std::vector<WORD> list(static_cast<size_t>(capacity) + 1, 0);
  LoadCurrentUserUserInfo(data->printer, data->ddd, list.data(), capacity);
  return list;
}

void RemoveIndex(std::vector<WORD>* list, WORD index) {
  auto at = std::find(list->begin(), list->end(), index);
  if (at == list->end()) return;
  list->erase(at);
  // Keeps the length unchanged and the list ended by 0: removing 3 from {5, 3, 7, 0} gives {5, 7,
  // 0, 0}.
  list->push_back(0);
}

// The list position of the favourite with that name and kind, or -1.
LONG PositionOf(const UserSelWorkArea* area, const std::u16string& name, DWORD flag) {
  // fav_InfoAt returns null past the last entry, which ends the loop. Names are compared exactly,
  // including case.
  for (LONG i = 0; const UserSelInfo* entry = fav_InfoAt(area, i); ++i) {
    if (entry->flag == flag && name == entry->name) return i;
  }
  return -1;
}

// A user favourite of the name is replaced: its index leaves the stored list (by its registry
// index, never by position) and its entry the list in memory.
void local_CheckOverWriteUserSel(UserSelWorkArea* area, const std::u16string& name, std::vector<WORD>* indexes) {
  const LONG same = PositionOf(area, name, kFavoriteUser);
  if (same < 0) return;
  // The index has to be read before fav_RemoveInfo drops the entry that holds it. Only the lists
  // in memory change here; the registry follows when local_SetUserSel saves.
  RemoveIndex(indexes, static_cast<WORD>(fav_InfoAt(area, same)->index));
  fav_RemoveInfo(area, same);
}

// Stores the current settings as a new favourite first in the list; false on a registry failure.
bool local_SetUserSel(MsgInfo* info, UserSelWorkArea* area, const UiData* data, std::vector<WORD> indexes,
                      LONG capacity) {
  // Needs the list without the replaced favourite's index, so local_CheckOverWriteUserSel has to
  // run first.
  const int index = CreateFavoriteIndex(indexes.data(), capacity);
  if (index <= 0) return false;
  indexes.insert(indexes.begin(), static_cast<WORD>(index));
  // Cuts off the entry pushed out by the insert. With capacity 4, {5, 7, 0, 0, 0} and new index 3
  // become {3, 5, 7, 0, 0}. The caller has made sure there is a free place, so only a 0 is lost.
  indexes.resize(static_cast<size_t>(capacity) + 1);
  indexes.back() = 0;
  const DWORD flag = kFavoriteUser;
  // If either save fails, the function leaves before the list in memory, area->differs and the
  // devmode are touched.
  if (!SaveCurrentUserUserInfo(data->printer, data->ddd, indexes.data(), capacity) ||
      !SaveCurrentUserUserSel(data->printer, data->ddd, index, info->devmode, area->name, area->comment, &flag)) {
    return false;
  }
  // Margins are stored only while the margin setting is 1, together with the current orientation.
  // Otherwise any stored under this index are deleted, so the favourite does not pick up margins
  // left from earlier use.
  if (fav_ItemNumber(info->devmode, info->printerData, kFavAddDialogMarginSetting) == 1) {
    SaveCurrentUserUserSelPpMgn(data->printer, data->ddd, index,
                                static_cast<int>(fav_ItemNumber(info->devmode, info->printerData, kFavAddDialogOrientation)));
  } else {
    DeleteCurrentUserUserSelPpMgn(data->printer, data->ddd, index);
  }
  fav_InsertInfo(area, 0, index, area->name, area->comment, kFavoriteUser, capacity - kUserFavoriteRoom);
  // The current settings and the new favourite are now the same.
  area->differs = 0;
  // The favourite was inserted at position 0, so the selection in the devmode has to point there.
  const DWORD first = 0;
  ddm_SetValue(kFavSelectedPosition, info->devmode, info->printerData, DdmTypeByte, 1, &first);
  return true;
}

// Algorithm of the OK button: true when the favourite was stored.
bool AddFavourite(MsgInfo* info) {
  UserSelWorkArea* area = FavAddDialogAreaOf(info);
  const UiData* data = uiGetUiData(info->dialog);
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (area == nullptr || data == nullptr || !uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) {
    return false;
  }
  // Asks the controls to confirm their values; a nonzero answer means one refused and the dialog
  // stays open.
  if (uiAllControl(info, UIMSG_OKCHECK, 0, 0, rows, count, 0) != 0) return false;
  // Read after the check above, because uiUadNameEditComb copies the typed name into the work area
  // during it.
  const std::u16string name = area->name;
  // The name handler lets a blank name stand, so this is where it is stopped.
  if (!local_CheckNameString(name)) {
    fav_ShowLengthWarning(info->dialog, kFavAddDialogNameLabel, 1, kFavAddDialogNameBytes, name);
    SetFocus(GetDlgItem(info->dialog, kUadName));
    return false;
  }
  if (PositionOf(area, name, kFavoriteBase) >= 0) return false;  // a base favourite keeps its name
  const LONG capacity = fav_GetCapacity(data->ddd);
  if (capacity <= 0) return false;
  std::vector<WORD> indexes = StoredIndexes(data, capacity);
  // Done before counting, so a full list can still take a replacement: with capacity 10 and 10
  // stored indexes, dropping one leaves 9 and the new favourite fits.
  local_CheckOverWriteUserSel(area, name, &indexes);
  // The position of the first 0 is the number of indexes in use.
  const LONG listed = static_cast<LONG>(std::find(indexes.begin(), indexes.end(), 0) - indexes.begin());
  // Both the list in memory and the stored index list must have room, since a new favourite is
  // added to each.
  if (area->list->count < capacity && listed < capacity) return local_SetUserSel(info, area, data, indexes, capacity);
  // local_SelNumIsOver
  const std::u16string caption = FavAddDialogLoadText(kFavAddDialogFavouritesCaption);
  LPWSTR text = nullptr;
  if (uiMakeMsg(nullptr, &text, 0, kListFull, caption.c_str(), capacity)) {
    uiMsgWindow(info->dialog, kFavAddDialogFavouritesCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
    GlobalFree(text);
  }
  SetFocus(GetDlgItem(info->dialog, kUadName));
  return false;
}

void FillUserNames(MsgInfo* info, const UserSelWorkArea* area) {
  for (LONG i = 0; const UserSelInfo* entry = fav_InfoAt(area, i); ++i) {
    // Only user favourites are offered, as choosing one of these names replaces it; a base
    // favourite's name is refused.
    if (entry->flag == kFavoriteUser) {
      SendDlgItemMessageW(info->dialog, kUadName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name));
    }
  }
}

}  // namespace

// Checks length and characters only. Blank names and names already in use are left to the callers.
BOOL fav_NameFitsRule(LPCWSTR name) {
  if (name == nullptr) return FALSE;
  const std::u16string text = name;
  return FavAddDialogAnsiBytes(text) <= kFavAddDialogNameBytes && FavAddDialogPassesRule(kNameRule, text);
}

BOOL local_CheckUadName(MsgInfo* info, LPCWSTR name) {
  if (info == nullptr || name == nullptr) return FALSE;
  // An empty or blank name may stand while the user goes on; OK refuses it.
  if (!local_CheckNameString(name)) return TRUE;
  if (!fav_NameFitsRule(name)) return FALSE;
  // Only a base favourite's name is refused here. A user favourite's name passes, because OK
  // replaces that favourite.
  return PositionOf(FavAddDialogAreaOf(info), name, kFavoriteBase) < 0;
}

BOOL local_CheckUadComment(LPCWSTR comment) {
  if (comment == nullptr) return FALSE;
  const std::u16string text = comment;
  // An empty comment passes, as the rule check accepts empty text.
  return FavAddDialogAnsiBytes(text) <= kFavAddDialogCommentBytes && FavAddDialogPassesRule(kFavAddDialogCommentRule, text);
}

// Handles the name's combo box: it fills the list, trims while the user types, and checks on focus
// loss and on OK. area->name holds the last accepted name.
int uiUadNameEditComb(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void*) {
  UserSelWorkArea* area = info == nullptr ? nullptr : FavAddDialogAreaOf(info);
  if (area == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  // Returns 0 after storing an accepted name and 1 after a refusal. On focus loss a refusal is
  // reported at once and the last accepted name is put back.
  auto check = [&](bool onOk) {
    const std::u16string typed = FavAddDialogText(dialog, kUadName, kFavNameChars);
    if (local_CheckUadName(info, typed.c_str())) {
      lstrcpynW(area->name, typed.c_str(), static_cast<int>(std::size(area->name)));
      return 0;
    }
    if (onOk) {
      SetFocus(GetDlgItem(dialog, kUadComment));  // the name's own focus loss reports it
      return 1;
    }
    fav_ShowLengthWarning(dialog, kFavAddDialogNameLabel, 1, kFavAddDialogNameBytes, typed);
    SetDlgItemTextW(dialog, kUadName, area->name);
    SetFocus(GetDlgItem(dialog, kUadName));
    return 1;
  };
  switch (message) {
    case WM_INITDIALOG:  // local_initNameEditComb
      FillUserNames(info, area);
      SetDlgItemTextW(dialog, kUadName, area->name);
      return 0;
    case UIMSG_OKCHECK: return check(true);
    case WM_COMMAND:
      if (LOWORD(wParam) != row->controlId) return 0;
      // Typing is trimmed by ANSI bytes, which the control's own limit in characters cannot do.
      // The text is set only when it changed, so the caret is not moved on each key.
      if (HIWORD(wParam) == CBN_EDITCHANGE) {
        const std::u16string typed = FavAddDialogText(dialog, kUadName, kFavNameChars * 2);
        const std::u16string cut = CutToBytes(typed, kFavAddDialogNameBytes);
        if (cut != typed) {
          SetDlgItemTextW(dialog, kUadName, cut.c_str());
          SendDlgItemMessageW(dialog, kUadName, CB_SETEDITSEL, 0, MAKELONG(cut.size(), cut.size()));
        }
      } else if (HIWORD(wParam) == CBN_KILLFOCUS && !uiFocusLeavesDialog(dialog)) {
        // Runs only while the focus stays within the dialog, so leaving the dialog does not bring
        // up the warning.
        check(false);
      }
      return 0;
    default: break;
  }
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    // This limit counts characters, so it is only an upper bound; the change notice above enforces
    // the byte limit.
    SendDlgItemMessageW(dialog, kUadName, CB_LIMITTEXT, kFavAddDialogNameBytes, 0);
  } else if (code == static_cast<UINT>(PSN_KILLACTIVE) && uiGetDialogButtonKind(info) == UI_BTN_CANCEL) {
    SetFocus(GetDlgItem(dialog, kFavAddDialogCancelButton));
  }
  return 0;
}

// Works like the name's handler, with one difference in the rules: the comment may be empty and is
// not compared with other favourites.
int uiUadCommentEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void*) {
  UserSelWorkArea* area = info == nullptr ? nullptr : FavAddDialogAreaOf(info);
  if (area == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, kUadComment, area->comment);
  } else if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    SendDlgItemMessageW(dialog, kUadComment, EM_LIMITTEXT, kFavAddDialogCommentBytes, 0);
  } else if (message == WM_COMMAND && LOWORD(wParam) == row->controlId) {
    // Read with twice the character limit, so overlong text is still measured and shown whole in
    // the warning.
    const std::u16string typed = FavAddDialogText(dialog, kUadComment, kFavCommentChars * 2);
    if (HIWORD(wParam) == EN_CHANGE) {
      fav_KeepEditWithinBytes(dialog, kUadComment, kFavAddDialogCommentBytes);
    } else if (HIWORD(wParam) == EN_KILLFOCUS && !uiFocusLeavesDialog(dialog)) {
      if (local_CheckUadComment(typed.c_str())) {
        // Only accepted text reaches area->comment, which is what local_SetUserSel stores.
        lstrcpynW(area->comment, typed.c_str(), static_cast<int>(std::size(area->comment)));
      } else {
        fav_ShowLengthWarning(dialog, kFavAddDialogCommentLabel, 1, kFavAddDialogCommentBytes, typed);
        // Puts the last accepted comment back and returns the focus, so the user can try again.
        SetDlgItemTextW(dialog, kUadComment, area->comment);
        SetFocus(GetDlgItem(dialog, kUadComment));
      }
    }
  }
  return 0;
}

// Stores the favourite before the normal button handling. Messages other than WM_COMMAND go
// straight to uiButton.
int uiUadOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (message != WM_COMMAND || info == nullptr) return uiButton(info, message, wParam, lParam, row, param);
  // When nothing was stored the press ends here, so the dialog stays open with the user's input.
  if (!AddFavourite(info)) return 0;
  return uiButton(info, message, wParam, lParam, row, param);  // the dialog closes with OK
}

namespace {

const UiButtonParam ButtonUadOK = {UI_BTN_OK, nullptr, 0};
// Binds each control to its handler. uiAllControl in AddFavourite is given the dialog's control
// rows, so a new input needs a row to take part in the OK check.
const UiControlTbl kUadRows[] = {
    uiHandlerRow(kUadName, UI_CTL_CUSTOM, uiUadNameEditComb),
    uiHandlerRow(kUadComment, UI_CTL_CUSTOM, uiUadCommentEdit),
    uiHandlerRow(1092, UI_CTL_BUTTON, uiUadOKButton, &ButtonUadOK),
};
// Help on any control of the dialog opens the dialog's own topic.
constexpr DWORD kUadHelp = 92030;
// The {0, 0} pair ends the list. Cancel (1091) has help here although it has no row above.
constexpr UiHelpPair UiHelpUad[] = {{kUadName, kUadHelp}, {kUadComment, kUadHelp}, {1092, kUadHelp}, {1091, kUadHelp},
                                    {0, 0}};

}  // namespace

// The count is taken from the array, so added rows are included without another change.
const UiControlInfo uiCtlInfoUad = {kUadRows, static_cast<WORD>(std::size(kUadRows)), 0, kUadHelp, UiHelpUad, nullptr,
                                    0};

// Has no logic of its own; the shared page procedure does the work, and behaviour special to this
// dialog belongs in the row handlers.
INT_PTR CALLBACK uiDlgUserAdd(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<35, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

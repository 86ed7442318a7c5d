/*
 * Runs the favourites edit dialog, whose list box lines own heap copies of the favourites while
 * the edits and the settings tree show the selected one. The rows of kUedRows route messages to
 * the handlers, and changes to names, comments and order touch only the copies. OK first lets the
 * controls check themselves through UIMSG_OKCHECK, then stores the copies, rebuilds the work
 * area's list and frees the lines; Cancel just frees them. Deleting is the exception: it changes
 * the stored order and the work area at once, so Cancel does not bring a favourite back.
 */
#include "favourites/fav_edit_dialog.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/resource_service.h"
#include "favourites/fav_add_dialog.h"
#include "favourites/fav_line.h"
#include "favourites/fav_tree.h"
#include "favourites/fav_work_area.h"
#include "framework/button_child.h"
#include "framework/button_control.h"
#include "framework/button_file.h"
#include "framework/dispatch.h"
#include "framework/file_names.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/ui_queries.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/memory.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kDeleteQuestion = 484, kDuplicateName = 4717, kFavEditDialogFavouritesCaption = 4714;
constexpr LONG kFavEditDialogCancelButton = 1091, kUedTree = 1759;
constexpr LONG kFileChars = 128;
constexpr DDMID kFolderItem = 0x9016;  // its device-description default is the favourites folder
constexpr DDMID kFileNameItem = 0x0177;
constexpr DWORD kScrambledPasswords = 0x40000000;  // capability: passwords kept scrambled in secret items
constexpr DWORD kDialogFlags = static_cast<DWORD>(-1);
constexpr int kFavEditDialogTextChars = 512;

HWND List(HWND dialog) { return GetDlgItem(dialog, kUedList); }
LONG FavEditDialogCount(HWND dialog) { return static_cast<LONG>(SendMessageW(List(dialog), LB_GETCOUNT, 0, 0)); }
// LB_ERR (-1) when no line is selected, which is why the callers test for a line below 0 before
// asking for its entry.
LONG Selection(HWND dialog) { return static_cast<LONG>(SendMessageW(List(dialog), LB_GETCURSEL, 0, 0)); }
// A line outside the list yields LB_ERR, turned into nullptr here so that it is never followed as
// a pointer. The list keeps ownership of the entry returned.
UedAllList* FavEditDialogEntryAt(HWND dialog, LONG line) {
  const LRESULT data = SendMessageW(List(dialog), LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<UedAllList*>(data);
}

// Reads up to 511 characters, since the count passed includes the terminator, then cuts the buffer
// to the length actually read. An empty edit gives an empty string.
std::u16string FavEditDialogText(HWND dialog, LONG id) {
  std::u16string text(kFavEditDialogTextChars, u'\0');
  const int read = GetDlgItemTextW(dialog, id, text.data(), kFavEditDialogTextChars);
  text.resize(static_cast<size_t>(std::max(read, 0)));
  return text;
}

// GPTR zero-fills the block, so the one extra character is already the terminator. The caller owns
// the copy and releases it with GlobalFree; nullptr means the allocation failed.
LPWSTR FavEditDialogCopy(const std::u16string& text) {
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::copy(text.begin(), text.end(), copy);
  return copy;
}

void FreeEntries(HWND dialog) {
  // Runs from the last line to the first, because deleting a line moves the ones after it. The
  // list ends up empty, so a second call finds nothing to free twice.
  for (LONG i = FavEditDialogCount(dialog) - 1; i >= 0; --i) {
    if (UedAllList* entry = FavEditDialogEntryAt(dialog, i)) {
      GlobalFree(entry->comment);
      GlobalFree(entry);
    }
    SendMessageW(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(i), 0);
  }
}

// Puts an entry at a line (the list's text is its name) and selects it.
void PlaceEntry(HWND dialog, LONG line, UedAllList* entry) {
  SendMessageW(List(dialog), LB_INSERTSTRING, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(entry->name));
  SendMessageW(List(dialog), LB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(entry));
  SendMessageW(List(dialog), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

// The settings tree of the favourite, loaded into the work area's edit devmode; cleared without one.
void ShowTree(HWND dialog, const UiData* data, const UedAllList* entry) {
  // Emptied before any check, so that every early return below leaves a blank tree and not the
  // settings of the previous selection.
  SendDlgItemMessageW(dialog, kUedTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  UserSelWorkArea* area = uiGetUserSelWorkAreabyHDlg(dialog);
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  if (entry == nullptr || area == nullptr || table == nullptr || data == nullptr) return;
  // Created for the first favourite shown and then reused: later selections load over the same
  // block. The defaults, in contrast, belong to this call and go away on return.
  if (area->editDevmode == nullptr) area->editDevmode = dmCreateKVTDEVMODE(kDevmodeKindLong);
  DevmodePtr defaults(dmCreateKVTDEVMODE(kDevmodeKindLong));
  if (area->editDevmode == nullptr || !defaults ||
      !LoadCurrentUserUserSel(data->printer, data->ddd, table->current.devmode, table->current.printerData,
                              static_cast<int>(entry->index), area->editDevmode, nullptr, nullptr, nullptr,
                              fav_GetCapacity(data->ddd)) ||
      !cdm_SetDefaultDevmode(data->ddd, defaults.get(), nullptr, data->printerName)) {
    return;
  }
  PaperSizeUnit paperUnit{};
  uiCom_GetPaperSizeUnit(data, &paperUnit);
  const FavTreeContext context{resource_get_hInstance(),
                               data->ddd,
                               area->editDevmode,
                               defaults.get(),
                               table->current.printerData,
                               uiCom_GetCoverInsertDlgKind(data),
                               uiCom_CheckPrinterSupportColor(data->ddd) == 2,
                               data->displayUnit,
                               uiCom_CheckCapability(data, kScrambledPasswords) != 0,
                               data->printer,
                               static_cast<int>(entry->index),
                               {static_cast<LONG>(paperUnit.inch), static_cast<LONG>(paperUnit.oneDecimal)}};
  uiDispFavoriteTree(dialog, kUedTree, context);
}

void ShowSelected(HWND dialog, const UiData* data) {
  // Brings the tree, both edits and the button states in line with the list's selection. Setting
  // the selection with LB_SETCURSEL sends no LBN_SELCHANGE, so code that changes it must call this
  // itself. Without an entry the tree and texts are cleared and the state is set for line -1.
  const LONG line = Selection(dialog);
  const UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  ShowTree(dialog, data, entry);
  SetDlgItemTextW(dialog, kUedName, entry == nullptr ? u"" : entry->name);
  SetDlgItemTextW(dialog, kUedComment, entry == nullptr || entry->comment == nullptr ? u"" : entry->comment);
  // Without data the capacity is passed as 0, and since no count is below 0 the read button is
  // then disabled.
  local_setStateUed(dialog, entry != nullptr && entry->flag == kFavoriteUser, FavEditDialogCount(dialog), entry == nullptr ? -1 : line,
                    data == nullptr ? 0 : fav_GetCapacity(data->ddd));
}

void FavEditDialogWarn(HWND dialog, LONG id, const std::u16string& insert) {
  WCHAR caption[128] = {};
  LoadStringW(resource_get_hInstance(), kFavEditDialogFavouritesCaption, caption, 128);
  LPWSTR text = nullptr;
  // uiMakeMsg allocates the text, which is freed after the box closes. If the message cannot be
  // built, no box appears.
  if (!uiMakeMsg(nullptr, &text, 0, static_cast<UINT>(id), caption, insert.c_str())) return;
  uiMsgWindow(dialog, kFavEditDialogFavouritesCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
  GlobalFree(text);
}

// The name edit's text against the rule and the other entries: 0 good, else the warning to show.
LONG NameFault(HWND dialog, const std::u16string& name, LONG line) {
  // 425 stands for an empty name as well as one that breaks the rule; callers only tell it apart
  // from kDuplicateName to choose the warning.
  if (name.empty() || !fav_NameFitsRule(name.c_str())) return 425;
  for (LONG i = 0; i < FavEditDialogCount(dialog); ++i) {
    const UedAllList* other = FavEditDialogEntryAt(dialog, i);
    // The entry's own line is left out, or an unchanged name would clash with itself. The match is
    // exact, so names that differ only in case count as different.
    if (i != line && other != nullptr && name == other->name) return kDuplicateName;
  }
  return 0;
}

// local_CheckFavoriteNameString: false (the focus moved to the comment, whose focus change makes
// the name edit report it) when the name edit holds a name that may not be kept.
bool NameAcceptable(HWND dialog) {
  const LONG line = Selection(dialog);
  const UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  // Only a user favourite's name can be edited, so with any other selection, or none, there is
  // nothing to check.
  if (entry == nullptr || entry->flag != kFavoriteUser) return true;
  if (NameFault(dialog, FavEditDialogText(dialog, kUedName), line) == 0) return true;
  // SetFocus delivers the focus change before it returns, so when the name edit had the focus its
  // handler has already warned and put the old name back by the time the caller sees false.
  SetFocus(GetDlgItem(dialog, kUedComment));
  return false;
}

// The selected favourite moves one place up (step -1) or down (step 1), its line selected.
void local_uiListPositionChange(MsgInfo* info, LONG step) {
  HWND dialog = info->dialog;
  const LONG line = Selection(dialog);
  const LONG target = line + step;
  if (line < 0 || target < 0 || target >= FavEditDialogCount(dialog) || !NameAcceptable(dialog)) return;
  UedAllList* entry = FavEditDialogEntryAt(dialog, line);
  SendMessageW(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  PlaceEntry(dialog, target, entry);
  ShowSelected(dialog, uiGetUiData(dialog));
  const LONG pressed = step < 0 ? kUedUp : kUedDown;
  // Reaching the top or bottom disables the button just pressed, and a disabled control that keeps
  // the focus would leave the keyboard without a target. The opposite button takes it over.
  if (!IsWindowEnabled(GetDlgItem(dialog, pressed))) SetFocus(GetDlgItem(dialog, step < 0 ? kUedDown : kUedUp));
}

// The save dialog's default file name (item 0x177), set for the dialog and emptied after it.
void SetDefaultFileName(MsgInfo* info, const std::u16string& name) {
  const WCHAR* text = name.c_str();
  // The size counts bytes and includes the terminator: a name of 5 characters is passed as 12. For
  // a string item the value is the address of the pointer, hence &text.
  const auto bytes = static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR));
  ddm_SetValue(kFileNameItem, info->devmode, info->printerData, DdmTypeWStr, bytes, &text);
}

// The favourites folder (the device description's default of its item), made level by level.
void local_CreateFavoriteDir(CdddHandle* ddd) { uiCom_CreateDirectory(uiComDefaultFolder(ddd, kFolderItem)); }

bool ButtonClicked(UINT message, WPARAM wParam, const UiControlTbl* row) {
  return message == WM_COMMAND && row != nullptr && LOWORD(wParam) == row->controlId && HIWORD(wParam) == BN_CLICKED;
}

// Names, comments and the order of the listed favourites stored; the in-memory list rebuilt in the
// new order; item 0x1BA follows the selected favourite. False on a registry failure.
bool local_setRegUserSel(MsgInfo* info, UserSelWorkArea* area, const UiData* data) {
  HWND dialog = info->dialog;
  const LONG capacity = fav_GetCapacity(data->ddd);
  // By index, not position: a deletion meanwhile has moved the positions.
  const DWORD selectedIndex = area->editSelectedIndex;
  // The registry indexes in the order the list shows them. Each name and comment is saved under
  // its own index first, and the order only once all of them have succeeded.
  std::vector<WORD> order;
  for (LONG i = 0; i < FavEditDialogCount(dialog); ++i) {
    const UedAllList* entry = FavEditDialogEntryAt(dialog, i);
    if (entry == nullptr) continue;
    if (!SaveCurrentUserUserSel(data->printer, data->ddd, static_cast<int>(entry->index), nullptr, entry->name,
                                entry->comment == nullptr ? u"" : entry->comment, nullptr)) {
      return false;
    }
    order.push_back(static_cast<WORD>(entry->index));
  }
  std::vector<WORD> stored = order;
  // Pads the order with zeros to at least capacity + 1 places. With a capacity of 5, the order 1,
  // 4, 2 becomes 1, 4, 2, 0, 0, 0, so the call below can read capacity values without running past
  // the vector.
  stored.resize(static_cast<size_t>(std::max<LONG>(capacity, static_cast<LONG>(order.size()))) + 1, 0);
  if (!SaveCurrentUserUserInfo(data->printer, data->ddd, stored.data(), capacity)) return false;
  // local_setUiDataUserSel
  while (area->list != nullptr && area->list->count > 0) fav_RemoveInfo(area, area->list->count - 1);
  // Becomes the new place of the favourite that was selected when the dialog opened. Moving lines
  // changes its position but not its index, so the index is what is matched.
  LONG position = 0;
  for (LONG i = 0; i < FavEditDialogCount(dialog); ++i) {
    const UedAllList* entry = FavEditDialogEntryAt(dialog, i);
    if (entry == nullptr) continue;
    fav_InsertInfo(area, area->list->count, static_cast<int>(entry->index), entry->name,
                   entry->comment == nullptr ? u"" : entry->comment, entry->flag, static_cast<LONG>(entry->selectNumber));
    if (entry->index == selectedIndex) position = i;
  }
  // The favourite selected at the start was deleted in the dialog, so the default favourite takes
  // its place: if the order reads 4, default, 6, the position becomes 1. Without a default in the
  // list it is 0.
  if (std::find(order.begin(), order.end(), static_cast<WORD>(selectedIndex)) == order.end()) {
    const auto first = std::find(order.begin(), order.end(), static_cast<WORD>(kDefaultFavorite));
    position = first == order.end() ? 0 : static_cast<LONG>(first - order.begin());
  }
  const auto value = static_cast<DWORD>(position);
  ddm_SetValue(kFavSelectedPosition, info->devmode, info->printerData, DdmTypeByte, 1, &value);
  return true;
}

}  // namespace

// Sets which controls can be used for the selection given; a negative selection means none. Name,
// comment, delete and write need a selected user favourite, while moving works on any selected
// line.
void local_setStateUed(HWND dialog, BOOL userFavourite, LONG count, LONG selection, LONG capacity) {
  const bool selected = selection >= 0;
  if (!selected) {
    SetDlgItemTextW(dialog, kUedName, u"");
    SetDlgItemTextW(dialog, kUedComment, u"");
  }
  const bool editable = selected && userFavourite;
  for (LONG id : {kUedName, kUedComment, kUedNameLabel, kUedCommentLabel, kUedDelete, kUedWrite}) {
    EnableWindow(GetDlgItem(dialog, id), editable ? TRUE : FALSE);
  }
  // With 3 lines, selection 0 allows only down, selection 2 only up, and selection 1 both. A
  // single line allows neither.
  EnableWindow(GetDlgItem(dialog, kUedUp), selected && selection > 0 ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, kUedDown), selected && selection < count - 1 ? TRUE : FALSE);
  // Reading a file adds a favourite, so it is possible only while the list is below the capacity,
  // whatever is selected.
  EnableWindow(GetDlgItem(dialog, kUedRead), count < capacity ? TRUE : FALSE);
}

// The list's handler: it builds the entries at WM_INITDIALOG, draws the lines, and refreshes the
// rest of the dialog when the selection changes. The first refresh waits for PSN_SETACTIVE, after
// the lines have been filled in.
int uiUedAllList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void*) {
  UserSelWorkArea* area = info == nullptr ? nullptr : uiGetUserSelWorkAreabyHDlg(info->dialog);
  if (area == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  if (message == WM_INITDIALOG) {  // local_initUedAllList
    const LONG selected =
        static_cast<LONG>(fav_ItemNumber(info->devmode, info->printerData, kFavSelectedPosition) & 0xFF);
    const UserSelInfo* current = fav_InfoAt(area, selected);
    // Remembered by index because lines can be moved or deleted before OK, when
    // local_setRegUserSel looks this favourite up again. A stored position beyond the list counts
    // as the default favourite.
    area->editSelectedIndex = current == nullptr ? kDefaultFavorite : current->index;
    // The loop ends at the first position for which fav_InfoAt gives nullptr. Each entry gets its
    // own name and comment, so editing them leaves the work area's list as it was until OK.
    for (LONG i = 0; const UserSelInfo* favourite = fav_InfoAt(area, i); ++i) {
      auto* entry = static_cast<UedAllList*>(GlobalAlloc(GPTR, sizeof(UedAllList)));
      if (entry == nullptr) break;
      lstrcpynW(entry->name, favourite->name, static_cast<int>(std::size(entry->name)));
      entry->comment = FavEditDialogCopy(favourite->comment == nullptr ? u"" : favourite->comment);
      entry->flag = favourite->flag;
      entry->index = favourite->index;
      entry->selectNumber = favourite->selectNumber;
      PlaceEntry(dialog, i, entry);
    }
    SendMessageW(List(dialog), LB_SETCURSEL, static_cast<WPARAM>(std::clamp<LONG>(area->editPosition, 0, FavEditDialogCount(dialog) - 1)),
                 0);
    return 0;
  }
  if (message == WM_DRAWITEM) {  // local_UedAllListOwnerDraw: the favourite's icon and name
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // An itemID of -1 comes when the list box has no item to draw, for instance an empty list that
    // gets the focus.
    if (draw == nullptr || draw->itemID == static_cast<UINT>(-1)) return 0;
    const UedAllList* entry = FavEditDialogEntryAt(dialog, static_cast<LONG>(draw->itemID));
    const UiData* data = uiGetUiData(dialog);
    if (entry == nullptr || data == nullptr) return 0;
    return fav_DrawFavoriteLine(*draw, UI_LBCB_LISTBOX, data->ddd, entry->selectNumber, entry->name) ? 1 : 0;
  }
  const bool selectionChanged = message == WM_COMMAND && LOWORD(wParam) == row->controlId && HIWORD(wParam) == LBN_SELCHANGE;
  if (selectionChanged || uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    ShowSelected(dialog, uiGetUiData(dialog));
  }
  return 0;
}

int uiUedUpButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info != nullptr && ButtonClicked(message, wParam, row)) local_uiListPositionChange(info, -1);
  return 0;
}

int uiUedDownButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info != nullptr && ButtonClicked(message, wParam, row)) local_uiListPositionChange(info, 1);
  return 0;
}

int uiUedDeleteButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  // An unacceptable name stops the deletion before the question is asked, so the name warning and
  // the confirmation do not come up together.
  if (info == nullptr || !ButtonClicked(message, wParam, row) || !NameAcceptable(info->dialog)) return 0;
  HWND dialog = info->dialog;
  const UiData* data = uiGetUiData(dialog);
  UserSelWorkArea* area = uiGetUserSelWorkAreabyHDlg(dialog);
  const LONG line = Selection(dialog);
  UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  if (data == nullptr || area == nullptr || entry == nullptr || entry->flag != kFavoriteUser) return 0;
  WCHAR caption[128] = {};
  LoadStringW(resource_get_hInstance(), kFavEditDialogFavouritesCaption, caption, 128);
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, 0, kDeleteQuestion, caption)) return 0;
  const int answer = uiMsgWindow(dialog, kFavEditDialogFavouritesCaption, nullptr, MB_OKCANCEL | MB_ICONINFORMATION,
                                 UI_MSG_NO_STRING, text);
  GlobalFree(text);
  if (answer != IDOK) return 0;
  // Removed by its registry index, never by its position: an index whose favourite did not load
  // keeps its place.
  const LONG capacity = fav_GetCapacity(data->ddd);
  // One place more than the capacity, all zero, so unused places read as 0.
  std::vector<WORD> stored(static_cast<size_t>(capacity) + 1, 0);
  LoadCurrentUserUserInfo(data->printer, data->ddd, stored.data(), capacity);
  if (auto at = std::find(stored.begin(), stored.end(), static_cast<WORD>(entry->index)); at != stored.end()) {
    // Later indexes close the gap and a zero is added at the end to keep the length: 1, 4, 2, 0
    // without 4 becomes 1, 2, 0, 0.
    stored.erase(at);
    stored.push_back(0);
  }
  // When the order cannot be saved, the line and the work area's entry both stay, so the dialog
  // keeps showing the favourite.
  if (!SaveCurrentUserUserInfo(data->printer, data->ddd, stored.data(), capacity)) return 0;
  // Searched by index too: lines may have been moved in the dialog while the work area still has
  // the old order, so the line number does not fit here.
  for (LONG i = 0; const UserSelInfo* favourite = fav_InfoAt(area, i); ++i) {
    if (favourite->index == entry->index) {
      fav_RemoveInfo(area, i);
      break;
    }
  }
  SendMessageW(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  // Freed only now, because the searches above still needed the entry's index. Deleting the line
  // did not release it.
  GlobalFree(entry->comment);
  GlobalFree(entry);
  // Deleting the selected line leaves none selected, so the default favourite is selected before
  // the dialog is refreshed. If the list has no default, ShowSelected shows the state without a
  // selection.
  for (LONG i = 0; i < FavEditDialogCount(dialog); ++i) {
    if (FavEditDialogEntryAt(dialog, i)->index == kDefaultFavorite) SendMessageW(List(dialog), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  ShowSelected(dialog, data);
  return 0;
}

// Limits the name while it is typed, and checks it when the edit loses the focus or OK asks. A
// good name goes into the selected entry; it reaches the registry only at OK.
int uiUedNameEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    // EM_LIMITTEXT counts characters while the limit is in bytes, and one character may take
    // several. This is therefore only a first bound; fav_KeepEditWithinBytes applies the byte
    // limit at each change.
    SendDlgItemMessageW(dialog, kUedName, EM_LIMITTEXT, kFavNameBytes, 0);
    return 0;
  }
  const LONG line = Selection(dialog);
  UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  if (entry == nullptr || entry->flag != kFavoriteUser) return 0;
  if (message == WM_COMMAND && LOWORD(wParam) == row->controlId && HIWORD(wParam) == EN_CHANGE) {
    fav_KeepEditWithinBytes(dialog, kUedName, kFavNameBytes);
    return 0;
  }
  const std::u16string name = FavEditDialogText(dialog, kUedName);
  const bool killFocus = message == WM_COMMAND && LOWORD(wParam) == row->controlId && HIWORD(wParam) == EN_KILLFOCUS;
  // UIMSG_OKCHECK is always checked. A lost focus is checked only if uiFocusLeavesDialog is false,
  // so no warning comes up in the other case.
  if (message != UIMSG_OKCHECK && (!killFocus || uiFocusLeavesDialog(dialog))) return 0;
  const LONG fault = NameFault(dialog, name, line);
  if (fault == 0) {
    // A good name takes the entry's place, also when OK (Enter in the box) comes before the focus leaves.
    if (name != entry->name) {
      lstrcpynW(entry->name, name.c_str(), static_cast<int>(std::size(entry->name)));
      // The list box took its text when the line was inserted, so writing to entry->name does not
      // change it. The line is removed and inserted again at the same place with the same entry.
      SendMessageW(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(line), 0);
      PlaceEntry(dialog, line, entry);
    }
    return 0;
  }
  if (message == UIMSG_OKCHECK) {
    // No warning is shown here. If the name edit still has the focus, this move sends it
    // EN_KILLFOCUS, and that nested call of this handler warns and restores the name. The 1
    // returned makes uiUedOKButton give up the OK.
    SetFocus(GetDlgItem(dialog, kUedComment));
    return 1;
  }
  if (fault == kDuplicateName) {
    FavEditDialogWarn(dialog, kDuplicateName, name);
  } else {
    fav_ShowLengthWarning(dialog, kFavNameLabel, 1, kFavNameBytes, name);
  }
  // The rejected text never reached the entry, which still holds the previous name; the edit shows
  // that name again and gets the focus back.
  SetDlgItemTextW(dialog, kUedName, entry->name);
  SetFocus(GetDlgItem(dialog, kUedName));
  return 0;
}

// Works like the name edit but without a check for duplicates, and it shows its own warning even
// at OK instead of leaving that to a focus change.
int uiUedCommentEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void*) {
  if (info == nullptr || row == nullptr) return 0;
  HWND dialog = info->dialog;
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    SendDlgItemMessageW(dialog, kUedComment, EM_LIMITTEXT, kFavCommentBytes, 0);
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == row->controlId && HIWORD(wParam) == EN_CHANGE) {
    fav_KeepEditWithinBytes(dialog, kUedComment, kFavCommentBytes);
    return 0;
  }
  const bool killFocus = message == WM_COMMAND && LOWORD(wParam) == row->controlId && HIWORD(wParam) == EN_KILLFOCUS;
  if (message != UIMSG_OKCHECK && (!killFocus || uiFocusLeavesDialog(dialog))) return 0;
  const LONG line = Selection(dialog);
  UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  if (entry == nullptr || entry->flag != kFavoriteUser) return 0;
  const std::u16string comment = FavEditDialogText(dialog, kUedComment);
  if (local_CheckUadComment(comment.c_str())) {
    // Kept on leaving the box and at OK, which may come while the comment still has the focus.
    if (LPWSTR copy = FavEditDialogCopy(comment)) {
      GlobalFree(entry->comment);
      entry->comment = copy;
    }
    return 0;
  }
  fav_ShowLengthWarning(dialog, kFavCommentLabel, 0, kFavCommentBytes, comment);
  SetDlgItemTextW(dialog, kUedComment, entry->comment == nullptr ? u"" : entry->comment);
  SetFocus(GetDlgItem(dialog, kUedComment));
  // 1 stops the OK. After a mere focus change the warning and the restored text are enough, so 0
  // is returned.
  return message == UIMSG_OKCHECK ? 1 : 0;
}

int uiUedReadFileButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || !ButtonClicked(message, wParam, row)) return uiButton(info, message, wParam, lParam, row, param);
  HWND dialog = info->dialog;
  const LONG before = FavEditDialogCount(dialog);
  const int result = uiButton(info, message, wParam, lParam, row, param);
  const LONG last = FavEditDialogCount(dialog) - 1;
  if (last < before) return result;
  // A read favourite named like another is selected and shown for renaming.
  SendMessageW(List(dialog), LB_SETCURSEL, static_cast<WPARAM>(last), 0);
  ShowSelected(dialog, uiGetUiData(dialog));
  const UedAllList* added = FavEditDialogEntryAt(dialog, last);
  if (added != nullptr && NameFault(dialog, added->name, last) == kDuplicateName) {
    FavEditDialogWarn(dialog, kDuplicateName, added->name);
    SetFocus(GetDlgItem(dialog, kUedName));
  }
  return result;
}

// Writes the selected user favourite to a file the user chooses. It opens the file dialog itself
// and does not pass the click to uiButton, because the proposed name and the folder must be ready
// before the dialog opens.
int uiUedWriteFileButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  const auto* button = static_cast<const UiButtonParam*>(param);
  if (info == nullptr || button == nullptr || !ButtonClicked(message, wParam, row)) {
    return uiButton(info, message, wParam, lParam, row, param);
  }
  HWND dialog = info->dialog;
  const UiData* data = uiGetUiData(dialog);
  const LONG line = Selection(dialog);
  const UedAllList* entry = line < 0 ? nullptr : FavEditDialogEntryAt(dialog, line);
  if (data == nullptr || entry == nullptr || entry->flag != kFavoriteUser) return 0;
  // The favourite's name may contain characters a file name cannot, so it goes through
  // uiComNotFileChar first. The dialog picks the result up through kFileNameItem in its table.
  SetDefaultFileName(info, uiComNotFileChar(entry->name));
  // The folder is made first because the dialog's table refers to the same kFolderItem.
  local_CreateFavoriteDir(data->ddd);
  std::u16string path;
  if (uiButtonOpenFileDialog(info, row, static_cast<const UiOpenFileTbl*>(button->record), button->kind, &path) == 1) {
    uiDspUed_SaveFile(dialog, static_cast<int>(entry->index), path.c_str());
  }
  // Runs whether a file was chosen or not, so the proposed name does not stay behind in the
  // devmode when the dialog was cancelled.
  SetDefaultFileName(info, u"");
  SetFocus(GetDlgItem(dialog, row->controlId));
  return 0;
}

// Order matters here: the controls check and take over pending edits, then everything is stored,
// then uiButton handles the click, and the entries are freed last. Storing reads names and
// comments from the entries, so they must not be freed earlier.
int uiUedOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr || !ButtonClicked(message, wParam, row)) return uiButton(info, message, wParam, lParam, row, param);
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  UserSelWorkArea* area = uiGetUserSelWorkAreabyHDlg(info->dialog);
  const UiData* data = uiGetUiData(info->dialog);
  if (area == nullptr || data == nullptr || !uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) {
    return 0;
  }
  // Sends UIMSG_OKCHECK to the dialog's rows. This also catches text typed just before Enter, when
  // the edit has not yet lost the focus; a nonzero answer means a handler refused.
  if (uiAllControl(info, UIMSG_OKCHECK, 0, 0, rows, count, 0) != 0) return 0;
  if (!local_setRegUserSel(info, area, data)) return 0;  // the dialog stays open
  const int result = uiButton(info, message, wParam, lParam, row, param);
  FreeEntries(info->dialog);
  return result;
}

int uiUedCancelButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  // The entries are freed before uiButton handles the cancel, while the list that holds their
  // addresses can still be read. Nothing is stored, so changed names, comments and order are
  // dropped.
  if (info != nullptr && ButtonClicked(message, wParam, row)) FreeEntries(info->dialog);
  return uiButton(info, message, wParam, lParam, row, param);
}

namespace {

// The check of a file chosen to be read: the new favourite made from it, or message 4716.
BOOL local_UedCheckFile(MsgInfo* info, LPCWSTR path, WORD, WORD) {
  return info != nullptr && uiDspUed_CheckFile(info->dialog, path);
}

// This table has a check function, which turns the chosen file into a favourite, and no file name
// item. The table for writing is the reverse: it names kFileNameItem, so the save dialog can
// propose a name, and has no check.
const UiOpenFileTbl BtnOpenFileTblFileRead = {
    4707, 4708, 1,   kFileChars, kFileChars, kFileChars, UI_ID_NONE, UI_ID_NONE, 0,   UI_ID_NONE, kFolderItem,
    4709, kDialogFlags, 4711, local_UedCheckFile, 0, 0, 0, 0, nullptr, nullptr, 0};
const UiButtonParam ButtonUedFileRead = {UI_BTN_OPENFILE, &BtnOpenFileTblFileRead, 0};
const UiOpenFileTbl BtnOpenFileTblFileWrite = {
    4707, 4708, 1,   kFileChars, kFileChars, kFileChars, UI_ID_NONE, UI_ID_NONE, kFileNameItem, UI_ID_NONE, kFolderItem,
    4710, kDialogFlags, 4711, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0};
const UiButtonParam ButtonUedFileWrite = {UI_BTN_SAVEFILE, &BtnOpenFileTblFileWrite, 0};
const UiButtonParam ButtonUedOK = {UI_BTN_OK, nullptr, 0};
const UiButtonParam ButtonUedCancel = {UI_BTN_CANCEL, nullptr, 0};
// The last argument but the admin table is what each handler receives as param;
// uiUedWriteFileButton reads its dialog record and kind from there, so its row must carry a
// UiButtonParam. The OK check goes through the dialog's control table, so an edit that has to be
// checked at OK needs a row with a handler that answers UIMSG_OKCHECK.
const UiControlTbl kUedRows[] = {
    uiHandlerRow(kUedList, UI_CTL_LISTBOX, uiUedAllList),
    uiHandlerRow(kUedUp, UI_CTL_BUTTON, uiUedUpButton),
    uiHandlerRow(kUedDown, UI_CTL_BUTTON, uiUedDownButton),
    uiHandlerRow(kUedDelete, UI_CTL_BUTTON, uiUedDeleteButton),
    uiHandlerRow(kUedName, UI_CTL_EDIT, uiUedNameEdit),
    uiHandlerRow(kUedComment, UI_CTL_EDIT, uiUedCommentEdit),
    uiHandlerRow(kUedRead, UI_CTL_BUTTON, uiUedReadFileButton, &ButtonUedFileRead),
    uiHandlerRow(kUedWrite, UI_CTL_BUTTON, uiUedWriteFileButton, &ButtonUedFileWrite),
    uiHandlerRow(1092, UI_CTL_BUTTON, uiUedOKButton, &ButtonUedOK),
    uiHandlerRow(kFavEditDialogCancelButton, UI_CTL_BUTTON, uiUedCancelButton, &ButtonUedCancel, &SubIdTbl_Admin),
};
// Help on any control of the dialog opens the dialog's own topic.
constexpr DWORD kUedHelp = 93100;
// The pair {0, 0} ends the list and must stay last. A control added to the dialog needs its own
// pair here to open the topic.
constexpr UiHelpPair UiHelpUed[] = {{kUedList, kUedHelp},    {kUedUp, kUedHelp},       {kUedDown, kUedHelp},
                                    {kUedDelete, kUedHelp},  {kUedName, kUedHelp},     {kUedComment, kUedHelp},
                                    {kUedTree, kUedHelp},    {kUedRead, kUedHelp},     {kUedWrite, kUedHelp},
                                    {1092, kUedHelp},        {kFavEditDialogCancelButton, kUedHelp}, {0, 0}};

}  // namespace

// The row count comes from the array itself, so adding a row needs no change here.
const UiControlInfo uiCtlInfoUed = {kUedRows, static_cast<WORD>(std::size(kUedRows)), 0, kUedHelp, UiHelpUed, nullptr,
                                    0};

INT_PTR CALLBACK uiDlgUserEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<36, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

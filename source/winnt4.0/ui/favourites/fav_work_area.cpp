/*
 * Lets the edit dialog write a favourite to a file and read one back, and gives dialogs access to
 * the work area held in the sheet's UI data. Writing takes the settings from the work area's edit
 * devmode but the name and comment from the dialog's controls. Reading finds a free index, fills a
 * new devmode from the file, asks the user about corrected conflicts and only then adds a list
 * entry. Each entry carries a UedAllList block as item data, and the search for a free index
 * counts the indexes in those blocks as taken.
 */
#include "favourites/fav_work_area.h"

#include "core/constraint/const_imageable_area.h"
#include "core/constraint/const_message.h"
#include "core/devmode/kvtdevmode.h"
#include "core/util/resource_service.h"
#include "favourites/fav_file.h"
#include "framework/lparam_table.h"
#include "framework/msg_info.h"
#include "framework/ui_message.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kFavWorkAreaMessageCaption = 4714;
constexpr LONG kFileRefused = 4716, kConflictsCorrected = 4720;
constexpr int kFavWorkAreaCaptionChars = 128;
constexpr int kPathMessageChars = 1024;
constexpr int kCommentChars = 256;

const UiLParamTbl* FavWorkAreaTableOf(HWND dialog) { return uiTabGetUiLParamTblPtr(dialog); }

// The limit counts characters without the terminator, while GetDlgItemTextW counts it, hence the
// extra one. With a limit of 256 the buffer holds 257, and a five-letter text comes back as length
// 5. A failed read returns 0 and gives an empty string.
std::u16string FavWorkAreaControlText(HWND dialog, LONG id, int limit) {
  std::u16string text(static_cast<size_t>(limit) + 1, u'\0');
  const int read = GetDlgItemTextW(dialog, id, text.data(), limit + 1);
  text.resize(static_cast<size_t>(std::max(read, 0)));
  return text;
}

// The registry indexes of the dialog's list entries.
std::vector<WORD> ListedIndexes(HWND dialog) {
  std::vector<WORD> indexes;
  HWND list = GetDlgItem(dialog, kUedList);
  // A failed LB_GETCOUNT returns LB_ERR, which is -1, so the loop does not run and no index is
  // reported as used.
  const auto count = static_cast<LONG>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (LONG i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const UedAllList*>(SendMessageW(list, LB_GETITEMDATA, i, 0));
    // LB_GETITEMDATA reports failure as LB_ERR in the same value that otherwise holds the pointer,
    // so both null and that value must be ruled out before the entry is read.
    if (entry != nullptr && entry != reinterpret_cast<const UedAllList*>(LB_ERR)) {
      indexes.push_back(static_cast<WORD>(entry->index));
    }
  }
  return indexes;
}

void ShowRefusedFile(HWND dialog, LPCWSTR path) {
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, kPathMessageChars, kFileRefused, path)) return;
  uiMsgWindow(dialog, kFavWorkAreaMessageCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
  GlobalFree(text);
}

// The conflicts of the settings the model's rules correct, listed bare; empty when none.
std::u16string CorrectConflicts(UiData* data, KVTDEVMODE* devmode, void* printerData) {
  PaperSizeUnit unit{};
  uiCom_GetPaperSizeUnit(data, &unit);
  ConstCheckTexts* pair = nullptr;
  // The check works on the caller's own devmode, the same one that AcceptCorrectedFavourite goes
  // on to save. When it fails or yields no texts, the empty result counts as no conflict.
  if (!uiComAllConstCheckCreate(resource_get_hInstance(), data, data->ddd, devmode, nullptr, printerData, FALSE,
                                kOpenCheckRepair | kOpenCheckPoster, FALSE, kBareListing, &unit, &pair) ||
      pair == nullptr) {
    return {};
  }
  std::u16string listing;
  for (LPCWSTR text : pair->text) {
    if (text != nullptr) listing += text;
  }
  uiComAllConstCheckDestroy(&pair);
  return listing;
}

// A favourite read from a file whose settings conflict: message 4720 lists what the rules changed,
// and OK stores the corrected settings. False when the user declines (the favourite is not listed).
bool AcceptCorrectedFavourite(HWND dialog, UiData* data, KVTDEVMODE* devmode, void* printerData, LPCWSTR name,
                              int index) {
  const std::u16string conflicts = CorrectConflicts(data, devmode, printerData);
  if (conflicts.empty()) return true;
  WCHAR caption[kFavWorkAreaCaptionChars] = {};
  LoadStringW(resource_get_hInstance(), kFavWorkAreaMessageCaption, caption, kFavWorkAreaCaptionChars);
  LPWSTR text = nullptr;
  // The buffer grows with the listing: 300 characters of conflicts give 1324, leaving 1024 for the
  // message's wording, the caption and the name.
  const int chars = static_cast<int>(conflicts.size()) + kPathMessageChars;
  // Without a message the user cannot be asked, so this ends like a refusal.
  if (!uiMakeMsg(nullptr, &text, chars, kConflictsCorrected, caption, name, conflicts.c_str())) return false;
  const int answer = uiMsgWindow(dialog, kFavWorkAreaMessageCaption, nullptr, MB_OKCANCEL | MB_ICONWARNING, UI_MSG_NO_STRING, text);
  GlobalFree(text);
  // The save runs only after OK, and a failed save also gives false, so the caller never lists a
  // favourite whose corrected settings were not stored.
  return answer == IDOK && SaveCurrentUserUserSel(data->printer, data->ddd, index, devmode, nullptr, nullptr, nullptr);
}

}  // namespace

UserSelWorkArea* uiGetUserSelWorkAreabyUiData(const UiData* data) {
  return data == nullptr ? nullptr : data->userSelWorkArea;
}

UserSelWorkArea* uiGetUserSelWorkAreabyHDlg(HWND dialog) { return uiGetUserSelWorkAreabyUiData(uiGetUiData(dialog)); }

// Replaces the pointer only. An area already set is not freed, so its owner must have dealt with
// it before.
BOOL uiSetUserSelWorkArea(UiData* data, UserSelWorkArea* area) {
  if (data == nullptr) return FALSE;
  data->userSelWorkArea = area;
  return TRUE;
}

void uiUedCloseUserSel(UiData* data, KVTDEVMODE* current) {
  if (data == nullptr || data->userSelWorkArea == nullptr) return;
  // This is the five-argument overload, which does the closing itself. Clearing the pointer
  // afterwards makes a second call for the same sheet return at the first check.
  uiUedCloseUserSel(&data->userSelWorkArea, data->printer, data->ddd, current, data->applied);
  data->userSelWorkArea = nullptr;
}

int local_GetNoUseUserSelIndex(HWND dialog) {
  const UiData* data = uiGetUiData(dialog);
  if (data == nullptr) return 0;
  const std::vector<WORD> used = ListedIndexes(dialog);
  // The listed indexes go along because an entry can be in the dialog's list without being in
  // "UserIndex"; otherwise its index could be handed out twice.
  return fav_GetNoUseUserSelIndex(data->printer, data->ddd, used.data(), static_cast<LONG>(used.size()),
                                  fav_GetCapacity(data->ddd));
}

BOOL local_saveUserSelFile(HWND dialog, CdddHandle* ddd, int index, LPCWSTR path) {
  const UiLParamTbl* table = FavWorkAreaTableOf(dialog);
  const UserSelWorkArea* area = uiGetUserSelWorkAreabyHDlg(dialog);
  if (table == nullptr || table->uiData == nullptr || area == nullptr || area->editDevmode == nullptr) return FALSE;
  const std::u16string name = FavWorkAreaControlText(dialog, kUedName, kFileNameChars);
  const std::u16string comment = FavWorkAreaControlText(dialog, kUedComment, kCommentChars);
  // Two devmodes are passed: the sheet's current one with its printer data, and the edit devmode
  // with the settings to export.
  return fav_WriteUserSelFile(table->uiData->printer, ddd, table->current.devmode, table->current.printerData,
                              area->editDevmode, index, name.c_str(), comment.c_str(), path);
}

BOOL local_CheckUserSelFile(HWND dialog, LPCWSTR path, KVTDEVMODE* devmode, LPWSTR name, LPWSTR* comment, int* index) {
  const UiLParamTbl* table = FavWorkAreaTableOf(dialog);
  if (table == nullptr || table->uiData == nullptr || index == nullptr) return FALSE;
  *index = local_GetNoUseUserSelIndex(dialog);
  // Index 0 means that no place is free, so the file is not read at all.
  if (*index == 0) return FALSE;
  return fav_ReadUserSelFile(table->uiData->printer, table->uiData->ddd, table->current.devmode,
                             table->current.printerData, path, *index, devmode, name, comment);
}

BOOL uiDspUed_SaveFile(HWND dialog, int index, LPCWSTR path) {
  const UiData* data = uiGetUiData(dialog);
  if (data == nullptr || path == nullptr) return FALSE;
  if (local_saveUserSelFile(dialog, data->ddd, index, path)) return TRUE;
  ShowRefusedFile(dialog, path);
  return FALSE;
}

BOOL uiDspUed_CheckFile(HWND dialog, LPCWSTR path) {
  const UiLParamTbl* table = FavWorkAreaTableOf(dialog);
  UiData* data = table == nullptr ? nullptr : table->uiData;
  if (data == nullptr || path == nullptr) return FALSE;
  DevmodePtr devmode(dmCreateKVTDEVMODE(kDevmodeKindLong));
  WCHAR name[kFileNameChars + 1] = {};
  LPWSTR comment = nullptr;
  int index = 0;
  // The comment starts out null, so a failure before it was allocated leaves nothing to free,
  // while a later one is cleaned up here.
  if (!devmode || !local_CheckUserSelFile(dialog, path, devmode.get(), name, &comment, &index)) {
    if (comment != nullptr) GlobalFree(comment);
    ShowRefusedFile(dialog, path);
    return FALSE;
  }
  // Declined, the favourite's values stay unlisted and its index free for the next one.
  if (!AcceptCorrectedFavourite(dialog, data, devmode.get(), table->current.printerData, name, index)) {
    // Until an entry takes it over, the comment string belongs to this function, and each early
    // return has to free it.
    GlobalFree(comment);
    return FALSE;
  }
  auto* entry = static_cast<UedAllList*>(GlobalAlloc(GPTR, sizeof(UedAllList)));
  if (entry == nullptr) {
    GlobalFree(comment);
    return FALSE;
  }
  // Copies 33 of the 34 characters; the last keeps the zero from GPTR and so terminates a name
  // that fills the array.
  std::copy_n(name, std::size(entry->name) - 1, entry->name);
  entry->comment = comment;
  entry->flag = kFavoriteUser;
  entry->index = static_cast<DWORD>(index);
  // The lower bound of 0 matters because a negative difference would turn into a huge number when
  // cast to DWORD.
  entry->selectNumber = static_cast<DWORD>(std::max<LONG>(fav_GetCapacity(data->ddd) - kUserFavoriteRoom, 0));
  HWND list = GetDlgItem(dialog, kUedList);
  const auto line = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name));
  // LB_ADDSTRING returns the line's position, which need not be the last in a sorted list, so the
  // item data goes to that position. Negative results are errors.
  if (line < 0 || SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(entry)) < 0) {
    // A line without its item data must not stay behind, so it is removed before the entry is
    // freed.
    if (line >= 0) SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
    GlobalFree(entry->comment);
    GlobalFree(entry);
    return FALSE;
  }
  // From here on the list line holds the only pointer to the entry and its comment.
  return TRUE;
}

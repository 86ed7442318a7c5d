/*
 * Brings the favourites stored in the registry into a property sheet's work area and takes them
 * out again. Opening reads the stored index list, builds or rebuilds the base favourites where
 * needed, and turns each entry that loads into a record of the chain list. From then on records
 * are reached by list position, while the index in a record names its registry key; the two
 * numbers must not be mixed up. The selected position is held both in the devmode and in the
 * registry. Closing can store the sheet's settings as a favourite and then releases the area.
 */
#include "favourites/fav_list.h"

#include "core/constraint/const_check_devmode.h"
#include "core/devmode/ddm_access.h"
#include "core/ui_services/ui_data.h"
#include "core/usersettings/user_key.h"
#include "favourites/fav_base.h"
#include "favourites/fav_margins.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DDMID kDriverVersionItem = 0x0102;
constexpr DDMID kListOrientationItem = 0x0007;

BOOL SetSelectedPosition(KVTDEVMODE* devmode, void* printerData, BYTE position) {
  const ULONG_PTR value = position;
  return ddm_SetValue(kFavSelectedPosition, devmode, printerData, DdmTypeByte, 1, &value) == DdmOk;
}

// Takes the room for user favourites off the capacity again, which leaves the item count of the
// select list. As an icon number that count is the first one beyond the list.
LONG UserSelectCapacity(CdddHandle* ddd) { return fav_GetCapacity(ddd) - kUserFavoriteRoom; }

// The comment is a block of its own and must go before the record that points to it. It may still
// be null when an insertion failed halfway.
void FreeInfo(UserSelInfo* info) {
  if (info == nullptr) return;
  if (info->comment != nullptr) GlobalFree(info->comment);
  GlobalFree(info);
}

}  // namespace

// The zeroed block matters: a null list makes local_InitFavoriteSelInfo create one, and null
// members are skipped when the area is freed.
UserSelWorkArea* uiUedAllocUserSelWorkArea() {
  return static_cast<UserSelWorkArea*>(GlobalAlloc(GPTR, sizeof(UserSelWorkArea)));
}

void uiUedFreeUserSelWorkArea(UserSelWorkArea** area) {
  if (area == nullptr || *area == nullptr) return;
  UserSelWorkArea* a = *area;
  if (a->list != nullptr) {
    // The records are freed while the list can still hand them out by index.
    for (LONG i = 0; i < a->list->count; ++i) FreeInfo(static_cast<UserSelInfo*>(uiComChainListGetDataByIndex(a->list, i)));
    uiComChainListDestroy(&a->list);
  }
  if (a->editDevmode != nullptr) dmDeleteKVTDEVMODE(a->editDevmode);
  GlobalFree(a);
  *area = nullptr;
}

// Builds a complete record and links it in. After success the list owns the record; after a
// failure nothing of it remains.
BOOL fav_InsertInfo(UserSelWorkArea* area, LONG position, int index, LPCWSTR name, LPCWSTR comment, DWORD flag,
                    LONG selectNumber) {
  if (area == nullptr || area->list == nullptr || name == nullptr || comment == nullptr) return FALSE;
  auto* info = static_cast<UserSelInfo*>(GlobalAlloc(GPTR, sizeof(UserSelInfo)));
  if (info == nullptr) return FALSE;
  // Copies at most 33 characters and ends the name, as the field holds 34.
  lstrcpynW(info->name, name, static_cast<int>(std::size(info->name)));
  const int n = lstrlenW(comment);
  info->comment = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  info->flag = flag;
  info->index = static_cast<DWORD>(index);
  info->selectNumber = static_cast<DWORD>(selectNumber);
  // A record the list did not take has no other owner, so it is freed here.
  if (info->comment == nullptr || !uiComChainListAddByIndex(area->list, position, area->list->count, index, info)) {
    FreeInfo(info);
    return FALSE;
  }
  // Only the n characters are copied; the zeroed block already holds the terminator behind them.
  std::memcpy(info->comment, comment, n * sizeof(WCHAR));
  return TRUE;
}

// The record is freed only after the list has let go of it. If the deletion fails, it stays listed
// and valid.
BOOL fav_RemoveInfo(UserSelWorkArea* area, LONG position) {
  UserSelInfo* info = fav_InfoAt(area, position);
  if (info == nullptr || !uiComChainListDeleteByIndex(area->list, position)) return FALSE;
  FreeInfo(info);
  return TRUE;
}

UserSelInfo* fav_InfoAt(const UserSelWorkArea* area, LONG position) {
  if (area == nullptr || area->list == nullptr || position < 0 || position >= area->list->count) return nullptr;
  return static_cast<UserSelInfo*>(uiComChainListGetDataByIndex(area->list, position));
}

// Builds the base favourites and then stores the devmode's driver version. The version comes last,
// so a failed build is not marked as done and the next opening can try again.
BOOL local_InitBaseSel(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer, WORD* list,
                       LONG capacity) {
  (void)printerData;
  // The device name may fill its field without a terminator; the extra zeroed character ends it.
  WCHAR device[33] = {};
  std::memcpy(device, current->dmPublic.dmDeviceName, sizeof(current->dmPublic.dmDeviceName));
  if (!CreateCurrentUserBaseSel(printer, ddd, device, list, capacity)) return FALSE;
  const WORD version = current->wDriverVersion;
  return SaveCurrentUserData(printer, ddd, &version, sizeof(version), REG_BINARY, kFavoriteKey, kFavDriverVersion);
}

// Compacts the zero-ended list in place and corrects the selected position. Example: with entries
// 1, 2, 3, 4 and position 3 selected, dropping entry 2 leaves 1, 3, 4 and moves the selection to
// position 2, which is still entry 4.
BOOL local_VersinUpCurrentUserUserInfo(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData,
                                       LONG capacity, WORD* list) {
  if (list == nullptr) return FALSE;
  const LONG selected = static_cast<LONG>(fav_ItemNumber(current, printerData, kFavSelectedPosition) & 0xFF);
  LONG droppedBefore = 0, kept = 0;
  bool selectedDropped = false;
  for (LONG p = 0; p < capacity && list[p] != 0; ++p) {
    const WORD index = list[p];
    WCHAR name[kFavNameChars + 1];
    DWORD flag = 0;
    if (!LoadCurrentUserUserSel(printer, ddd, current, printerData, index, nullptr, name, nullptr, &flag, capacity))
      continue;  // left out, the selection untouched
    LONG number = 0;
    // User favourites stay in any case; a base favourite stays only while its name is found in the
    // select list. As kept never passes p, no entry is overwritten before it is read.
    if (flag != kFavoriteBase || uiPap_GetCurrentUserDDDSelNo(ddd, name, &number)) {
      list[kept++] = index;
      continue;
    }
    if (p == selected) selectedDropped = true;
    else if (p < selected) ++droppedBefore;
  }
  // Clears the leftovers behind the kept entries, which would otherwise be read as part of the
  // list: 1, 3, 4, 4 becomes 1, 3, 4, 0.
  for (LONG i = kept; i < capacity && list[i] != 0; ++i) list[i] = 0;
  if (!selectedDropped && droppedBefore == 0) return TRUE;
  // Judged against the position selected before the rebuild, so that dropping the selected entry
  // after others still lands on the second entry.
  const BYTE position = static_cast<BYTE>(selectedDropped ? 1 : selected - droppedBefore);
  if (!SetSelectedPosition(current, printerData, position)) return FALSE;
  // The registry copy must follow the devmode, because local_InitFavoriteSelInfo later overwrites
  // the devmode's position with the stored one.
  return SaveCurrentUserData(printer, ddd, &position, 1, REG_BINARY, kFavoriteKey, kFavSelPosition);
}

BOOL local_InitFavoriteSelInfo(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer,
                               const WORD* list, UserSelWorkArea* area) {
  BYTE position = 0;
  DWORD type = 0;
  BYTE* data = nullptr;
  DWORD bytes = 0;
  // A stored position takes precedence over the one in the devmode; without one the devmode keeps
  // its own.
  if (local_LoadCurrentUserData(printer, ddd, &data, &bytes, &type, kFavoriteKey, kFavSelPosition) == kUserDataLoaded) {
    if (bytes >= 1) position = data[0];
    GlobalFree(data);
    if (bytes >= 1) SetSelectedPosition(current, printerData, position);
  }
  if (area->list == nullptr && (area->list = uiComChainListCreate()) == nullptr) return FALSE;
  const LONG listCount = UserSelectCapacity(ddd);
  std::vector<BYTE> devmode(kDevmodeLongSize);
  for (LONG i = 0; i < area->capacity && list[i] != 0; ++i) {
    WCHAR name[kFavNameChars + 1];
    WCHAR comment[kFavCommentChars + 1];
    DWORD flag = 0;
    // The settings are loaded only as a test and overwritten by the next entry. A favourite whose
    // devmode, name, comment or flag can't be read is passed over and does not stop the opening.
    if (!LoadCurrentUserUserSel(printer, ddd, current, printerData, list[i],
                                reinterpret_cast<KVTDEVMODE*>(devmode.data()), name, comment, &flag, area->capacity))
      continue;
    LONG number = listCount;
    // A base favourite takes its icon from the select item of its name; if there is none, the
    // whole opening fails. User favourites keep the number beyond the list.
    if (flag == kFavoriteBase && !uiPap_GetCurrentUserDDDSelNo(ddd, name, &number)) return FALSE;
    if (!fav_InsertInfo(area, area->list->count, list[i], name, comment, flag, number)) return FALSE;
  }
  return TRUE;
}

BOOL fav_OpenFavoriteList(KVTDEVMODE* current, void* printerData, CdddHandle* ddd, HANDLE printer,
                          UserSelWorkArea* area) {
  area->capacity = fav_GetCapacity(ddd);
  area->differs = 0;
  if (area->capacity <= 0) return FALSE;
  // One entry more than the capacity, so that a full list still ends in a zero.
  std::vector<WORD> list(static_cast<size_t>(area->capacity) + 1, 0);
  // A missing index list means first use: the selection goes to position 0 and the base favourites
  // are built.
  if (!LoadCurrentUserUserInfo(printer, ddd, list.data(), area->capacity)) {
    SetSelectedPosition(current, printerData, 0);
    if (!local_InitBaseSel(current, printerData, ddd, printer, list.data(), area->capacity)) return FALSE;
  } else {
    WORD stored = 0;
    BYTE* data = nullptr;
    DWORD bytes = 0, type = 0;
    if (local_LoadCurrentUserData(printer, ddd, &data, &bytes, &type, kFavoriteKey, kFavDriverVersion) ==
        kUserDataLoaded) {
      // A version value of another size leaves stored at 0, so it counts as older than every
      // version above 0.
      if (bytes == sizeof(WORD)) std::memcpy(&stored, data, sizeof(WORD));
      GlobalFree(data);
    }
    const WORD version = static_cast<WORD>(fav_ItemNumber(current, printerData, kDriverVersionItem));
    if (stored < version) {
      // The outdated base favourites are dropped first, so the rebuild starts from the shortened
      // list.
      if (!local_VersinUpCurrentUserUserInfo(printer, ddd, current, printerData, area->capacity, list.data()) ||
          !local_InitBaseSel(current, printerData, ddd, printer, list.data(), area->capacity))
        return FALSE;
    }
  }
  return local_InitFavoriteSelInfo(current, printerData, ddd, printer, list.data(), area);
}

void uiUedCloseUserSel(UserSelWorkArea** area, HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, BOOL applied) {
  if (applied && current != nullptr) {
    // A form id in the paper size becomes the device description's paper id.
    std::vector<BYTE> settings(reinterpret_cast<const BYTE*>(current),
                               reinterpret_cast<const BYTE*>(current) + kDevmodeLongSize);
    UiData sheet{};
    sheet.printer = printer;
    cnstDev_ChangeFormIdToPaperId(&sheet, ConstContext{ddd, settings.data(), nullptr});
    // From here on current is the private copy; the caller's devmode keeps its form id.
    current = reinterpret_cast<KVTDEVMODE*>(settings.data());
    // Favourite 2 takes the settings only while it is a listed base favourite: never over a user
    // favourite, and never as a devmode without its name, comment and flag.
    const LONG capacity = fav_GetCapacity(ddd);
    std::vector<WORD> list(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, 0);
    bool listed = false;
    if (capacity > 0 && LoadCurrentUserUserInfo(printer, ddd, list.data(), capacity)) {
      for (LONG i = 0; i < capacity && list[i] != 0 && !listed; ++i) listed = list[i] == kLastAppliedFavorite;
    }
    WCHAR name[kFavNameChars + 1];
    DWORD flag = kFavoriteUser;
    // The conditions run in order and the save is the last of them, so the margins below are
    // touched only after the settings were stored.
    if (listed && LoadCurrentUserUserSel(printer, ddd, current, nullptr, kLastAppliedFavorite, nullptr, name, nullptr,
                                         &flag, capacity) &&
        flag == kFavoriteBase &&
        SaveCurrentUserUserSel(printer, ddd, kLastAppliedFavorite, current, nullptr, nullptr, nullptr)) {
      if (fav_ItemNumber(current, nullptr, kMarginSetting) == 1) {
        SaveCurrentUserUserSelPpMgn(printer, ddd, kLastAppliedFavorite,
                                    static_cast<int>(fav_ItemNumber(current, nullptr, kListOrientationItem)));
      } else {
        // Margins kept from an earlier sheet would not belong to the settings just stored, so they
        // are removed.
        DeleteCurrentUserUserSelPpMgn(printer, ddd, kLastAppliedFavorite);
      }
    }
  }
  uiUedFreeUserSelWorkArea(area);
}

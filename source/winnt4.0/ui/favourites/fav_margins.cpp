/*
 * Keeps a favourite's paper margins in a registry subkey of its own and converts them between
 * storage order and the order the user interface works with. Saving clears the subkey, writes a
 * value for each paper whose margins differ from the default, and writes the count last. Reading
 * works on a key the caller has opened, either by enumeration or by paper id.
 */
#include "favourites/fav_margins.h"

#include "core/ddd/ddd_read.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "favourites/fav_store.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DWORD kMarginBytes = 4 * sizeof(LONG);

std::u16string Decimal(DWORD n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

bool IsMarginValue(DWORD type, DWORD bytes) { return type == REG_BINARY && bytes == kMarginBytes; }

// Copies the bytes into a LONG array before they are translated, since a byte buffer need not be
// aligned for LONG.
bool ToUi(const BYTE* data, int orientation, LONG margins[4]) {
  LONG storage[4];
  std::memcpy(storage, data, kMarginBytes);
  return PpMgn_TranslateMargin(kMgnToCaller, orientation, storage, margins) == kMgnOk;
}

}  // namespace

// Index 2 gives the favourite's own key "UserSel02" with "\PaperMargin" behind it.
std::u16string fav_MarginKey(int index) { return fav_UserSelKey(index) + u"\\PaperMargin"; }

BOOL SaveCurrentUserUserSelPpMgnbyPaperID(HANDLE printer, CdddHandle* ddd, int index, int orientation,
                                          LPCWSTR valueName, const LONG margins[4]) {
  LONG storage[4], ui[4] = {margins[0], margins[1], margins[2], margins[3]};
  // The storage array comes before the interface array in both directions; the first argument
  // decides which of them is filled.
  if (valueName == nullptr || PpMgn_TranslateMargin(kMgnToStorage, orientation, storage, ui) != kMgnOk) return FALSE;
  return SaveCurrentUserData(printer, ddd, storage, kMarginBytes, REG_BINARY, fav_MarginKey(index).c_str(),
                             valueName);
}

BOOL SaveCurrentUserUserSelPpMgnNum(HANDLE printer, CdddHandle* ddd, int index, DWORD count) {
  return SaveCurrentUserData(printer, ddd, &count, sizeof(count), REG_DWORD, fav_MarginKey(index).c_str(),
                             kFavMarginNum);
}

// A value of the wrong type or size counts as 0 too, so the caller can't tell it from a stored 0.
DWORD GetCurrentUserUserSelPpMgnNum(HANDLE printer, CdddHandle* ddd, int index) {
  BYTE* data = nullptr;
  DWORD bytes = 0, type = 0, count = 0;
  if (local_LoadCurrentUserData(printer, ddd, &data, &bytes, &type, fav_MarginKey(index).c_str(), kFavMarginNum) !=
      kUserDataLoaded)
    return 0;
  if (type == REG_DWORD && bytes == sizeof(DWORD)) std::memcpy(&count, data, sizeof(count));
  GlobalFree(data);
  return count;
}

BOOL OpenCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, HKEY* key, int index) {
  return OpenCurrentUser(printer, ddd, fav_MarginKey(index).c_str(), key);
}

BOOL GetCurrentUserUserSelPpMgnbyIndex(HANDLE, HKEY key, DWORD i, int orientation, LPWSTR name, LONG margins[4]) {
  DWORD chars = kFavMarginNameChars, type = 0, bytes = kMarginBytes;
  BYTE data[kMarginBytes];
  // On input chars is the room in name including the terminator. A value of more than 16 bytes
  // does not fit data and fails here.
  if (RegEnumValueW(key, i, name, &chars, nullptr, &type, data, &bytes) != ERROR_SUCCESS) return FALSE;
  // FALSE does not mean the end of the enumeration, as "Num" fails this test wherever it turns up
  // among the values.
  return IsMarginValue(type, bytes) && ToUi(data, orientation, margins) ? TRUE : FALSE;
}

BOOL GetCurrentUserUserSelPpMgnbyPaperID(HANDLE, HKEY key, LPCWSTR name, int orientation, LONG margins[4]) {
  DWORD type = 0, bytes = kMarginBytes;
  BYTE data[kMarginBytes];
  if (RegQueryValueExW(key, name, nullptr, &type, data, &bytes) != ERROR_SUCCESS) return FALSE;
  return IsMarginValue(type, bytes) && ToUi(data, orientation, margins) ? TRUE : FALSE;
}

BOOL DeleteCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, int index) {
  return DeleteCurrentUser(printer, ddd, fav_MarginKey(index).c_str());
}

BOOL SaveCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, int index, int orientation) {
  LONG defaults[4];
  if (PpMgn_GetDefaultUiMargin(defaults, orientation) != kMgnOk) return FALSE;
  LPWSTR hklmBase = userkey_GetKeyBase(ddd, 0);
  if (hklmBase == nullptr) return FALSE;
  // Without this, a paper whose margins have gone back to the default would keep its old value.
  // The result is ignored, since there may be no subkey yet.
  DeleteCurrentUserUserSelPpMgn(printer, ddd, index);
  DWORD written = 0;
  bool ok = true;
  // Paper records are numbered from 1, and the first number without a record ends the loop with ok
  // still true.
  for (WORD n = 1; ok; ++n) {
    DddRecordHeader* paper = nullptr;
    if (ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, DDD_CAT_PAPER, n, &paper) != DDD_OK) break;
    const DWORD paperId = paper->id;
    ddd_Free(&paper);
    LONG margins[4];
    if (PpMgn_GetUiMargin_Priority(printer, ddd, paperId, margins, hklmBase, orientation) != kMgnOk) {
      ok = false;
    } else if (std::memcmp(margins, defaults, sizeof(margins)) != 0) {
      ok = SaveCurrentUserUserSelPpMgnbyPaperID(printer, ddd, index, orientation, Decimal(paperId).c_str(), margins);
      written += ok ? 1 : 0;
    }
  }
  GlobalFree(hklmBase);
  // The count is written only when every paper went through: if 3 of 40 papers differ, "Num" is 3;
  // if none does, it is 0.
  return ok && SaveCurrentUserUserSelPpMgnNum(printer, ddd, index, written);
}

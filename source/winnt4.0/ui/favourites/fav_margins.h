// Paper margins of one favourite: "Favorite\UserSel%02d\PaperMargin" holds "Num" and one 16-byte
// value per paper (the paper id in decimal) with the four margins in storage order.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <string>

inline constexpr char16_t kFavMarginNum[] = u"Num";
inline constexpr int kFavMarginNameChars = 256;

std::u16string fav_MarginKey(int index);

// Writes the user's current margin of every paper of the device description that differs from the
// default, then "Num"; the subkey is made afresh.
BOOL SaveCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, int index, int orientation);
BOOL SaveCurrentUserUserSelPpMgnbyPaperID(HANDLE printer, CdddHandle* ddd, int index, int orientation,
                                          LPCWSTR valueName, const LONG margins[4]);
BOOL SaveCurrentUserUserSelPpMgnNum(HANDLE printer, CdddHandle* ddd, int index, DWORD count);
// "Num", 0 when absent.
DWORD GetCurrentUserUserSelPpMgnNum(HANDLE printer, CdddHandle* ddd, int index);
// Opens or creates the subkey; the caller closes it.
BOOL OpenCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, HKEY* key, int index);
// Value i of the subkey ("Num" and values other than 16-byte binaries are passed over by the caller's
// count: such a value fails), in UI order; name holds kFavMarginNameChars characters.
BOOL GetCurrentUserUserSelPpMgnbyIndex(HANDLE printer, HKEY key, DWORD i, int orientation, LPWSTR name,
                                       LONG margins[4]);
BOOL GetCurrentUserUserSelPpMgnbyPaperID(HANDLE printer, HKEY key, LPCWSTR name, int orientation, LONG margins[4]);
BOOL DeleteCurrentUserUserSelPpMgn(HANDLE printer, CdddHandle* ddd, int index);

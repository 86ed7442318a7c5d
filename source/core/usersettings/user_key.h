// The per-user key of a printer under HKCU: the device description's HKCU key base followed by the
// printer identifier in hexadecimal, with the subkeys "Stamps", "Stamps\Others" and "Paper Margin".
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <string>

inline constexpr char16_t kStampsSubkey[] = u"Stamps";
inline constexpr char16_t kStampsOthersSubkey[] = u"Stamps\\Others";
inline constexpr char16_t kPaperMarginSubkey[] = u"Paper Margin";

// keyBase + 32 upper-case hex digits of the identifier (+ "\" + subkey).
std::u16string local_CreatePRNIDKey(LPCWSTR keyBase, const BYTE* prnId, LPCWSTR subkey);

// A new GlobalAlloc copy of a key base of the device description (kind 0 HKLM, 1 HKCU), or null.
LPWSTR userkey_GetKeyBase(CdddHandle* ddd, WORD kind);

// Makes and stores the identifier when the printer has none, then opens (creating) the user's key.
BOOL OpenCurrentUser(HANDLE printer, CdddHandle* ddd, LPCWSTR subkey, HKEY* key);
BOOL SaveCurrentUserData(HANDLE printer, CdddHandle* ddd, const void* data, DWORD bytes, DWORD type,
                         LPCWSTR subkey, LPCWSTR valueName);

// Results of the loads.
inline constexpr int kUserDataLoaded = 0;
inline constexpr int kUserDataNone = 1;    // no identifier, no key or no such value
inline constexpr int kUserDataError = -1;  // missing arguments, no key base or no memory

// A new GlobalAlloc block with the value. No identifier is created.
int local_LoadCurrentUserData(HANDLE printer, CdddHandle* ddd, BYTE** data, DWORD* bytes, DWORD* type,
                              LPCWSTR subkey, LPCWSTR valueName);
// Copies at most 980 bytes of the value into the caller's buffer.
int LoadCurrentUserData(HANDLE printer, CdddHandle* ddd, void* buffer, DWORD* type, LPCWSTR subkey,
                        LPCWSTR valueName);

// Path (relative to HKCU) of "Stamps" (kind 0) or "Stamps\Others" (kind 1); makes the identifier.
BOOL GetCurrentUserStampKey(HANDLE printer, CdddHandle* ddd, std::u16string* path, int kind);
BOOL GetCurrentUserPpMgnKey(HANDLE printer, CdddHandle* ddd, std::u16string* path);
// The user's key path without making an identifier; false when the printer has none.
BOOL userkey_ExistingPath(HANDLE printer, CdddHandle* ddd, LPCWSTR subkey, std::u16string* path);

// Copies every value and then every subkey (recursively) of source into destination.
BOOL RegCopyAll(HKEY destination, HKEY source);

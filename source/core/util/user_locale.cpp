/*
 * Answers who the user is and which paper defaults suit the user's country. The three
 * country-based answers share one cache structure: each is worked out from the country code on its
 * first need and kept until the caches are reset. Paper group and 8K/16K default come from the
 * same table row, while the letter flag uses its own country ranges. The user name and the
 * language number are read afresh on each call.
 */
#include "core/util/user_locale.h"

#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "platform/win/wstring.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char16_t* kWinlogonKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\";
constexpr const char16_t* kDefaultUserValue = u"DefaultUserName";
constexpr const char16_t* kUnknownUser = u"UnknownUser";
constexpr UINT kLanguageIdString = 5146;
// Marks a cache entry still to be filled; it must stay different from every group and default in
// the table and from kLocaleUnreadable.
constexpr BYTE kNotComputed = 255;
constexpr BYTE kLocaleUnreadable = 254;

struct CountryDefaults {
  DWORD country;
  BYTE paperSizeGroup;
  BYTE default8K16K;
};

// PapSizeGrp_8K16K_DefTable: searched in order, first match wins.
constexpr CountryDefaults kPapSizeGrp_8K16K_DefTable[] = {
    {1, 4, 0},   {2, 4, 0},   {51, 3, 0},  {52, 3, 0},  {54, 3, 0},  {55, 3, 0},   {56, 3, 0},
    {57, 3, 0},  {58, 3, 0},  {593, 3, 0}, {60, 2, 0},  {62, 2, 0},  {63, 2, 0},   {65, 2, 0},
    {66, 2, 0},  {82, 2, 0},  {84, 2, 0},  {86, 2, 1},  {852, 2, 1}, {886, 2, 0},  {81, 1, 0},
    {7, 0, 0},   {20, 0, 0},  {27, 0, 0},  {30, 0, 0},  {31, 0, 0},  {32, 0, 0},   {33, 0, 0},
    {34, 0, 0},  {36, 0, 0},  {39, 0, 0},  {40, 0, 0},  {41, 0, 0},  {43, 0, 0},   {44, 0, 0},
    {45, 0, 0},  {46, 0, 0},  {47, 0, 0},  {48, 0, 0},  {49, 0, 0},  {61, 0, 0},   {64, 0, 0},
    {90, 0, 0},  {91, 0, 0},  {212, 0, 0}, {351, 0, 0}, {353, 0, 0}, {358, 0, 0},  {359, 0, 0},
    {420, 0, 0},
};
static_assert(std::size(kPapSizeGrp_8K16K_DefTable) == 50);

struct LocaleCaches {
  WORD letterFlag = 0;
  BYTE paperSizeGroup = kNotComputed;
  BYTE default8K16K = kNotComputed;
};

LocaleCaches& Caches() {
  static LocaleCaches caches;
  return caches;
}

// The user's country code, false when the locale cannot be read.
bool UserCountry(DWORD& country) {
  WCHAR text[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 16) == 0) return false;
  country = static_cast<DWORD>(_wtoi(text));
  return true;
}

const CountryDefaults* CountryRow(DWORD country) {
  for (const CountryDefaults& row : kPapSizeGrp_8K16K_DefTable) {
    if (row.country == country) return &row;
  }
  return nullptr;
}

void CopyName(LPWSTR buffer, DWORD capacity, const std::u16string& name) {
  // Capacity must be at least 1, since capacity - 1 would wrap at zero; qvLib_GetUserName refuses
  // a zero size before coming here.
  const size_t length = std::min<size_t>(name.size(), capacity - 1);
  name.copy(buffer, length);
  buffer[length] = u'\0';
}

bool ReadWinlogonDefaultUser(LPWSTR buffer, DWORD capacity) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  // The stored value need not end with a NUL: keep room for one.
  DWORD bytes = (capacity - 1) * sizeof(WCHAR);
  DWORD type = 0;
  const LONG status = RegQueryValueExW(key, kDefaultUserValue, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
  RegCloseKey(key);
  // Only string types are accepted, because the bytes are used as text from here on.
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // At most capacity - 1 characters were requested, so this index stays inside the buffer even
  // when the value fills it.
  buffer[bytes / sizeof(WCHAR)] = u'\0';
  return true;
}

}  // namespace

BOOL qvLib_GetUserName(LPWSTR buffer, LPDWORD size) {
  if (buffer == nullptr || size == nullptr || *size == 0) return FALSE;
  // GetUserNameW overwrites *size, so the buffer's capacity is saved for the fallbacks below.
  const DWORD capacity = *size;
  const BOOL known = GetUserNameW(buffer, size);
  const std::u16string name = known ? std::u16string(buffer) : std::u16string();
  if (!known || name == u"System" || name == u"SYSTEM") {
    // The fallbacks run in order, and the fixed name is cut to the buffer if needed, so the buffer
    // ends up holding a terminated text either way.
    if (!ReadWinlogonDefaultUser(buffer, capacity)) CopyName(buffer, capacity, kUnknownUser);
  }
  *size = static_cast<DWORD>(std::char_traits<char16_t>::length(buffer) + 1);
  return TRUE;
}

WORD driver_get_letter_flag(DWORD capabilitySwitch) {
  // Answered before the cache is touched, so a call with a zero switch does not influence later
  // answers.
  if (capabilitySwitch == 0) return 2;
  LocaleCaches& caches = Caches();
  // Zero can mean "not computed" here because the stored answers are only 1 and 2. An unreadable
  // locale is stored as 2.
  if (caches.letterFlag == 0) {
    DWORD country = 0;
    const bool letter = UserCountry(country) && ((country >= 1 && country <= 2) || (country >= 50 && country <= 59) ||
                                                  (country >= 500 && country <= 599));
    caches.letterFlag = letter ? 1 : 2;
  }
  return caches.letterFlag;
}

BYTE qvlib_GetPaperSizeGroupDefault(DWORD capabilitySwitch) {
  LocaleCaches& caches = Caches();
  if (caches.paperSizeGroup == kNotComputed) {
    DWORD country = 0;
    if (!UserCountry(country)) {
      // The failure is cached too, so the locale is not asked again until qvlib_ResetLocaleCaches.
      caches.paperSizeGroup = kLocaleUnreadable;
    } else {
      const CountryDefaults* row = CountryRow(country);
      caches.paperSizeGroup = row != nullptr ? row->paperSizeGroup : 0;
    }
  }
  // The cache holds the table's group and the switch changes only the returned value, so calls
  // with different switches can be mixed. For country 86 the stored group is 2: a nonzero switch
  // reads 1, a zero switch 2.
  if (capabilitySwitch != 0 && caches.paperSizeGroup == 2) return 1;
  if (capabilitySwitch != 0 && caches.paperSizeGroup == 3) return 0;
  return caches.paperSizeGroup;
}

BYTE qvlib_Get8K16KDefault() {
  LocaleCaches& caches = Caches();
  if (caches.default8K16K == kNotComputed) {
    DWORD country = 0;
    if (!UserCountry(country)) {
      caches.default8K16K = kLocaleUnreadable;
    } else {
      const CountryDefaults* row = CountryRow(country);
      caches.default8K16K = row != nullptr ? row->default8K16K : 0;
    }
  }
  return caches.default8K16K;
}

BOOL qvLib_GetLANGID(WORD* id) {
  if (id == nullptr) return FALSE;
  // Room for four digits and the NUL, as in "1041".
  WCHAR text[5] = {};
  if (LoadStringW(resource_get_hInstance(), kLanguageIdString, text, 5) == 0) {
    *id = 0;
    return FALSE;
  }
  *id = static_cast<WORD>(_wtoi(text));
  return TRUE;
}

void qvlib_ResetLocaleCaches() { Caches() = LocaleCaches{}; }

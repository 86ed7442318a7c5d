/*
 * Answers Windows system queries from one set of stored facts instead of asking the host. The
 * facts start with fixed defaults; the kvt::test setters replace them and the WINAPI functions
 * read them, both under one mutex. An empty optional makes a name, version, locale or folder query
 * fail, while for the clock and the tick count it means that the real clock is read. The ANSI
 * functions mostly get their answer as UTF-16 and convert it at the end. The last error lies
 * outside the facts, one value per thread, so setting it needs no lock.
 */
#include "platform/win/system.h"

#include "platform/win/codepage.h"
#include "platform/win/facts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

namespace kvt::win {
namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// One row of the locale table; numbers are kept as the texts GetLocaleInfo answers.
struct LocaleRow {
  // Language id with no sort bits; FindLocale masks its argument to match.
  LCID lcid;
  const char16_t* language;      // LOCALE_SLANGUAGE
  const char16_t* abbrevLang;    // LOCALE_SABBREVLANGNAME
  const char16_t* countryCode;   // LOCALE_ICOUNTRY
  const char16_t* country;       // LOCALE_SCOUNTRY, LOCALE_SENGCOUNTRY
  const char16_t* abbrevCtry;    // LOCALE_SABBREVCTRYNAME
  const char16_t* oemCodePage;   // LOCALE_IDEFAULTCODEPAGE
  const char16_t* measure;       // LOCALE_IMEASURE: 0 metric, 1 U.S.
  const char16_t* engLanguage;   // LOCALE_SENGLANGUAGE
  const char16_t* ansiCodePage;  // LOCALE_IDEFAULTANSICODEPAGE
  const char16_t* paperSize;     // LOCALE_IPAPERSIZE: 1 letter, 9 A4
  const char16_t* iso639;        // LOCALE_SISO639LANGNAME
  const char16_t* iso3166;       // LOCALE_SISO3166CTRYNAME
  const char16_t* dateOrder;     // LOCALE_IDATE: 0 month-day-year, 1 day-month-year, 2 year-month-day
};

constexpr LocaleRow kLocales[] = {
    {0x0409, u"English (United States)", u"ENU", u"1", u"United States", u"USA", u"437", u"1", u"English", u"1252", u"1", u"en", u"US", u"0"},
    {0x1009, u"English (Canada)", u"ENC", u"2", u"Canada", u"CAN", u"850", u"0", u"English", u"1252", u"1", u"en", u"CA", u"1"},
    {0x0809, u"English (United Kingdom)", u"ENG", u"44", u"United Kingdom", u"GBR", u"850", u"0", u"English", u"1252", u"9", u"en", u"GB", u"1"},
    {0x0407, u"German (Germany)", u"DEU", u"49", u"Germany", u"DEU", u"850", u"0", u"German", u"1252", u"9", u"de", u"DE", u"1"},
    {0x040C, u"French (France)", u"FRA", u"33", u"France", u"FRA", u"850", u"0", u"French", u"1252", u"9", u"fr", u"FR", u"1"},
    {0x0416, u"Portuguese (Brazil)", u"PTB", u"55", u"Brazil", u"BRA", u"850", u"0", u"Portuguese", u"1252", u"9", u"pt", u"BR", u"1"},
    {0x043E, u"Malay (Malaysia)", u"MSL", u"60", u"Malaysia", u"MYS", u"850", u"0", u"Malay", u"1252", u"9", u"ms", u"MY", u"1"},
    {0x0411, u"Japanese (Japan)", u"JPN", u"81", u"Japan", u"JPN", u"932", u"0", u"Japanese", u"932", u"9", u"ja", u"JP", u"2"},
    {0x0412, u"Korean (Korea)", u"KOR", u"82", u"Korea", u"KOR", u"949", u"0", u"Korean", u"949", u"9", u"ko", u"KR", u"2"},
    {0x0804, u"Chinese (PRC)", u"CHS", u"86", u"People's Republic of China", u"CHN", u"936", u"0", u"Chinese", u"936", u"9", u"zh", u"CN", u"2"},
    {0x0C04, u"Chinese (Hong Kong S.A.R.)", u"ZHH", u"852", u"Hong Kong S.A.R.", u"HKG", u"950", u"0", u"Chinese", u"950", u"9", u"zh", u"HK", u"1"},
    {0x0404, u"Chinese (Taiwan)", u"CHT", u"886", u"Taiwan", u"TWN", u"950", u"0", u"Chinese", u"950", u"9", u"zh", u"TW", u"2"},
};

// 1601-01-01 to 1970-01-01 is 134774 days; times 864000000000 units a day this gives the constant.
constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ULL;

OSVERSIONINFOW DefaultVersion() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof(v);
  v.dwMajorVersion = 5;
  v.dwMinorVersion = 1;
  v.dwBuildNumber = 2600;
  v.dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The text fills 14 of the 128 characters; its terminator comes from the zeroed record.
  const std::u16string sp = u"Service Pack 3";
  std::copy(sp.begin(), sp.end(), v.szCSDVersion);
  return v;
}

MEMORYSTATUSEX DefaultMemory() {
  // A 64-bit constant, because 4096 MiB is 2^32 and would not fit in 32 bits.
  constexpr DWORDLONG kMiB = 1024ULL * 1024ULL;
  MEMORYSTATUSEX m{};
  m.dwLength = sizeof(m);
  m.dwMemoryLoad = 50;
  m.ullTotalPhys = 2048 * kMiB;
  m.ullAvailPhys = 1024 * kMiB;
  m.ullTotalPageFile = 4096 * kMiB;
  m.ullAvailPageFile = 3072 * kMiB;
  m.ullTotalVirtual = 2048 * kMiB;
  m.ullAvailVirtual = 1536 * kMiB;
  return m;
}

// The whole changeable state. The member initialisers are the defaults that ResetSystemFacts
// brings back, so a new fact needs its default here.
struct Facts {
  std::optional<std::u16string> userName = u"user";
  std::optional<std::u16string> computerName = u"KVTHOST";
  std::optional<OSVERSIONINFOW> version = DefaultVersion();
  LCID userLocale = 0x0409;
  LCID systemLocale = 0x0409;
  // Keyed by the field number without flag bits. A missing entry falls through to kLocales,
  // whereas an entry holding nullopt makes the query fail.
  std::map<LCTYPE, std::optional<std::u16string>> localeOverrides;
  std::optional<uint64_t> fixedClock;  // 100-ns units since 1601, UTC
  // UTC minus local time, so zones east of Greenwich are negative.
  LONG biasMinutes = 0;
  std::optional<DWORD> ticks;
  MEMORYSTATUSEX memory = DefaultMemory();
  std::optional<std::u16string> windowsDir = u"C:\\WINDOWS";
  std::optional<std::u16string> systemDir = u"C:\\WINDOWS\\system32";
  std::optional<std::u16string> tempDir = u"C:\\WINDOWS\\TEMP";
  std::u16string debugOutput;
};

// Guards TheFacts(). It is not recursive: code that holds it must not call a function that locks
// it too, such as NowFileTime, FolderPath or BiasIn100ns.
std::mutex g_systemLock;
// Never destroyed: modules may call in while the process exits.
Facts& TheFacts() {
  // The reference returned is only good for use under g_systemLock, because setters may assign to
  // the same strings from another thread.
  static auto* value = new Facts;
  return *value;
}

// Compares the low 16 bits only, so an LCID with a sort order, such as 0x00010411, still finds the
// row 0x0411. Gives null for a locale that is not in the table.
const LocaleRow* FindLocale(LCID lcid) {
  for (const LocaleRow& row : kLocales)
    if (row.lcid == (lcid & 0xFFFF)) return &row;
  return nullptr;
}

// The text of one locale field, or nullopt with the last error set.
std::optional<std::u16string> LocaleField(LCID lcid, LCTYPE type) {
  LCID resolved = lcid;
  bool isUserLocale = false;
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    // The pseudo locales are replaced by the stored ones first, so that the override test and the
    // table search both work on an actual LCID.
    if (lcid == LOCALE_USER_DEFAULT || lcid == 0) resolved = TheFacts().userLocale;
    if (lcid == LOCALE_SYSTEM_DEFAULT) resolved = TheFacts().systemLocale;
    // Overrides belong to the user's locale, however it was named: with the defaults, 0x0409, 0
    // and LOCALE_SYSTEM_DEFAULT all qualify. LOCALE_NOUSEROVERRIDE skips them and reads the table.
    isUserLocale = resolved == TheFacts().userLocale && (type & LOCALE_NOUSEROVERRIDE) == 0;
    auto it = TheFacts().localeOverrides.find(type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER));
    // Comes before the table search, so an override also answers for a user locale without a row
    // and for a field the switch below does not list.
    if (isUserLocale && it != TheFacts().localeOverrides.end()) {
      if (!it->second) SetLastError(ERROR_INVALID_FLAGS);
      return it->second;
    }
  }
  const LocaleRow* row = FindLocale(resolved);
  if (row == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  switch (type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER)) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE: {
      char16_t hex[5];
      static constexpr char16_t kDigits[] = u"0123456789abcdef";
      // Takes the four hex digits from the highest down, with shifts of 12, 8, 4 and 0: 0x040C
      // gives "040c".
      for (int i = 0; i < 4; ++i) hex[i] = kDigits[(row->lcid >> (12 - 4 * i)) & 0xF];
      hex[4] = 0;
      return std::u16string(hex);
    }
    case LOCALE_SLANGUAGE: return row->language;
    case LOCALE_SABBREVLANGNAME: return row->abbrevLang;
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY: return row->countryCode;
    case LOCALE_SCOUNTRY:
    case LOCALE_SENGCOUNTRY: return row->country;
    case LOCALE_SABBREVCTRYNAME: return row->abbrevCtry;
    case LOCALE_IDEFAULTCODEPAGE: return row->oemCodePage;
    case LOCALE_IMEASURE: return row->measure;
    case LOCALE_SENGLANGUAGE: return row->engLanguage;
    case LOCALE_IDEFAULTANSICODEPAGE: return row->ansiCodePage;
    case LOCALE_IPAPERSIZE: return row->paperSize;
    case LOCALE_SISO639LANGNAME: return row->iso639;
    case LOCALE_SISO3166CTRYNAME: return row->iso3166;
    case LOCALE_IDATE: return row->dateOrder;
    default: SetLastError(ERROR_INVALID_FLAGS); return std::nullopt;
  }
}

// Writes a value with the Windows buffer rules: size 0 asks for the size; too small fails.
template <class Char>
INT CopyOut(const std::basic_string<Char>& value, Char* out, INT size) {
  INT needed = static_cast<INT>(value.size()) + 1;
  if (size == 0) return needed;
  if (size < 0 || out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(value.begin(), value.end(), out);
  out[value.size()] = 0;
  return needed;
}

std::string Narrow(const std::u16string& text) { return kvt::codepage::ToMultiByte(text); }

std::u16string Widen(const char* text) { return kvt::codepage::ToWide(text); }

// What tells the user name and the computer name apart in their queries.
struct NameQuery {
  // Pointer to the member of Facts that holds the name, which lets the same functions serve both
  // queries.
  std::optional<std::u16string> Facts::*fact;
  DWORD longestChars;         // with the NUL: the wide buffer the ANSI query reads through
  DWORD shortBufferError;
  bool successSizeCountsNul;  // the size given back on success
};

constexpr NameQuery kUserNameQuery{&Facts::userName, 257, ERROR_INSUFFICIENT_BUFFER, true};
constexpr NameQuery kComputerNameQuery{&Facts::computerName, 64, ERROR_BUFFER_OVERFLOW, false};

// Copies a name and its NUL into buffer, or gives the size it needs with the query's error.
template <class Char>
BOOL AnswerName(const std::basic_string<Char>& name, Char* buffer, LPDWORD size, const NameQuery& query) {
  // On success "user" gives back 5, counting the NUL, while "KVTHOST" gives back 7 although the
  // buffer needs 8. A null buffer is treated like a short one, so callers can ask for the size
  // that way.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    SetLastError(query.shortBufferError);
    return FALSE;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *size = query.successSizeCountsNul ? needed : needed - 1;
  return TRUE;
}

BOOL QueryNameW(const NameQuery& query, LPWSTR buffer, LPDWORD size) {
  // The name is copied out under the lock, so the checks and the caller's buffer are handled after
  // it is released.
  std::optional<std::u16string> name;
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    name = TheFacts().*query.fact;
  }
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!name) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return AnswerName(*name, buffer, size, query);
}

// The name through the wide query, in the ANSI code page.
BOOL QueryNameA(const NameQuery& query, LPSTR buffer, LPDWORD size) {
  std::u16string wide(query.longestChars, u'\0');
  DWORD wideSize = query.longestChars;
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Passes its own wideSize, so the caller's *size is still the ANSI capacity when AnswerName
  // compares it.
  if (!QueryNameW(query, wide.data(), &wideSize)) return FALSE;
  // c_str() ends the text at its first NUL; converting the string object itself would take the
  // zero padding along. The size needed is counted in converted bytes, which may differ from the
  // number of wide characters.
  return AnswerName(Narrow(wide.c_str()), buffer, size, query);
}

// Day count from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and a leap day is
  // the last day of its year.
  y -= m <= 2;
  // Rounds the 400-year era downwards for negative years too, since plain division would round
  // towards zero. That keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March is 0 and 29 February is 365. The -3 wraps in unsigned
  // arithmetic and still gives the right month index.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 moves day 0 to 1970-01-01. For that date era is 4 and doe
  // 135080, so 584388 + 135080 - 719468 = 0. For 1601-01-01 the result is -134774.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is 1
// January of March-based year 1969, and so 1970 once the year is corrected.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows their March-based one.
  y += m <= 2;
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
uint64_t ToU64(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

FILETIME FromU64(uint64_t v) {
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

// Locks for itself, so call it without g_systemLock. The minutes are widened first because the
// product outgrows 32 bits: 300 minutes are 180000000000 units.
int64_t BiasIn100ns() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  return static_cast<int64_t>(TheFacts().biasMinutes) * 60 * 10000000;
}

}  // namespace

// Gives a copy, or nullopt when the fact is empty. The current directory also gives nullopt, as it
// is not kept here.
std::optional<std::u16string> FolderPath(kvt::test::Folder folder) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  switch (folder) {
    case kvt::test::Folder::kWindows: return TheFacts().windowsDir;
    case kvt::test::Folder::kSystem: return TheFacts().systemDir;
    case kvt::test::Folder::kTemp: return TheFacts().tempDir;
    case kvt::test::Folder::kCurrent: break;
  }
  return std::nullopt;
}

// Time in 100-ns units since 1601, UTC: the fixed clock if one is set, otherwise the host clock
// moved from the 1970 epoch. The time functions below read the clock through here, so SetClock and
// AdvanceClock affect them alike.
uint64_t NowFileTime() {
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    if (TheFacts().fixedClock) return *TheFacts().fixedClock;
  }
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochIn100ns + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

// Folders other than the current directory are plain facts; the current one belongs to the file service.
void SetFolderFact(kvt::test::Folder folder, std::optional<std::u16string> windowsPath) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  switch (folder) {
    case kvt::test::Folder::kWindows: TheFacts().windowsDir = std::move(windowsPath); break;
    case kvt::test::Folder::kSystem: TheFacts().systemDir = std::move(windowsPath); break;
    case kvt::test::Folder::kTemp: TheFacts().tempDir = std::move(windowsPath); break;
    case kvt::test::Folder::kCurrent: break;
  }
}

// Also drops the locale overrides, the fixed clock and the collected debug output. The calling
// thread's last error stays as it is.
void ResetSystemFacts() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts() = Facts{};
}

}  // namespace kvt::win

namespace kvt::test {

using kvt::win::TheFacts;
using kvt::win::g_systemLock;

void SetUserName(std::optional<std::u16string> name) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().userName = std::move(name);
}

void SetComputerName(std::optional<std::u16string> name) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().computerName = std::move(name);
}

// The record's own size field does not matter, because GetVersionExW puts the caller's size back
// after copying. nullopt makes the version queries fail.
void SetOsVersion(std::optional<OSVERSIONINFOW> version) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().version = version;
}

void SetOsVersion(DWORD major, DWORD minor, DWORD build, DWORD platform, const std::u16string& servicePack) {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof(v);
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  v.dwBuildNumber = build;
  v.dwPlatformId = platform;
  // At most 127 of the 128 characters are filled, so the zeroed record still ends in a NUL, on
  // which GetVersionExA relies.
  std::copy_n(servicePack.begin(), std::min<size_t>(servicePack.size(), 127), v.szCSDVersion);
  SetOsVersion(std::optional<OSVERSIONINFOW>(v));
}

// The LCID is stored unchecked. With one that has no row, the locale queries fail with
// ERROR_INVALID_PARAMETER unless an override answers.
void SetUserLocale(LCID lcid) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().userLocale = lcid;
}

void SetSystemLocale(LCID lcid) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().systemLocale = lcid;
}

// Pass the type without LOCALE_NOUSEROVERRIDE or LOCALE_RETURN_NUMBER, since LocaleField removes
// both bits before it looks the entry up.
void SetLocaleValue(LCTYPE type, std::optional<std::u16string> value) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().localeOverrides[type] = std::move(value);
}

void SetClock(const SYSTEMTIME& utc) {
  FILETIME ft{};
  // An impossible date leaves the clock unchanged and sets the last error.
  if (!SystemTimeToFileTime(&utc, &ft)) return;
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().fixedClock = kvt::win::ToU64(ft);
}

void AdvanceClock(uint64_t milliseconds) {
  // Read before the guard below, because NowFileTime takes the same lock.
  uint64_t now = kvt::win::NowFileTime();
  std::lock_guard<std::mutex> guard(g_systemLock);
  // Leaves the clock fixed even if it was running before: it stands at the time just read plus the
  // step, until UseRealClock. One millisecond is 10000 units.
  TheFacts().fixedClock = now + milliseconds * 10000;
  // Only a tick count that has been set moves along, and the cast lets it wrap at 2^32. Otherwise
  // GetTickCount keeps following the steady clock.
  if (TheFacts().ticks) TheFacts().ticks = static_cast<DWORD>(*TheFacts().ticks + milliseconds);
}

// Frees the wall clock only; a tick count that has been set stays until SetTickCount(nullopt) or a
// reset.
void UseRealClock() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().fixedClock.reset();
}

void SetTimeZoneBias(LONG minutes) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().biasMinutes = minutes;
}

void SetTickCount(std::optional<DWORD> ticks) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().ticks = ticks;
}

void SetMemoryStatus(const MEMORYSTATUSEX& status) {
  std::lock_guard<std::mutex> guard(g_systemLock);
  TheFacts().memory = status;
}

// Returns a copy and does not empty the collected text.
std::u16string DebugOutput() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  return TheFacts().debugOutput;
}

}  // namespace kvt::test

using namespace kvt::win;

extern "C" {

DWORD WINAPI GetLastError() { return t_lastError; }

void WINAPI SetLastError(DWORD error) { t_lastError = error; }

BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size) { return QueryNameW(kUserNameQuery, buffer, size); }

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) { return QueryNameA(kUserNameQuery, buffer, size); }

BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) { return QueryNameW(kComputerNameQuery, buffer, size); }

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) { return QueryNameA(kComputerNameQuery, buffer, size); }

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  // The size field tells which record the caller owns, so it has to be filled in before the call.
  if (info == nullptr || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                          info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::optional<OSVERSIONINFOW> version;
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    version = TheFacts().version;
  }
  if (!version) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Kept aside because the copy below overwrites the field with the size from the stored record.
  DWORD asked = info->dwOSVersionInfoSize;
  // The stored fact covers just the shorter record; clearing first makes the service pack numbers,
  // suite mask and product type of the longer one read as 0.
  if (asked == sizeof(OSVERSIONINFOEXW)) std::memset(info, 0, sizeof(OSVERSIONINFOEXW));
  std::memcpy(info, &*version, sizeof(OSVERSIONINFOW));
  info->dwOSVersionInfoSize = asked;
  return TRUE;
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  OSVERSIONINFOW wide{};
  wide.dwOSVersionInfoSize = sizeof(wide);
  if (!GetVersionExW(&wide)) return FALSE;
  info->dwMajorVersion = wide.dwMajorVersion;
  info->dwMinorVersion = wide.dwMinorVersion;
  info->dwBuildNumber = wide.dwBuildNumber;
  info->dwPlatformId = wide.dwPlatformId;
  std::string csd = Narrow(std::u16string(wide.szCSDVersion));
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  // Stops at 127 bytes so that the last of the 128 zeroed bytes remains as the terminator.
  std::memcpy(info->szCSDVersion, csd.data(), std::min<size_t>(csd.size(), 127));
  return TRUE;
}

DWORD WINAPI GetVersion() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof(v);
  if (!GetVersionExW(&v)) return 0;
  // The build number takes 15 bits and the top bit marks a platform other than NT. The default 5.1
  // build 2600 gives 0x0A280105: 0x0A28 is the build, 01 the minor and 05 the major version.
  DWORD high = (v.dwBuildNumber & 0x7FFF) | (v.dwPlatformId == VER_PLATFORM_WIN32_NT ? 0 : 0x8000);
  return (high << 16) | ((v.dwMinorVersion & 0xFF) << 8) | (v.dwMajorVersion & 0xFF);
}

LCID WINAPI GetUserDefaultLCID() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  return TheFacts().userLocale;
}

// Keeps the low 16 bits of the LCID, which drops the sort order.
LANGID WINAPI GetUserDefaultLangID() { return LANGIDFROMLCID(GetUserDefaultLCID()); }

LCID WINAPI GetSystemDefaultLCID() {
  std::lock_guard<std::mutex> guard(g_systemLock);
  return TheFacts().systemLocale;
}

LANGID WINAPI GetSystemDefaultLangID() { return LANGIDFROMLCID(GetSystemDefaultLCID()); }

// There is no separate fact for the interface language; it follows the user locale.
LANGID WINAPI GetUserDefaultUILanguage() { return GetUserDefaultLangID(); }

INT WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, INT size) {
  std::optional<std::u16string> value = LocaleField(locale, type);
  if (!value) return 0;
  if (type & LOCALE_RETURN_NUMBER) {
    // The number lands in the buffer as a DWORD, which is two characters long.
    if (size == 0) return 2;
    if (size < 2 || data == nullptr) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    // Reads the text as decimal, so "1252" becomes 1252, and a field with any other character,
    // such as a language name, fails.
    DWORD number = 0;
    for (char16_t c : *value) {
      if (c < u'0' || c > u'9') {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
      }
      number = number * 10 + static_cast<DWORD>(c - u'0');
    }
    // Copied as bytes, since a buffer of 16-bit characters need not be aligned for a DWORD.
    std::memcpy(data, &number, sizeof(number));
    return 2;
  }
  return CopyOut(*value, data, size);
}

INT WINAPI GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, INT size) {
  if (type & LOCALE_RETURN_NUMBER) {
    WCHAR number[2];
    // The wide call counts two characters for the number; doubled, that is the 4 bytes this
    // function counts in. A failure stays 0.
    if (size == 0) return GetLocaleInfoW(locale, type, nullptr, 0) * 2;
    if (size < 4 || data == nullptr) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    if (GetLocaleInfoW(locale, type, number, 2) == 0) return 0;
    std::memcpy(data, number, 4);
    return 4;
  }
  std::optional<std::u16string> value = LocaleField(locale, type);
  if (!value) return 0;
  return CopyOut(Narrow(*value), data, size);
}

void WINAPI GetSystemTimeAsFileTime(FILETIME* time) {
  if (time != nullptr) *time = FromU64(NowFileTime());
}

void WINAPI GetSystemTime(SYSTEMTIME* time) {
  FILETIME now = FromU64(NowFileTime());
  if (time != nullptr) FileTimeToSystemTime(&now, time);
}

void WINAPI GetLocalTime(SYSTEMTIME* time) {
  FILETIME utc = FromU64(NowFileTime());
  FILETIME local{};
  // Cannot fail here, as both pointers are valid. The stored bias is the whole difference from
  // UTC; no daylight saving is added.
  FileTimeToLocalFileTime(&utc, &local);
  if (time != nullptr) FileTimeToSystemTime(&local, time);
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  // Values from 2^63 up are refused.
  if (fileTime == nullptr || systemTime == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t t = ToU64(*fileTime);
  // Units below a millisecond are dropped, so converting the result back can give a time up to
  // 9999 units earlier.
  uint64_t ms = t / 10000;
  uint64_t seconds = ms / 1000;
  // Days since 1601 are moved to the 1970 base that CivilFromDays expects by adding -134774.
  int64_t days = static_cast<int64_t>(seconds / 86400) + DaysFromCivil(1601, 1, 1);
  uint64_t secOfDay = seconds % 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  systemTime->wYear = static_cast<WORD>(year);
  systemTime->wMonth = static_cast<WORD>(month);
  systemTime->wDay = static_cast<WORD>(day);
  // 1970-01-01 (day 0) was a Thursday.
  systemTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
  systemTime->wHour = static_cast<WORD>(secOfDay / 3600);
  systemTime->wMinute = static_cast<WORD>(secOfDay / 60 % 60);
  systemTime->wSecond = static_cast<WORD>(secOfDay % 60);
  systemTime->wMilliseconds = static_cast<WORD>(ms % 1000);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* fileTime) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The order matters: the month is checked before it indexes kDays. The day of the week is not
  // looked at. Year 30827 as the upper limit keeps the result below 2^63, which
  // FileTimeToSystemTime accepts.
  if (st == nullptr || fileTime == nullptr || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 ||
      st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > kDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear) ? 1 : 0) || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - DaysFromCivil(1601, 1, 1);
  // Holds seconds at this point; the next statement turns them into milliseconds.
  uint64_t ms = ((static_cast<uint64_t>(days) * 24 + st->wHour) * 60 + st->wMinute) * 60 + st->wSecond;
  ms = ms * 1000 + st->wMilliseconds;
  *fileTime = FromU64(ms * 10000);
  return TRUE;
}

// Local time is UTC minus the bias: 300 minutes turn 12:00 UTC into 07:00, and -60 turns it into
// 13:00. LocalFileTimeToFileTime adds the same amount back.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *localFileTime = FromU64(static_cast<uint64_t>(static_cast<int64_t>(ToU64(*fileTime)) - BiasIn100ns()));
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fileTime = FromU64(static_cast<uint64_t>(static_cast<int64_t>(ToU64(*localFileTime)) + BiasIn100ns()));
  return TRUE;
}

// Both pointers must be valid. The halves are joined first, so the high part decides before the
// low part.
LONG WINAPI CompareFileTime(const FILETIME* first, const FILETIME* second) {
  uint64_t a = ToU64(*first);
  uint64_t b = ToU64(*second);
  return a < b ? -1 : (a > b ? 1 : 0);
}

DWORD WINAPI GetTickCount() {
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    if (TheFacts().ticks) return *TheFacts().ticks;
  }
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Uses the steady clock, which changes to the host's time do not disturb. Cut to 32 bits, the
  // count wraps after about 49.7 days.
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (status == nullptr) return;
  MEMORYSTATUSEX m;
  {
    std::lock_guard<std::mutex> guard(g_systemLock);
    m = TheFacts().memory;
  }
  // Here dwLength is only written; unlike GlobalMemoryStatusEx, this function asks for no size
  // beforehand.
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwMemoryLoad = m.dwMemoryLoad;
  status->dwTotalPhys = m.ullTotalPhys;
  status->dwAvailPhys = m.ullAvailPhys;
  status->dwTotalPageFile = m.ullTotalPageFile;
  status->dwAvailPageFile = m.ullAvailPageFile;
  status->dwTotalVirtual = m.ullTotalVirtual;
  status->dwAvailVirtual = m.ullAvailVirtual;
}

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(g_systemLock);
  *status = TheFacts().memory;
  // The copy brought along whatever length SetMemoryStatus was given, so the right one is put
  // back.
  status->dwLength = sizeof(MEMORYSTATUSEX);
  return TRUE;
}

// "C:\WINDOWS" has 10 characters: a size of 11 or more copies it and returns 10, while a smaller
// size or a null buffer returns 11 and writes nothing. A return of 0 means the fact is empty.
static UINT CopyFolder(kvt::test::Folder folder, LPWSTR buffer, UINT size) {
  std::optional<std::u16string> path = FolderPath(folder);
  if (!path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  if (buffer == nullptr || size < path->size() + 1) return static_cast<UINT>(path->size() + 1);
  std::copy(path->begin(), path->end(), buffer);
  buffer[path->size()] = 0;
  return static_cast<UINT>(path->size());
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR buffer, UINT size) { return CopyFolder(kvt::test::Folder::kWindows, buffer, size); }

UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) { return CopyFolder(kvt::test::Folder::kSystem, buffer, size); }

void WINAPI OutputDebugStringW(LPCWSTR text) {
  if (text == nullptr) return;
  std::lock_guard<std::mutex> guard(g_systemLock);
  // Texts are joined as they come, with no separator or line break between calls.
  TheFacts().debugOutput += text;
}

void WINAPI OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  // Locking is left to the wide function, so it must not be taken here as well.
  OutputDebugStringW(Widen(text).c_str());
}

}  // extern "C"

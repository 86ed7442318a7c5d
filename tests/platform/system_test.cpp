/*
 * Checks the system queries, namely user and computer names, OS version, locale, clock, memory
 * status, debug output and token groups, against facts set through the kvt::test hooks. A test
 * sets a fact, calls the Win32 function and compares the result, the returned size and the last
 * error; passing std::nullopt to a hook makes the matching query fail. The first checks in several
 * tests rely on the defaults the sandbox fixture starts with, such as the user name "user" and
 * version 5.1, so they must stay ahead of the hook calls.
 */
#include <gtest/gtest.h>

#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using SystemTest = kvt::test::SandboxTest;

// Turns a failed query into the visible text "<failed>", which can't be confused with an empty
// value. The last error is left for the caller to check.
std::u16string Locale(LCID lcid, LCTYPE type) {
  WCHAR buffer[128] = {};
  return GetLocaleInfoW(lcid, type, buffer, 128) > 0 ? std::u16string(buffer) : u"<failed>";
}

TEST_F(SystemTest, UserAndComputerNamesWithTheirBufferRules) {
  WCHAR buffer[64];
  DWORD size = 64;
  ASSERT_TRUE(GetUserNameW(buffer, &size));
  EXPECT_EQ(std::u16string(buffer), u"user");
  EXPECT_EQ(size, 5u) << "GetUserName counts the NUL";
  size = 64;
  ASSERT_TRUE(GetComputerNameW(buffer, &size));
  EXPECT_EQ(std::u16string(buffer), u"KVTHOST");
  EXPECT_EQ(size, 7u) << "GetComputerName does not";

  kvt::test::SetUserName(u"SYSTEM");
  size = 3;
  EXPECT_FALSE(GetUserNameW(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // "SYSTEM" needs 6 characters and the NUL.
  EXPECT_EQ(size, 7u);
  size = 3;
  EXPECT_FALSE(GetComputerNameW(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  // On failure the computer name's size does count the NUL, 7 + 1 = 8, although a successful call
  // reports 7.
  EXPECT_EQ(size, 8u);

  kvt::test::SetUserName(std::nullopt);
  kvt::test::SetComputerName(std::nullopt);
  size = 64;
  EXPECT_FALSE(GetUserNameW(buffer, &size));
  EXPECT_FALSE(GetComputerNameW(buffer, &size));
  char narrow[64];
  size = 64;
  kvt::test::SetUserName(u"alice");
  ASSERT_TRUE(GetUserNameA(narrow, &size));
  EXPECT_STREQ(narrow, "alice");
}

TEST_F(SystemTest, VersionRecordSizesAndInjectedVersions) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(version.dwMajorVersion, 5u);
  EXPECT_EQ(version.dwMinorVersion, 1u);
  EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));

  // A record size that matches no known structure must be refused before anything is filled in.
  version.dwOSVersionInfoSize = 200;
  EXPECT_FALSE(GetVersionExW(&version));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  kvt::test::SetOsVersion(4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS, u"A");
  OSVERSIONINFOA ansi{};
  ansi.dwOSVersionInfoSize = sizeof(ansi);
  ASSERT_TRUE(GetVersionExA(&ansi));
  EXPECT_EQ(ansi.dwMinorVersion, 10u);
  EXPECT_EQ(ansi.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
  EXPECT_STREQ(ansi.szCSDVersion, "A");

  kvt::test::SetOsVersion(std::nullopt);
  // The valid size is put back so that the failure below can come only from the missing version.
  version.dwOSVersionInfoSize = sizeof(version);
  EXPECT_FALSE(GetVersionExW(&version));
}

TEST_F(SystemTest, LocaleFieldsForTheInjectedLocales) {
  struct Case {
    LCID lcid;
    LCTYPE type;
    std::u16string value;
  } cases[] = {
      {0x0409, LOCALE_ICOUNTRY, u"1"},          {0x0409, LOCALE_IMEASURE, u"1"},
      {0x0409, LOCALE_SISO3166CTRYNAME, u"US"}, {0x0409, LOCALE_SENGLANGUAGE, u"English"},
      {0x0411, LOCALE_ICOUNTRY, u"81"},         {0x0411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
      {0x0411, LOCALE_IMEASURE, u"0"},          {0x0411, LOCALE_ILANGUAGE, u"0411"},
      {0x0C04, LOCALE_ICOUNTRY, u"852"},        {0x0804, LOCALE_SISO639LANGNAME, u"zh"},
  };
  for (const Case& c : cases) {
    kvt::test::SetUserLocale(c.lcid);
    EXPECT_EQ(Locale(LOCALE_USER_DEFAULT, c.type), c.value) << std::hex << c.lcid << " " << c.type;
    // The language id is the low 16 bits of the LCID, so it has to follow the injected locale too.
    EXPECT_EQ(GetUserDefaultLangID(), static_cast<LANGID>(c.lcid));
  }
  // An unknown field of a known locale and an unknown locale fail with different errors.
  EXPECT_EQ(Locale(0x0409, 0xFFFF), u"<failed>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(Locale(0x0999, LOCALE_ICOUNTRY), u"<failed>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemTest, LocaleBufferRulesAndOverrides) {
  // With no buffer the call returns the size needed: "United States" is 13 characters, and the NUL
  // makes 14.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, nullptr, 0), 14);
  WCHAR small[4];
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, small, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  DWORD number = 0;
  // LOCALE_RETURN_NUMBER stores a DWORD in place of text. Buffer size and result still count
  // WCHARs, so its 4 bytes are 2.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&number), 2),
            2);
  EXPECT_EQ(number, 1u);

  kvt::test::SetLocaleValue(LOCALE_ICOUNTRY, u"999");
  EXPECT_EQ(Locale(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), u"999");
  EXPECT_EQ(Locale(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY), u"999") << "system locale is the same LCID";
  // The override belongs to the locale it was set for. Once the system locale is another LCID, its
  // own value 81 shows again.
  kvt::test::SetSystemLocale(0x0411);
  EXPECT_EQ(Locale(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY), u"81");
  kvt::test::SetLocaleValue(LOCALE_ICOUNTRY, std::nullopt);
  EXPECT_EQ(Locale(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), u"<failed>");
  char narrow[8];
  kvt::test::SetUserLocale(0x0411);
  // The three digits of "932" and the NUL make 4.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, narrow, 8), 4);
  EXPECT_STREQ(narrow, "932");
}

TEST_F(SystemTest, InjectedClockDrivesAllTimeQueries) {
  // The third field is the day of the week, given as 0 here; the clock has to work it out from the
  // date and return 4.
  SYSTEMTIME when{2024, 2, 0, 29, 23, 59, 58, 500};
  kvt::test::SetClock(when);
  // The bias is what must be added to local time to reach UTC, so -540 minutes puts local time 9
  // hours ahead: 23:59 on 29 February becomes 08:59 on 1 March.
  kvt::test::SetTimeZoneBias(-540);  // UTC+9
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(utc.wDay, 29);
  EXPECT_EQ(utc.wDayOfWeek, 4) << "29 February 2024 was a Thursday";
  EXPECT_EQ(utc.wMilliseconds, 500);
  EXPECT_EQ(local.wMonth, 3);
  EXPECT_EQ(local.wDay, 1);
  EXPECT_EQ(local.wHour, 8);

  FILETIME before, after;
  GetSystemTimeAsFileTime(&before);
  kvt::test::AdvanceClock(7ULL * 24 * 3600 * 1000);
  GetSystemTimeAsFileTime(&after);
  uint64_t elapsed = ((static_cast<uint64_t>(after.dwHighDateTime) << 32) | after.dwLowDateTime) -
                     ((static_cast<uint64_t>(before.dwHighDateTime) << 32) | before.dwLowDateTime);
  // FILETIME counts units of 100 ns, ten million a second, and seven days are 604800 seconds.
  EXPECT_EQ(elapsed, 604800ULL * 10000000ULL);
  EXPECT_EQ(CompareFileTime(&before, &after), -1);

  // The tick count moves with the injected clock: 1000 + 250 = 1250.
  kvt::test::SetTickCount(1000);
  kvt::test::AdvanceClock(250);
  EXPECT_EQ(GetTickCount(), 1250u);
}

TEST_F(SystemTest, TimeConversionsRoundTripAndRejectBadDates) {
  // The dates sit at the edges of the rules: 1601 is the first year a FILETIME can hold, and 2000
  // is a leap year while 2100 is not. Month 13, 31 April and hour 24 must be refused rather than
  // carried over.
  struct Case {
    SYSTEMTIME time;
    bool valid;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, true},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, true},
      {{2000, 2, 0, 29, 12, 30, 15, 999}, true},
      {{2100, 2, 0, 29, 0, 0, 0, 0}, false},
      {{2023, 13, 0, 1, 0, 0, 0, 0}, false},
      {{2023, 4, 0, 31, 0, 0, 0, 0}, false},
      {{1600, 12, 0, 31, 0, 0, 0, 0}, false},
      {{2023, 1, 0, 1, 24, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    FILETIME file{};
    EXPECT_EQ(SystemTimeToFileTime(&c.time, &file) != FALSE, c.valid) << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay;
    if (!c.valid) continue;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    // The first 4 bytes are year and month; the 10 bytes from wDay on are day, hour, minute,
    // second and millisecond. The day of the week between them is skipped because the inputs leave
    // it 0 and the conversion back fills it in.
    EXPECT_EQ(std::memcmp(&back.wYear, &c.time.wYear, 4), 0);
    EXPECT_EQ(std::memcmp(&back.wDay, &c.time.wDay, 10), 0);
  }
  FILETIME epoch{};
  SystemTimeToFileTime(&cases[1].time, &epoch);
  // 1 January 1970 lies 11644473600 seconds after the start of 1601, times ten million units a
  // second.
  EXPECT_EQ((static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime, 116444736000000000ULL);
}

TEST_F(SystemTest, MemoryStatusAndDebugOutput) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  status.ullAvailPageFile = 12345;
  kvt::test::SetMemoryStatus(status);
  MEMORYSTATUS old{};
  GlobalMemoryStatus(&old);
  EXPECT_EQ(old.dwAvailPageFile, 12345u);
  MEMORYSTATUSEX asked{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&asked)) << "dwLength must be set";
  asked.dwLength = sizeof(asked);
  EXPECT_TRUE(GlobalMemoryStatusEx(&asked));
  EXPECT_EQ(asked.ullAvailPageFile, 12345u);

  OutputDebugStringW(u"IN <<DrvDocumentEvent\n");
  OutputDebugStringA("plain\n");
  // Wide and narrow output go into one stream in call order.
  EXPECT_EQ(kvt::test::DebugOutput(), u"IN <<DrvDocumentEvent\nplain\n");
}

}  // namespace

namespace {

// Answers whether the process token holds the Administrators group, the way the driver asks.
bool TokenHoldsAdministrators() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD needed = 0;
  // This function returns a value, so it has to use EXPECT; the ASSERT macros return from the
  // function without one.
  EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<unsigned char> buffer(needed);
  EXPECT_TRUE(GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed));
  SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
  PSID admins = nullptr;
  // Two sub-authorities, the built-in domain and the administrators alias, make up the group's
  // SID. It is allocated by the call and must be released with FreeSid once the loop is done.
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &admins));
  bool found = false;
  auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i) found = found || EqualSid(groups->Groups[i].Sid, admins);
  FreeSid(admins);
  EXPECT_TRUE(CloseHandle(token));
  return found;
}

TEST_F(SystemTest, TokenGroupsFollowTheAdministratorFact) {
  EXPECT_FALSE(TokenHoldsAdministrators());
  kvt::test::SetUserIsAdministrator(true);
  EXPECT_TRUE(TokenHoldsAdministrators());
}

}  // namespace

// The texts of the job-data records: names copied to fit their fields, the user-name rule.
#include <gtest/gtest.h>

#include <string>

#include "docevent/job_data_records.h"
#include "platform/win/registry.h"
#include "platform/win/test_hooks.h"
#include "driver_fixture.h"

namespace kvt::test {
namespace {

// Adds nothing to the driver fixture; it only gives these tests a suite name of their own.
class JobDataRecordsTest : public DriverTest {};

// The count leaves out the terminator: 63 characters fit a count of 63, and 64 leave an empty
// string instead of a shortened name.
TEST_F(JobDataRecordsTest, WStringCopyKeepsOnlyTextsThatFitTheirAnsiBytes) {
  struct Case {
    size_t length;
    int count;
    bool copied;
  };
  for (const Case& c : {Case{63, 63, true}, Case{64, 63, false}, Case{31, 31, true}, Case{32, 31, false},
                        Case{10, 1024, false}}) {
    const std::u16string source(c.length, u'n');
    // The leading 'x' tells a destination that was never touched from one that was emptied.
    WCHAR destination[1100] = {u'x'};
    _WStringCopy(source.c_str(), destination, c.count);
    if (c.count > 1023) {
      EXPECT_EQ(destination[0], u'x') << "a count above 1023 copies nothing";
    } else {
      EXPECT_EQ(std::u16string(destination), c.copied ? source : u"") << c.length << " into " << c.count;
    }
  }
}

// The account name SYSTEM and a name made only of blanks, the wide U+3000 included, count as no
// user. The result is 0 only when no user name can be read, yet the buffer is still filled.
TEST_F(JobDataRecordsTest, UserNameFallsBackToWinlogonThenToUnknownUser) {
  struct Case {
    std::optional<std::u16string> user;
    std::optional<std::u16string> winlogon;
    std::u16string name;
    int result;
  };
  const Case cases[] = {
      {u"alice", std::nullopt, u"alice", 1},
      {u"SYSTEM", u"bob", u"bob", 1},
      // A service's job without the Winlogon value still prints, under "UnknownUser".
      {u"SYSTEM", std::nullopt, u"UnknownUser", 1},
      {u"\u3000 ", std::nullopt, u"UnknownUser", 1},
      {std::nullopt, std::nullopt, u"UnknownUser", 0},
  };
  for (const Case& c : cases) {
    SetUserName(c.user);
    HKEY key = nullptr;
    const WCHAR* path = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (c.winlogon) {
      // The size is in bytes and includes the terminator, so "bob" takes (3 + 1) x 2 = 8.
      RegSetValueExW(key, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.winlogon->c_str()),
                     static_cast<DWORD>((c.winlogon->size() + 1) * sizeof(WCHAR)));
    } else {
      // The registry key outlives a row, so without this the "bob" of the second row would answer
      // for the third.
      RegDeleteValueW(key, u"DefaultUserName");
    }
    RegCloseKey(key);
    WCHAR name[kUserNameChars] = {};
    // Goes in as the room in the buffer and comes back as the length without the terminator, 5 for
    // "alice".
    DWORD capacity = kUserNameChars;
    EXPECT_EQ(_GetUserName(name, &capacity), c.result);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(capacity, c.name.size());
  }
}

// Month, day, hour and minute are two digits each.
TEST_F(JobDataRecordsTest, DateFollowsTheLocaleOrderAndTimeFitsItsField) {
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 1;
  now.wDay = 7;
  now.wHour = 9;
  now.wMinute = 5;
  struct Case {
    LCID locale;
    std::u16string date;
  };
  // The three locales cover month first, day first and year first.
  for (const Case& c : {Case{0x0409, u"01/07/2026"}, Case{0x0809, u"07/01/2026"}, Case{0x0411, u"2026/01/07"}}) {
    SetUserLocale(c.locale);
    // Ten characters and the terminator fill this buffer exactly.
    WCHAR date[11] = {};
    HeaderFooterDate(now, date);
    EXPECT_EQ(std::u16string(date), c.date) << c.locale;
  }
  WCHAR time[7] = {};
  HeaderFooterTime(now, time);
  EXPECT_EQ(std::u16string(time), u"09:05");
}

}  // namespace
}  // namespace kvt::test

// Units, user papers, capabilities, user and locale, code pages, files, system version and the
// spooler query wrappers.
#include "core/util/capability.h"
#include "core/util/codepage_util.h"
#include "core/util/spooler_query.h"
#include "core/util/system_util.h"
#include "core/util/units.h"
#include "core/util/user_locale.h"
#include "core/util/user_paper.h"
#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/handle.h"
#include "platform/win/memory.h"
#include "platform/win/registry.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"

#include <cstring>
#include <string>

namespace {

using UtilTest = kvt::test::SandboxTest;

// Both directions use the ratio 254 to 100 and round to the nearest whole number: 2970 gives
// 1169.29, so 1169, and 1 inch unit gives 2.54, so 3. Negative input mirrors positive input.
TEST(Units, ConversionsRoundHalfAwayFromZero) {
  EXPECT_EQ(qvlib_MMToInch(254), 100);
  EXPECT_EQ(qvlib_MMToInch(-254), -100);
  EXPECT_EQ(qvlib_MMToInch(1), 0);
  EXPECT_EQ(qvlib_MMToInch(2970), 1169);
  EXPECT_EQ(qvlib_InchToMM(100), 254);
  EXPECT_EQ(qvlib_InchToMM(1), 3);
  EXPECT_EQ(qvlib_InchToMM(-1100), -2794);
  // Multiplying by 100 first would not fit 32 bits; the exact quotient is about 845466002.76,
  // which rounds up.
  EXPECT_EQ(qvlib_MMToInch(0x7FFFFFFF), 845466003) << "no overflow inside";
  DWORD whole = 0;
  DWORD fraction = 0;
  // 2970 splits into 29 and a rest of 70. TRUE asks for one decimal digit, giving 7, and FALSE
  // keeps both digits.
  ASSERT_TRUE(qvlib_SeparatePaperSize(TRUE, 2970, &whole, &fraction));
  EXPECT_EQ(whole, 29u);
  EXPECT_EQ(fraction, 7u);
  ASSERT_TRUE(qvlib_SeparatePaperSize(FALSE, 2970, &whole, &fraction));
  EXPECT_EQ(fraction, 70u);
  EXPECT_FALSE(qvlib_SeparatePaperSize(FALSE, 2970, nullptr, &fraction));
}

// The twenty slots lie in two separate id ranges: 262 to 266 are slots 0 to 4, and 287 to 301 are
// slots 5 to 19. The cases sit on both sides of the range ends, and each valid id must also
// survive the way back from slot to id.
TEST(UserPaper, SlotsAndIds) {
  struct Case {
    WORD id;
    WORD slot;
  } cases[] = {{262, 0}, {266, 4}, {267, kUsrDefPapNone}, {286, kUsrDefPapNone}, {287, 5}, {301, 19}, {302, kUsrDefPapNone}};
  for (const Case& c : cases) {
    EXPECT_EQ(qvLib_GetUsrDefPapIndex(c.id), c.slot) << c.id;
    EXPECT_EQ(qvLib_IsUsrDefPaper(c.id), c.slot != kUsrDefPapNone) << c.id;
    if (c.slot != kUsrDefPapNone) {
      EXPECT_EQ(qvLib_GetUsrDefPapID(c.slot), c.id) << c.id;
    }
  }
  // Slot 20 is one past the last.
  EXPECT_EQ(qvLib_GetUsrDefPapID(20), kUsrDefPapNone);
  EXPECT_TRUE(qvLib_IsUsrDefPapSizeDdmId(0x1701));
  EXPECT_TRUE(qvLib_IsUsrDefPapSizeDdmId(0x1728));
  EXPECT_FALSE(qvLib_IsUsrDefPapSizeDdmId(0x1729));
  // Room for three characters and the NUL.
  WCHAR tiny[4];
  ASSERT_TRUE(qvLib_GetUsrDefPap_DefaultName(19, tiny, 4));  // no resource module: built-in name, cut
  EXPECT_EQ(std::u16string(tiny), u"ユーザ");
  EXPECT_FALSE(qvLib_GetUsrDefPap_DefaultName(0, nullptr, 4));
}

// A value below 0xFFFF0000 is a mask on the first word, and one shared bit is enough: 0xFFFEFFFF
// passes against 5 though most of its bits are not set there. From 0xFFFF0000 up, the low part is
// a bit number across both words. So 0xFFFF0020 is number 32, bit 0 of the second word, and
// 0xFFFF003F is number 63, its top bit. Number 64 and above answer FALSE.
TEST(Capability, MasksAndNumbers) {
  const DWORD words[2] = {0x00000005, 0x80000001};
  struct Case {
    DWORD capability;
    BOOL expected;
  } cases[] = {{0x4, TRUE},         {0x2, FALSE},         {0xFFFEFFFF, TRUE},   {0xFFFF0000, TRUE},
               {0xFFFF0001, FALSE}, {0xFFFF0002, TRUE},   {0xFFFF0020, TRUE},   {0xFFFF0021, FALSE},
               {0xFFFF003F, TRUE},  {0xFFFF0040, FALSE},  {0xFFFFFFFF, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(qvLib_CheckCapability(words, c.capability), c.expected) << std::hex << c.capability;
  // An equal version is enough; a lower first argument is not.
  EXPECT_TRUE(qvLib_IsSupportFuncWithVersion(0x1020007, 0x1020007));
  EXPECT_FALSE(qvLib_IsSupportFuncWithVersion(0x1010501, 0x1020007));
}

TEST_F(UtilTest, PaperDefaultsFollowTheUsersCountry) {
  struct Case {
    const char16_t* country;
    WORD letter;
    BYTE groupOff;
    BYTE groupOn;
    BYTE default8K16K;
  } cases[] = {
      {u"1", 1, 4, 4, 0},   {u"55", 1, 3, 0, 0},   {u"60", 2, 2, 1, 0},  {u"86", 2, 2, 1, 1},  {u"852", 2, 2, 1, 1},
      {u"81", 2, 1, 1, 0},  {u"49", 2, 0, 0, 0},   {u"999", 2, 0, 0, 0}, {u"593", 1, 3, 0, 0},
  };
  for (const Case& c : cases) {
    kvt::test::SetLocaleValue(LOCALE_ICOUNTRY, std::u16string(c.country));
    // The answers are cached, so without this reset each case would see the country of the first
    // one.
    qvlib_ResetLocaleCaches();
    const std::string country(c.country, c.country + std::char_traits<char16_t>::length(c.country));
    EXPECT_EQ(driver_get_letter_flag(1), c.letter) << country;
    // With argument 0 the flag stays 2 whatever the country is.
    EXPECT_EQ(driver_get_letter_flag(0), 2) << country;
    EXPECT_EQ(qvlib_GetPaperSizeGroupDefault(0), c.groupOff) << country;
    EXPECT_EQ(qvlib_GetPaperSizeGroupDefault(1), c.groupOn) << country;
    EXPECT_EQ(qvlib_Get8K16KDefault(), c.default8K16K) << country;
  }
  // Cached once per process: a later locale change is not seen (the last case was 593).
  kvt::test::SetLocaleValue(LOCALE_ICOUNTRY, std::u16string(u"49"));
  EXPECT_EQ(qvlib_GetPaperSizeGroupDefault(0), 3);
  EXPECT_EQ(driver_get_letter_flag(1), 1);

  // With no country to read, the letter flag falls back to 2 and the other two defaults answer
  // 254.
  kvt::test::SetLocaleValue(LOCALE_ICOUNTRY, std::nullopt);
  qvlib_ResetLocaleCaches();
  EXPECT_EQ(driver_get_letter_flag(1), 2);
  EXPECT_EQ(qvlib_GetPaperSizeGroupDefault(1), 254);
  EXPECT_EQ(qvlib_Get8K16KDefault(), 254);
  // The caches outlive the test, so the 254 answers would otherwise reach whichever test asks
  // next.
  qvlib_ResetLocaleCaches();
}

// Only the exact upper-case SYSTEM counts as the service account; lower-case "system" is returned
// as it is. For SYSTEM, or when there is no user name, the answer is the DefaultUserName from the
// registry, and UnknownUser if that cannot be read. An ordinary name wins over the stored one.
TEST_F(UtilTest, UserNameReplacesTheServiceAccount) {
  auto userName = [](DWORD capacity) {
    std::u16string buffer(capacity, u'#');
    // In and out parameter: it goes in as the capacity in characters.
    DWORD size = capacity;
    EXPECT_TRUE(qvLib_GetUserName(buffer.data(), &size));
    return std::u16string(buffer.c_str());
  };
  kvt::test::SetUserName(u"system");
  EXPECT_EQ(userName(64), u"system");
  kvt::test::SetUserName(u"SYSTEM");
  EXPECT_EQ(userName(64), u"UnknownUser") << "no Winlogon key yet";

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", &key),
            ERROR_SUCCESS);
  // Stored without a terminating NUL: the buffer still ends with one.
  const std::u16string stored = u"Administrator";
  // The byte count covers the 13 characters only, 26 bytes, so the value is stored without a NUL.
  ASSERT_EQ(RegSetValueExW(key, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.data()),
                           static_cast<DWORD>(stored.size() * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(userName(64), u"Administrator");
  kvt::test::SetUserName(std::nullopt);
  EXPECT_EQ(userName(64), u"Administrator");
  // Administrator does not fit in six characters, so the fallback name is used and cut to five
  // plus the NUL.
  EXPECT_EQ(userName(6), u"Unkno") << "a stored name longer than the buffer is not read";
  kvt::test::SetUserName(u"alice");
  EXPECT_EQ(userName(64), u"alice");
}

// The code's second byte follows the platform, 1 for Windows and 2 for NT, and its low byte grows
// with the version up to a ceiling: NT 5.0 and 10.0 both give 0x202. Colour management starts at
// Windows 4.10 and NT 5.0, so NT 4.0 answers 0. A Win32s platform gets code 0 but still answers 1
// for colour management.
TEST_F(UtilTest, OperatingSystemCodesAndColourManagement) {
  struct Case {
    DWORD major, minor, platform;
    DWORD code;
    INT icm;
  } cases[] = {
      {3, 10, VER_PLATFORM_WIN32_WINDOWS, 0x100, 0}, {4, 0, VER_PLATFORM_WIN32_WINDOWS, 0x101, 0},
      {4, 10, VER_PLATFORM_WIN32_WINDOWS, 0x102, 1}, {4, 90, VER_PLATFORM_WIN32_WINDOWS, 0x102, 1},
      {3, 51, VER_PLATFORM_WIN32_NT, 0x200, 0},      {4, 0, VER_PLATFORM_WIN32_NT, 0x201, 0},
      {5, 0, VER_PLATFORM_WIN32_NT, 0x202, 1},       {10, 0, VER_PLATFORM_WIN32_NT, 0x202, 1},
      {5, 0, VER_PLATFORM_WIN32s, 0, 1},
  };
  for (const Case& c : cases) {
    kvt::test::SetOsVersion(c.major, c.minor, 1, c.platform);
    // A value no case expects, so the code 0 of the last case must really be written.
    DWORD code = 0xDEAD;
    EXPECT_EQ(osVer_GetOS(&code), 1);
    EXPECT_EQ(code, c.code) << c.major << "." << c.minor;
    DWORD icm = 0;
    EXPECT_EQ(osVer_IsAvaliableICM(&icm), c.icm) << c.major << "." << c.minor;
    EXPECT_EQ(icm, c.icm == 1 ? 0x200u : 0u);
  }
  EXPECT_EQ(osVer_GetOS(nullptr), -1);
  // With no version to read, both calls answer -1, as they do not for a merely old system.
  kvt::test::SetOsVersion(std::nullopt);
  DWORD code = 0;
  EXPECT_EQ(osVer_GetOS(&code), -1);
  EXPECT_EQ(osVer_IsAvaliableICM(&code), -1);
}

// Two conditions must hold: the last write lies before the clock, and at least the given seconds
// have passed. With a file 60 seconds old, 60 passes and 61 does not; a file written at this very
// moment fails even for 0.
TEST_F(UtilTest, FilePassageComparesTheLastWriteWithTheClock) {
  SYSTEMTIME noon{2026, 12, 3, 16, 12, 0, 0, 0};
  kvt::test::SetClock(noon);
  const char16_t* path = u"C:\\temp\\age.tmp";
  CreateDirectoryW(u"C:\\temp", nullptr);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written{};
  SystemTimeToFileTime(&noon, &written);
  // Sets the write time by hand so that the age depends only on the test clock.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  EXPECT_FALSE(qvlib_isFilePassage(path, 0)) << "written now: not before now";
  kvt::test::AdvanceClock(60'000);
  EXPECT_TRUE(qvlib_isFilePassage(path, 60));
  EXPECT_FALSE(qvlib_isFilePassage(path, 61));
  EXPECT_FALSE(qvlib_isFilePassage(u"C:\\temp\\missing.tmp", 0));
  EXPECT_TRUE(drvio_file_delete(path));
  // The first call removed the file, so deleting it again fails.
  EXPECT_FALSE(drvio_file_delete(path));
}

TEST_F(UtilTest, CodePageConversions) {
  EXPECT_EQ(GetValidCodePage(CP_ACP), GetACP());
  EXPECT_EQ(GetValidCodePage(932), 932u);
  EXPECT_EQ(GetValidCodePage(12345), GetACP());

  // The literal is split because B is also a hex digit and would otherwise join the \xa0 escape.
  const char sjis[] = "A\x82\xa0" "B";  // A, hiragana a, B in code page 932
  EXPECT_EQ(CopyStr2WideChar(932, nullptr, sjis, 0), 3);
  WCHAR wide[8];
  EXPECT_EQ(CopyStr2WideChar(932, wide, sjis, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"AあB");
  // A size of 3 leaves room for two characters and the NUL, yet the answer is still the full 3.
  EXPECT_EQ(CopyStr2WideChar(932, wide, sjis, 3), 3) << "answers the count, converts what fits";
  EXPECT_EQ(std::u16string(wide), u"Aあ");

  // The size query counts the NUL: 1 + 2 + 1 bytes of text plus one. The conversion below answers
  // 4, without it.
  EXPECT_EQ(copyWideCharStr2MultiByteStr(932, u"AあB", nullptr, 0), 5);
  char narrow[8] = {};
  EXPECT_EQ(copyWideCharStr2MultiByteStr(932, u"AあB", narrow, 8), 4);
  EXPECT_STREQ(narrow, sjis);
  EXPECT_EQ(copyWideCharStr2MultiByteStr(932, u"AあB", narrow, -1), 0);
  EXPECT_EQ(copyWideCharStr2MultiByteStr(932, u"AあB", nullptr, 8), 0);
  std::memset(narrow, 'x', sizeof(narrow));
  EXPECT_EQ(copyWideCharStr2MultiByteStr(932, u"AあB", narrow, 4), 0) << "too small: nothing written";
  EXPECT_EQ(narrow[0], 'x');

  LPSTR copied = allocAndCopyWC2MB(932, u"AあB");
  ASSERT_NE(copied, nullptr);
  EXPECT_STREQ(copied, sjis);
  // The block holds the four text bytes and the NUL. The caller owns it and frees it with
  // GlobalFree.
  EXPECT_EQ(qvLib_GetGlobalSize(copied), 5u);
  GlobalFree(copied);
  INT characters = 0;
  LPWSTR back = allocAndCopyMB2WC(932, sjis, &characters);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(characters, 3);
  EXPECT_EQ(std::u16string(back), u"AあB");
  GlobalFree(back);

  LPSTR converted = nullptr;
  DWORD length = 0;
  ASSERT_TRUE(qvlib_WideCharToMultiByte(u"AあB", &converted, &length, 932));
  // This direction leaves the NUL out of the length, unlike the wide one below, where three
  // characters give 4.
  EXPECT_EQ(length, 4u);
  GlobalFree(converted);
  LPWSTR wideCopy = nullptr;
  ASSERT_TRUE(qvlib_MultiByteToWideChar(sjis, &wideCopy, &length, 932));
  EXPECT_EQ(length, 4u) << "counts the NUL";
  GlobalFree(wideCopy);
  EXPECT_FALSE(qvlib_MultiByteToWideChar(nullptr, &wideCopy, &length, 932));

  EXPECT_EQ(qvLib_atoi(u"1041"), 1041);
  EXPECT_EQ(qvLib_atoi(nullptr), 0);
  // A stack address is no global block, so its size is 0.
  int local = 0;
  EXPECT_EQ(qvLib_GetGlobalSize(&local), 0u);
}

TEST_F(UtilTest, SpoolerQueriesAskTheSizeThenFillANewBlock) {
  kvt::spool::PrinterSetup setup;
  setup.name = u"Query Printer";
  setup.dataFile = u"model.DDD";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  std::u16string name = setup.name;
  HANDLE printer = nullptr;
  // OpenPrinterW takes a writable string, hence the copy of the name.
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  LPBYTE info = MyGetPrinter(printer, 2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(info)->pPrinterName), u"Query Printer");
  // The block is larger than the structure because it also holds the strings its pointers refer
  // to.
  EXPECT_GT(qvLib_GetGlobalSize(info), sizeof(PRINTER_INFO_2W));
  ui_PropSheetDelete(info);
  EXPECT_EQ(MyGetPrinter(printer, 7), nullptr) << "the size query failed for another reason";
  LPBYTE driver = MyGetPrinterDriver(printer, 3);
  ASSERT_NE(driver, nullptr);
  // Searches for the name because the field may hold a path in front of it.
  EXPECT_NE(std::u16string(reinterpret_cast<DRIVER_INFO_3W*>(driver)->pDataFile).find(u"model.DDD"), std::u16string::npos);
  ui_PropSheetDelete(driver);
  // Null is accepted, so callers need not test a failed query before deleting.
  ui_PropSheetDelete(nullptr);
  ClosePrinter(printer);
}

}  // namespace

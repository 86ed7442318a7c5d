/*
 * Checks small queries that the property pages use: capability bits, write access to the registry,
 * folders, the zoom tooltip and font lookup. Each test builds what it needs in the sandbox or in a
 * UiData of its own, so the tests share no state and can run in any order.
 */
#include "framework/ui_data_access.h"
#include "framework/ui_queries.h"

#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/registry.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using UiQueries = kvt::test::SandboxTest;

// A value with 0xFFFF in its upper half is a bit number over both words. 0xFFFF0019 is bit 25 of
// the first word, 0x02000000; 0xFFFF0022 is 34, so bit 2 of the second word, 0x4. 0xFFFF0002 is
// the same bit of the first word, which is clear.
TEST_F(UiQueries, CapabilityNumbersNameBitsOfBothWordsPlainValuesMaskTheFirst) {
  UiData data{};
  data.capabilities[0] = 0x02000000;
  data.capabilities[1] = 0x00000004;
  struct Case {
    DWORD capability;
    bool set;
  } cases[] = {
      {0x02000000, true}, {0x01000000, false}, {0xFFFF0019, true},  {0xFFFF0022, true},
      {0xFFFF0023, false}, {0xFFFF0002, false}, {0xFFFF003F, false}, {0x00000000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(uiCom_CheckCapability(&data, c.capability) != 0, c.set) << std::hex << c.capability;
  EXPECT_FALSE(uiCom_CheckCapability(nullptr, 0x02000000));
}

TEST_F(UiQueries, AdminAsksForWriteAccessAndWritesNothing) {
  HKEY software = nullptr;
  // The key is created first, so that the probe has something to open and the dump taken next
  // already contains it.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(software);
  const std::string before = kvt::test::DumpRegistry(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(uiCom_IsAdmin());
  EXPECT_EQ(kvt::test::DumpRegistry(HKEY_LOCAL_MACHINE), before);
  // Write access to the machine root alone does not count: the probe is "SOFTWARE".
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"SOFTWARE", KEY_READ));
  EXPECT_FALSE(uiCom_IsAdmin());
}

TEST_F(UiQueries, ExistDirReadsTheFolderAndLeavesTheCurrentDirectory) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Stamps", nullptr));
  HANDLE file = CreateFileW(u"C:\\Stamps\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  WCHAR current[MAX_PATH] = {};
  // The current directory is recorded before the queries, because a check that worked by changing
  // into the folder would leave it different.
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_TRUE(uiComExistDir(u"C:\\Stamps"));
  EXPECT_FALSE(uiComExistDir(u"C:\\Stamps\\a.txt"));
  EXPECT_FALSE(uiComExistDir(u"C:\\Missing"));
  EXPECT_FALSE(uiComExistDir(u""));
  WCHAR after[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, after);
  EXPECT_EQ(std::u16string(after), std::u16string(current));
}

// The limit counts bytes in the ANSI code page, not characters: 63 double-byte characters and one
// letter make 127 and fit, while 64 double-byte characters make 128 and are refused.
TEST_F(UiQueries, TheZoomTooltipKeepsOnlyTextsUnder128AnsiBytes) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  UiData data{};
  const std::u16string fits = std::u16string(63, u'\u65E5') + u"A";   // 127 bytes
  const std::u16string tooLong = std::u16string(64, u'\u65E5');       // 128 bytes in 64 characters
  EXPECT_TRUE(uiData_SetZoomToolTipString(&data, fits.c_str()));
  EXPECT_FALSE(uiData_SetZoomToolTipString(&data, tooLong.c_str()));
  EXPECT_FALSE(uiData_SetZoomToolTipString(&data, std::u16string(130, u'a').c_str()));
  LPWSTR text = nullptr;
  ASSERT_TRUE(uiData_GetZoomToolTipString(&data, &text));
  EXPECT_EQ(std::u16string(text), fits);  // the earlier text stays
}

TEST_F(UiQueries, FontLookupByFaceName) {
  LOGFONTW fonts[2] = {};
  // copy writes no terminator; the zeroed array supplies it.
  std::u16string(u"Arial").copy(fonts[0].lfFaceName, 5);
  std::u16string(u"Century").copy(fonts[1].lfFaceName, 7);
  UiData data{};
  int status = -1;
  EXPECT_EQ(uiGetLogFontList(&data, u"Arial", &status), nullptr);
  EXPECT_EQ(status, UI_FONT_NO_LIST);
  data.logFontCount = 2;
  data.logFonts = fonts;
  // The result points into the caller's own array, so it lasts only as long as that list does.
  EXPECT_EQ(uiGetLogFontList(&data, u"Century", &status), &fonts[1]);
  EXPECT_EQ(status, UI_FONT_FOUND);
  // The whole name must match: Arial is in the list but does not answer for a longer name that
  // starts with it.
  EXPECT_EQ(uiGetLogFontList(&data, u"Arial Black", &status), nullptr);
  EXPECT_EQ(status, UI_FONT_NOT_FOUND);
  // Even without data the status is written, so a caller can tell bad arguments from an absent
  // font.
  EXPECT_EQ(uiGetLogFontList(nullptr, u"Arial", &status), nullptr);
  EXPECT_EQ(status, UI_FONT_BAD_ARGUMENTS);
}

}  // namespace

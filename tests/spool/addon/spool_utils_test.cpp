// The spooler utilities: driver directory, language id, block growth, ANSI fields.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/addon/spool_utils.h"
#include "winnt4.0/addon/zpk_ctrl.h"

namespace {

// Checks the spooler's helpers for driver paths, language ids, block resizing and ANSI fields,
// each in a test of its own with no shared state. The directory text and the resized block belong
// to the caller, who frees them with GlobalFree. The ANSI test sets the code page first, because
// the place of the cut depends on it.
class SpoolUtilsTest : public kvt::test::SandboxTest {};

// The text before the extension is cut after its last backslash, so "C:\a" gives "C:\". Without a
// backslash or without the extension there is no directory.
TEST_F(SpoolUtilsTest, DriverDirectoryFromDriverPath) {
  const struct {
    const char16_t* path;
    const char16_t* directory;  // nullptr: none
  } cases[] = {
      {u"C:\\WINNT\\System32\\spool\\DRIVERS\\W32X86\\2\\kvtrender.dll", u"C:\\WINNT\\System32\\spool\\DRIVERS\\W32X86\\2\\"},
      {u"C:\\a.dll\\b\\c.DLL", u"C:\\"},  // the first ".DLL" counts
      {u"kvtrender.dll", nullptr},
      {u"C:\\drivers\\kvtrender.exe", nullptr},
  };
  for (const auto& c : cases) {
    LPWSTR directory = qvLib_DriverDirectoryFromPath(c.path);
    if (c.directory == nullptr) {
      EXPECT_EQ(directory, nullptr);
    } else {
      ASSERT_NE(directory, nullptr);
      EXPECT_EQ(std::u16string(directory), c.directory);
      GlobalFree(directory);
    }
  }
}

TEST_F(SpoolUtilsTest, LanguageIdText) {
  DWORD id = 0;
  EXPECT_EQ(qvLib_LANGIDFromText(u"1041", &id), 1);
  EXPECT_EQ(id, 1041u);
  // Empty text, a fifth digit, a letter and a sign are refused.
  for (const char16_t* bad : {u"", u"10411", u"10a1", u"-1"}) EXPECT_EQ(qvLib_LANGIDFromText(bad, &id), 0);
}

TEST_F(SpoolUtilsTest, MemReallocKeepsThePrefixAndZeroesTheRest) {
  auto* block = static_cast<BYTE*>(GlobalAlloc(GPTR, 4));
  std::memcpy(block, "abcd", 4);
  // After a successful call just the returned pointer may be used, since the old block has been
  // given up.
  auto* grown = static_cast<BYTE*>(MEMREALLOC(block, 4, 8));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcd\0\0\0\0", 8), 0);
  auto* shrunk = static_cast<BYTE*>(MEMREALLOC(grown, 8, 2));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(std::memcmp(shrunk, "ab", 2), 0);
  // Makes the next allocation fail; passing 0 below turns this off again.
  kvt::test::FailAllocationAt(1);
  EXPECT_EQ(MEMREALLOC(shrunk, 2, 16), nullptr);  // the old block stays valid
  kvt::test::FailAllocationAt(0);
  EXPECT_EQ(shrunk[0], 'a');
  GlobalFree(shrunk);
}

TEST_F(SpoolUtilsTest, AnsiFieldsNeverEndInsideADoubleByteCharacter) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  // Five bytes of text and the terminator.
  char field[6];
  // "AB" then three double-byte characters: 2 + 2 + 2 bytes fit 5 only as "AB" + one character.
  ASSERT_EQ(local_CopyWideStringToMBCString(u"AB\u3042\u3044\u3046", sizeof field, field), 1);
  EXPECT_STREQ(field, "AB\x82\xa0");
  // Four letters and a two-byte character need six bytes, so the character is dropped whole and
  // one byte stays unused.
  ASSERT_EQ(local_CopyWideStringToMBCString(u"ABCD\u3042", sizeof field, field), 1);
  EXPECT_STREQ(field, "ABCD");
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(1252));
  ASSERT_EQ(local_CopyWideStringToMBCString(u"ABCDEFG", sizeof field, field), 1);
  EXPECT_STREQ(field, "ABCDE");
  EXPECT_EQ(local_CopyWideStringToMBCString(nullptr, sizeof field, field), 0);
}

}  // namespace

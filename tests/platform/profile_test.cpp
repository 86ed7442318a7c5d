/*
 * Runs the private-profile calls on one INI file in the sandbox, mostly by writing exact bytes to
 * the host file, calling the API, and comparing the returned text or the bytes left behind. The
 * checks cover lookup without case, how results are cut to the buffer, edits that keep the other
 * lines, text encodings, and writers in several processes. The active code page is shared by the
 * whole process, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/profile.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "support/child_process.h"
#include "support/sandbox_fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const WCHAR* const kFile = u"C:\\Drivers\\model.cfg";

class Profile : public kvt::test::SandboxTest {
 protected:
  // The folder is made here because a write does not create it: a file in a folder that does not
  // exist fails with ERROR_PATH_NOT_FOUND.
  void SetUp() override {
    SandboxTest::SetUp();
    host_ = kvt::HostPath(kFile);
    std::filesystem::create_directories(std::filesystem::path(host_).parent_path());
  }
  // Done here and not at the end of the code page test, so that a failed ASSERT there cannot leave
  // 932 active for later tests.
  void TearDown() override {
    kvt::test::SetAnsiCodePage(1252);
    SandboxTest::TearDown();
  }

  void WriteHost(const std::string& bytes) { WriteHostFile(host_, bytes); }
  std::string ReadHost() const { return ReadHostFile(host_); }

  // Fills the buffer with '#' first and returns all `size` characters, embedded NULs included, so
  // that a test sees which places the call wrote and which it left alone. The four spare
  // characters are not part of the answer.
  static std::u16string Get(const WCHAR* section, const WCHAR* key, const WCHAR* def, DWORD size, DWORD* result) {
    std::u16string buf(size + 4, u'#');
    *result = GetPrivateProfileStringW(section, key, def, buf.data(), size, kFile);
    return buf.substr(0, size);
  }

  std::string host_;
};

// Mixes CRLF and LF line ends, blanks around a key and its value, a quoted value, comments and an
// empty value, so one text serves the reading tests.
const char kSample[] =
    "; pre-configuration\r\n"
    "[Color_Model_A]\r\n"
    "duplex.default=1\r\n"
    "  staple.enforced = 9  \r\n"
    "COMMENT=\"Version 1.0 \"\r\n"
    "; a comment line\r\n"
    "\r\n"
    "[default]\n"
    "JobType.display=hide\n"
    "Count=-3\n"
    "Mixed=7abc\n"
    "Empty=\n";

TEST_F(Profile, ReadsValuesAndDefaults) {
  WriteHost(kSample);
  struct Case {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* def;
    std::u16string want;
  } cases[] = {
      {u"color_model_a", u"DUPLEX.DEFAULT", nullptr, u"1"},
      {u"Color_Model_A", u"staple.enforced", nullptr, u"9"},
      {u"Color_Model_A", u"COMMENT", nullptr, u"Version 1.0 "},  // quotes removed, inner blank kept
      {u"default", u"Empty", u"x", u""},
      {u"default", u"Missing", u"fallback  ", u"fallback"},  // trailing blanks of the default go
      {u"Missing", u"duplex.default", nullptr, u""},
  };
  for (const Case& c : cases) {
    WCHAR buf[64];
    // The result counts characters without the NUL. An empty value is still a value: Empty gives
    // "" and not the default "x".
    const DWORD n = GetPrivateProfileStringW(c.section, c.key, c.def, buf, 64, kFile);
    EXPECT_EQ(std::u16string(buf), c.want);
    EXPECT_EQ(n, c.want.size());
  }

  SetLastError(0);
  WCHAR buf[8];
  // A missing file still yields the default and its length, 3. Only the last error tells it from a
  // missing key.
  EXPECT_EQ(GetPrivateProfileStringW(u"a", u"b", u"def", buf, 8, u"C:\\Drivers\\none.ini"), 3u);
  EXPECT_EQ(std::u16string(buf), u"def");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A value is cut to size - 1 characters; a list to size - 2 and two NULs.
TEST_F(Profile, TruncationContract) {
  WriteHost("[one]\r\nkey=abcdef\r\nk2=x\r\n[two]\r\n");
  struct Case {
    const WCHAR* section;
    const WCHAR* key;
    DWORD size;
    DWORD result;
    std::u16string buffer;  // the first `size` characters
  } cases[] = {
      {u"one", u"key", 7, 6, std::u16string(u"abcdef\0", 7)},
      {u"one", u"key", 4, 3, std::u16string(u"abc\0", 4)},
      {u"one", u"key", 1, 0, std::u16string(u"\0", 1)},
      {nullptr, nullptr, 9, 8, std::u16string(u"one\0two\0\0", 9)},
      {nullptr, nullptr, 6, 4, std::u16string(u"one\0\0\0", 6)},
      {nullptr, nullptr, 5, 3, std::u16string(u"one\0\0", 5)},
      {u"one", nullptr, 8, 7, std::u16string(u"key\0k2\0\0", 8)},
      {u"one", nullptr, 6, 4, std::u16string(u"key\0\0\0", 6)},
      {u"two", nullptr, 4, 0, std::u16string(u"\0\0##", 4)},
  };
  // Expected buffers are built with explicit lengths because they hold NULs. Names one and two
  // need 9 characters: "one", NUL, "two", NUL and the closing NUL, for a result of 8. With size 6
  // only 4 characters are kept, "one" and its NUL, then two NULs, and the result is 4. An empty
  // section writes just two NULs, so the '#' after them stay.
  for (const Case& c : cases) {
    DWORD result = 0;
    EXPECT_EQ(Get(c.section, c.key, nullptr, c.size, &result), c.buffer) << c.size;
    EXPECT_EQ(result, c.result) << c.size;
  }
  WCHAR untouched[2] = {u'#', u'#'};
  // With size 0 there is no room even for a NUL, so nothing may be written.
  EXPECT_EQ(GetPrivateProfileStringW(u"one", u"key", nullptr, untouched, 0, kFile), 0u);
  EXPECT_EQ(untouched[0], u'#');
}

// Section lines come as written, so that callers can match "key.word=" at their beginning.
TEST_F(Profile, SectionLinesAndNames) {
  WriteHost(kSample);
  WCHAR buf[128];
  const DWORD n = GetPrivateProfileSectionW(u"COLOR_MODEL_A", buf, 128, kFile);
  // The three lines take 17, 20 and 23 characters with their NULs, 60 together, and the closing
  // NUL makes 61. Outer blanks, comments and empty lines are dropped, but the blanks around '='
  // and the quotes remain, unlike in a value read by key.
  const std::u16string want(u"duplex.default=1\0staple.enforced = 9\0COMMENT=\"Version 1.0 \"\0\0", 61);
  EXPECT_EQ(std::u16string(buf, n + 1), want);
  EXPECT_EQ(n, 60u);
  EXPECT_EQ(GetPrivateProfileSectionW(u"none", buf, 128, kFile), 0u);

  const DWORD names = GetPrivateProfileSectionNamesW(buf, 128, kFile);
  // 13 and 7 characters, each with a NUL, make 22; the closing NUL is the 23rd. The names keep the
  // spelling of the file.
  EXPECT_EQ(std::u16string(buf, names + 1), std::u16string(u"Color_Model_A\0default\0\0", 23));
}

TEST_F(Profile, IntegerValues) {
  WriteHost(kSample);
  struct Case {
    const WCHAR* key;
    INT def;
    UINT want;
  } cases[] = {
      {u"Count", 5, static_cast<UINT>(-3)},
      {u"Mixed", 5, 7},
      {u"JobType.display", 5, 0},  // no number
      {u"Empty", 5, 5},
      {u"Missing", 9, 9},
  };
  // Digits are read up to the first other character, so "7abc" gives 7. Text without a number
  // gives 0, while an empty or missing value gives the default. -3 comes back as its unsigned
  // equivalent.
  for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileIntW(u"default", c.key, c.def, kFile), c.want);
  EXPECT_EQ(GetPrivateProfileIntA("default", "Count", 0, "C:\\Drivers\\model.cfg"), static_cast<UINT>(-3));
}

// Writes keep every other line, add keys at the end of their section and sections at the end.
TEST_F(Profile, WritesEditTheFileInPlace) {
  WriteHost("; head\r\n[a]\r\nx=1\r\n; keep\r\n\r\n[b]\r\ny=2\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"X", u"10", kFile));
  EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"new", u"3", kFile));
  EXPECT_TRUE(WritePrivateProfileStringW(u"c", u"z", u"4", kFile));
  // X replaces the value but the line keeps the file's spelling of the key. The new key goes after
  // the comment and before the blank line that ends the section.
  EXPECT_EQ(ReadHost(), "; head\r\n[a]\r\nx=10\r\n; keep\r\nnew=3\r\n\r\n[b]\r\ny=2\r\n[c]\r\nz=4\r\n");

  EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"x", nullptr, kFile));  // a null value deletes the key
  EXPECT_TRUE(WritePrivateProfileStringW(u"B", nullptr, nullptr, kFile));  // a null key, the section
  EXPECT_TRUE(WritePrivateProfileStringW(u"none", u"x", nullptr, kFile));  // nothing to delete
  // Removing [b] takes its header and y=2 with it. The blank line before it belongs to [a] and
  // stays.
  EXPECT_EQ(ReadHost(), "; head\r\n[a]\r\n; keep\r\nnew=3\r\n\r\n[c]\r\nz=4\r\n");

  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringW(u"a", u"b", u"c", u"C:\\NoFolder\\x.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A null section is refused, unlike a null key, which means the whole section.
  EXPECT_FALSE(WritePrivateProfileStringW(nullptr, u"b", u"c", kFile));
}

// Files are ANSI in the active code page; a file with a UTF-16 mark stays UTF-16.
TEST_F(Profile, FilesAreInTheAnsiCodePage) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  ASSERT_TRUE(WritePrivateProfileStringW(u"\u65E5\u672C", u"name", u"\u8A9E", kFile));
  // Each of these characters takes two bytes in code page 932, for the section name as well as for
  // the value.
  EXPECT_EQ(ReadHost(), "[\x93\xFA\x96\x7B]\r\nname=\x8C\xEA\r\n");
  WCHAR buf[8];
  EXPECT_EQ(GetPrivateProfileStringW(u"\u65E5\u672C", u"NAME", nullptr, buf, 8, kFile), 1u);
  EXPECT_EQ(std::u16string(buf), u"\u8A9E");
  char ansi[8];
  // The wide call above counts one character; this one counts the two bytes of the same value.
  EXPECT_EQ(GetPrivateProfileStringA("\x93\xFA\x96\x7B", "name", nullptr, ansi, 8, "C:\\Drivers\\model.cfg"), 2u);
  EXPECT_STREQ(ansi, "\x8C\xEA");
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "\x8C\xEA", "C:\\Drivers\\model.cfg"));

  // The length is given because every second byte of the ASCII text is NUL: 2 bytes of mark, 6 for
  // [s], 4 for the line end, 4 for k=, 2 for the value and 4 for the last line end make 22.
  WriteHost(std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE5\x65\r\0\n\0", 22));
  EXPECT_EQ(GetPrivateProfileStringW(u"s", u"k", nullptr, buf, 8, kFile), 1u);
  EXPECT_EQ(std::u16string(buf), u"\u65E5");
  ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"k", u"\u00E9", kFile));
  // The new value is stored as the two bytes E9 00 behind the same mark, so the active code page
  // 932 plays no part in this file.
  EXPECT_EQ(ReadHost(), std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22));
}

// A bare file name lies in the Windows folder.
TEST_F(Profile, BareNamesLieInTheWindowsFolder) {
  WCHAR folder[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
  ASSERT_GT(n, 0u);
  // The Windows folder may have a name and yet not exist on disk, so it is made before the write.
  std::filesystem::create_directories(kvt::HostPath(std::u16string(folder, n)));
  ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"k", u"v", u"kvtpkg.ini"));
  EXPECT_TRUE(std::filesystem::exists(kvt::HostPath(std::u16string(folder, n) + u"\\kvtpkg.ini")));
  // "v" holds no number and reads as 0. A file that was not found would give the default 5, so 0
  // shows that the name in capitals reached the same file.
  EXPECT_EQ(GetPrivateProfileIntW(u"s", u"k", 5, u"KVTPKG.INI"), 0u);
}


// Processes editing one file at the same time keep every edit: each is made on the file as the last
// one left it.
TEST_F(Profile, EditsOfSeveralProcessesAreAllKept) {
  // Four writers with 20 keys each make 80 edits in one section. Keys such as "2.7" name the
  // process and the key, so no writer overwrites another's.
  constexpr int kProcesses = 4, kKeys = 20;
  const auto keyName = [](int process, int key) {
    const std::string name = std::to_string(process) + "." + std::to_string(key);
    return std::u16string(name.begin(), name.end());
  };
  std::vector<std::unique_ptr<kvt::test::ChildProcess>> writers;
  for (int p = 0; p < kProcesses; ++p) {
    // p is captured by value because the loop goes on changing it; keyName may be a reference, as
    // it outlives the writers.
    writers.push_back(std::make_unique<kvt::test::ChildProcess>([p, &keyName] {
      for (int k = 0; k < kKeys; ++k) {
        if (!WritePrivateProfileStringW(u"Shared", keyName(p, k).c_str(), u"kept", kFile)) return 1;
      }
      return 0;
    }));
  }
  // All writers are created before the first is let go, so that their edits overlap. Waiting
  // begins only after the last has started.
  for (auto& writer : writers) writer->Go();
  for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);
  for (int p = 0; p < kProcesses; ++p) {
    for (int k = 0; k < kKeys; ++k) {
      WCHAR value[8] = {};
      // The default "lost" shows up for a key that another process's write has dropped, and the
      // failure then names it.
      GetPrivateProfileStringW(u"Shared", keyName(p, k).c_str(), u"lost", value, 8, kFile);
      EXPECT_EQ(std::u16string(value), u"kept");
    }
  }
}

}  // namespace

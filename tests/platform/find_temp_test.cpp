/*
 * Checks directory searches with FindFirstFileW and the names GetTempFileNameW makes. The search
 * tests build a small folder and compare complete result lists, so order, stored case and dot
 * entries all count. The temporary-name tests separate the two modes of the call: number 0 picks a
 * free name and creates the file, while a given number only composes the name.
 */
#include <gtest/gtest.h>

#include "platform/win/file.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using FindTempTest = kvt::test::SandboxTest;

// Converts unit by unit, which is right only for the ASCII names used here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// An empty list stands for a failed first search, whatever its reason; tests that care about the
// error call FindFirstFileW themselves.
std::vector<std::string> FindAll(const char16_t* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so it is stored before the search
  // advances.
  do names.push_back(Narrow(data.cFileName));
  while (FindNextFileW(find, &data));
  // Read before FindClose, so that the error is the one that ended the loop.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST_F(FindTempTest, WildcardsMatchWithoutCaseInNameOrder) {
  ASSERT_TRUE(CreateDirectoryW(u"c:\\dir", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"c:\\dir\\Sub", nullptr));
  for (const char16_t* name : {u"c:\\dir\\b.TMP", u"c:\\dir\\a.tmp", u"c:\\dir\\readme", u"c:\\dir\\QVP1.tmp"}) {
    CloseHandle(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  }
  // QVP1.tmp comes after b.TMP because the order ignores case; by character code the capital Q
  // would come first. The pattern *.* also finds readme, which has no dot.
  struct Case {
    const char16_t* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {u"c:\\dir\\*.tmp", {"a.tmp", "b.TMP", "QVP1.tmp"}},
      {u"c:\\dir\\qvp?.TMP", {"QVP1.tmp"}},
      {u"c:\\dir\\*", {".", "..", "a.tmp", "b.TMP", "QVP1.tmp", "readme", "Sub"}},
      {u"c:\\dir\\*.*", {".", "..", "a.tmp", "b.TMP", "QVP1.tmp", "readme", "Sub"}},
      {u"c:\\DIR\\SUB", {"Sub"}},  // no wildcard: the entry itself, as stored
      {u"c:\\*", {"dir"}},          // no dot entries at a drive root
      {u"c:\\dir\\*.doc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAll(c.pattern), c.names) << Narrow(c.pattern);

  WIN32_FIND_DATAW data;
  EXPECT_EQ(FindFirstFileW(u"c:\\dir\\*.doc", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(u"c:\\nowhere\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  HANDLE find = FindFirstFileW(u"c:\\dir\\Sub", &data);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(CloseHandle(find));  // find handles close like any other
}

TEST_F(FindTempTest, TempFileNamesAreUniqueAndCreated) {
  WCHAR folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  std::set<std::u16string> seen;
  // Only the first three characters of the prefix QVPXYZ are used, followed by one to four hex
  // digits.
  const std::regex shape(R"(C:\\WINDOWS\\TEMP\\QVP[0-9A-F]{1,4}\.tmp)");
  for (int i = 0; i < 20; ++i) {
    WCHAR name[MAX_PATH];
    UINT number = GetTempFileNameW(folder, u"QVPXYZ", 0, name);
    ASSERT_NE(number, 0u);
    EXPECT_TRUE(std::regex_match(Narrow(name), shape)) << Narrow(name);
    EXPECT_TRUE(seen.insert(name).second) << Narrow(name);
    EXPECT_NE(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES) << "unique 0 creates the file";
  }
}

TEST_F(FindTempTest, TempFileNameWithAGivenNumberOrAMissingFolder) {
  WCHAR name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameW(u"c:\\x", u"QVF", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::u16string(name), u"c:\\x\\QVF1A2B.tmp");
  EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES) << "a given number creates nothing";
  // Only the low 16 bits of the number count: 0x12345 becomes 0x2345. A null prefix adds nothing,
  // and the folder's trailing backslash is not doubled.
  EXPECT_EQ(GetTempFileNameW(u"c:\\x\\", nullptr, 0x12345, name), 0x2345u);
  EXPECT_EQ(std::u16string(name), u"c:\\x\\2345.tmp");

  // Number 0 has to create a file, so here the missing folder is an error, while the calls above
  // composed names in a folder that was never made.
  EXPECT_EQ(GetTempFileNameW(u"c:\\missing", u"QVP", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace

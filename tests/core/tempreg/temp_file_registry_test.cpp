/*
 * Tests the registry list of the driver's temporary files: how entries are added and numbered,
 * when clean-up removes a file and its entry, and which paths count as the driver's own. Window
 * lookups are replaced by functions over two global maps, so a test decides which windows exist
 * and who owns them. File ages are set by moving the last write time back from the test clock. The
 * last test covers the choice of folder when a file is made.
 */
#include "core/tempreg/temp_file_registry.h"

#include "core/tempreg/driver_temp_path.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Windows that exist, by handle, with their module instance; parents by child.
std::map<DWORD, DWORD> g_liveWindows;
std::map<DWORD, DWORD> g_parents;
BOOL IsLive(DWORD window) { return g_liveWindows.count(window) != 0; }
// The count is tested first because operator[] would insert the missing key; in Instance's map
// that would make a closed window live.
DWORD Parent(DWORD window) { return g_parents.count(window) != 0 ? g_parents[window] : 0; }
DWORD Instance(DWORD window) { return IsLive(window) ? g_liveWindows[window] : 0; }

// File times count units of 100 nanoseconds, ten million to the second.
constexpr uint64_t kDay = 86400ull * 10000000ull;

class TempRegTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    kvt::test::SetClock(SYSTEMTIME{2025, 3, 0, 10, 12, 0, 0, 0});
    g_liveWindows.clear();
    g_parents.clear();
    // Static, so that the table outlives SetUp; TearDown withdraws it by passing null.
    static const TempRegWindowQueries queries{&IsLive, &Parent, &Instance};
    RegFile_SetWindowQueries(&queries);
  }
  void TearDown() override {
    RegFile_SetWindowQueries(nullptr);
    SandboxTest::TearDown();
  }

  // A driver temporary file last written days ago.
  std::u16string MakeFile(int daysOld) {
    WCHAR path[MAX_PATH];
    EXPECT_TRUE(drvtmp_CreateFile(path));
    Age(path, daysOld);
    return path;
  }
  static void Age(const std::u16string& path, int daysOld) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two halves are joined before subtracting so that a borrow reaches the high part; seven
    // days are 6,048,000,000,000 ticks.
    uint64_t ticks = ((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) - daysOld * kDay;
    FILETIME then{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The null arguments leave the creation and access times alone, so only the last write time
    // ages.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
    CloseHandle(file);
  }

  // The listed paths by entry name.
  std::map<std::u16string, std::u16string> Entries() {
    std::map<std::u16string, std::u16string> out;
    HKEY key = nullptr;
    // A key that does not exist gives an empty map, the same as a key without values.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kTempFileKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
      WCHAR name[260];
      // Both sizes are set again on each pass because RegEnumValueW overwrites them with the
      // lengths it returned.
      DWORD chars = 260, size = sizeof(TLvxInfo);
      TLvxInfo entry{};
      if (RegEnumValueW(key, i, name, &chars, nullptr, nullptr, reinterpret_cast<BYTE*>(&entry), &size) != 0) break;
      out[name] = entry.szPath;
    }
    RegCloseKey(key);
    return out;
  }
};

TEST_F(TempRegTest, CleanUpByAgeWindowAndPresence) {
  // Window 100 is open in module 7. Window 200 is never entered, so it counts as closed.
  g_liveWindows[100] = 7;
  struct Case {
    int daysOld;
    DWORD window;
    DWORD instance;
    bool kept;
  };
  const std::vector<Case> cases = {
      {6, 200, 7, true},    // closed window, younger than a week
      {7, 200, 7, false},   // closed window, a week old
      {30, 100, 7, true},   // its window still open in the same module
      {30, 100, 8, false},  // the handle now belongs to another module
  };
  std::vector<std::u16string> paths;
  for (const Case& c : cases) {
    paths.push_back(MakeFile(c.daysOld));
    _RegTempFile_Add(paths.back().c_str(), c.window, c.instance);
  }
  // This file is new, so age cannot remove its entry; only the file's absence can.
  const std::u16string gone = MakeFile(0);
  _RegTempFile_Add(gone.c_str(), 200, 7);
  DeleteFileW(gone.c_str());

  RegFile_DeleteTmpFile();
  std::map<std::u16string, std::u16string> left = Entries();
  std::vector<std::u16string> listed;
  for (const auto& [name, path] : left) listed.push_back(path);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(_IsThereFile(paths[i].c_str()), cases[i].kept);
    // File and entry must share one fate: a kept file stays listed exactly once, a deleted one is
    // not listed.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), paths[i]), cases[i].kept ? 1 : 0);
  }
  EXPECT_EQ(std::count(listed.begin(), listed.end(), gone), 0);
}

TEST_F(TempRegTest, RegisteringNumbersAndDuplicates) {
  g_liveWindows[10] = 3;
  g_liveWindows[11] = 3;
  g_parents[11] = 10;
  const std::u16string a = MakeFile(0), b = MakeFile(0), c = MakeFile(0);
  RegFile_SetTmpFile(11, a.c_str(), 0);  // registered under its top-level window
  // Window 11 is a child of 10, so this names the same file under the same top-level window and
  // must not add a second entry.
  RegFile_SetTmpFile(10, a.c_str(), 0);
  EXPECT_EQ(Entries().size(), 1u);
  RegFile_SetTmpFile(10, b.c_str(), 0);
  RegFile_SetTmpFile(10, c.c_str(), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTempFileKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // Opens a gap in the numbering. The next file must take the freed number 2, not one after the
  // highest.
  RegDeleteValueW(key, u"TLvxInfo_2");
  RegCloseKey(key);
  const std::u16string d = MakeFile(0);
  RegFile_SetTmpFile(10, d.c_str(), 0);
  EXPECT_EQ(Entries()[u"TLvxInfo_2"], d);
}

TEST_F(TempRegTest, OnlyDriverTempFilesAreDeleted) {
  WCHAR temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  std::u16string folder = temp;
  if (folder.back() != u'\\') folder += u'\\';
  // A listed file outside the driver's form loses its entry but is never deleted.
  const std::u16string foreign = folder + u"victim.doc";
  HANDLE file = CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // At 30 days and with window 500 closed, nothing but the form of its path keeps this file from
  // deletion.
  Age(foreign, 30);
  _RegTempFile_Add(foreign.c_str(), 500, 1);
  RegFile_DeleteTmpFile();
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(_IsThereFile(foreign.c_str()));

  // Accepted are QVF with hexadecimal digits and .tmp directly in the temporary folder, and the
  // two fixed names in the root of C:, in either case.
  for (const std::u16string& path : {folder + u"QVF1A.tmp", folder + u"qvfFFFF.TMP", std::u16string(u"c:\\qvfdp.tmp"),
                                     std::u16string(u"C:\\QVFOT.TMP")}) {
    EXPECT_TRUE(drvtmp_IsDriverTempPath(path.c_str())) << std::string(path.begin(), path.end());
  }
  // Each path breaks one part of the form: no digits, five digits, a digit that is not
  // hexadecimal, a subfolder, a step upward, no folder, the wrong folder, another prefix, a share,
  // or a fixed name moved or extended.
  for (const std::u16string& path :
       {folder + u"QVF.tmp", folder + u"QVF12345.tmp", folder + u"QVFzz.tmp", folder + u"sub\\QVF1.tmp",
        folder + u"..\\QVF1.tmp", std::u16string(u"QVF1.tmp"), std::u16string(u"C:\\QVF1.tmp"), folder + u"kvt1A.tmp",
        std::u16string(u"\\\\server\\share\\QVF1.tmp"), std::u16string(u"c:\\x\\qvfdp.tmp"), std::u16string(u"c:\\qvfdp.tmp.lnk")}) {
    EXPECT_FALSE(drvtmp_IsDriverTempPath(path.c_str())) << std::string(path.begin(), path.end());
  }
}

// Temporary files are made in the first folder that answers of the temporary, Windows, system and
// current directories; when none can be made there, under the kind's fixed name while nobody holds
// it, for the user alone either way.
TEST_F(TempRegTest, FilesAreMadeInTheFirstFolderThatAnswersElseUnderTheFixedName) {
  using kvt::test::Folder;
  WCHAR windows[MAX_PATH] = {}, path[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  ASSERT_TRUE(CreateDirectoryW(windows, nullptr));
  // With no temporary folder to answer, the Windows directory is next in line.
  kvt::test::SetFolder(Folder::kTemp, std::nullopt);
  ASSERT_TRUE(drvtmp_CreatePrivateFile(path, kDrvTmpDocPropFallback));
  // A result of 0 from rfind with start 0 means that the path begins with this text.
  EXPECT_EQ(std::u16string(path).rfind(std::u16string(windows) + u"\\QVF", 0), 0u);
  EXPECT_TRUE(drvtmp_IsDriverTempPath(path));
  HANDLE blocker = CreateFileW(u"C:\\blocker", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(blocker, INVALID_HANDLE_VALUE);
  CloseHandle(blocker);
  // The temporary folder answers again but cannot hold files. The Windows directory still exists,
  // yet it is not tried: the first answer settles the folder, and the fixed name follows.
  kvt::test::SetFolder(Folder::kTemp, u"C:\\blocker");  // a file where the folder should be
  ASSERT_TRUE(drvtmp_CreatePrivateFile(path, kDrvTmpDocPropFallback));
  EXPECT_EQ(std::u16string(path), kDrvTmpDocPropFallback);
  EXPECT_TRUE(_IsThereFile(path));
  // The file made by the previous call still exists, and an existing file is not reused.
  EXPECT_FALSE(drvtmp_CreatePrivateFile(path, kDrvTmpDocPropFallback)) << "the name is held";
  EXPECT_FALSE(drvtmp_CreatePrivateFile(path)) << "no fallback asked for";
}

}  // namespace

/*
 * Checks how Windows paths become host paths below the sandbox root and back again, and how the
 * folder queries report their results. A path is first completed from the current folder, then
 * matched without case against what is on disk. The current folder and the system folders are
 * settings that the tests change, and setting the sandbox root again resets the current folder.
 */
#include <gtest/gtest.h>

#include "platform/win/file.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <sys/stat.h>

namespace {

using PathMapTest = kvt::test::SandboxTest;

TEST_F(PathMapTest, WindowsPathsLiveUnderTheDriveFolders) {
  // Relative rows depend on this folder: "..\f.txt" goes up from C:\work\sub to C:\work,
  // "\top.txt" keeps only the drive, and "c:f.txt" starts in the current folder, not at the root.
  kvt::test::SetFolder(kvt::test::Folder::kCurrent, u"C:\\work\\sub");
  struct Case {
    std::u16string windows;
    std::string host;  // below the root
  } cases[] = {
      {u"c:\\x\\y", "/drive_c/x/y"},
      {u"C:/x/y", "/drive_c/x/y"},
      {u"d:\\data", "/drive_d/data"},
      {u"c:\\x\\..\\..\\..\\etc\\passwd", "/drive_c/etc/passwd"},  // ".." stops at the drive root
      {u"c:\\x\\.\\y.", "/drive_c/x/y"},                           // trailing dots are dropped
      {u"rel\\f.txt", "/drive_c/work/sub/rel/f.txt"},
      {u"..\\f.txt", "/drive_c/work/f.txt"},
      {u"\\top.txt", "/drive_c/top.txt"},
      {u"c:f.txt", "/drive_c/work/sub/f.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(kvt::HostPath(c.windows), root() + c.host) << std::string(c.windows.begin(), c.windows.end());
}

TEST_F(PathMapTest, InvalidPathsHaveNoHostPath) {
  // A character not allowed in names, a server share without a drive letter, and an empty path:
  // each gives an empty string, which callers must test for.
  for (std::u16string bad : {std::u16string(u"c:\\a|b"), std::u16string(u"\\\\server\\share\\f"), std::u16string()}) {
    EXPECT_EQ(kvt::HostPath(bad), "");
  }
}

TEST_F(PathMapTest, ExistingNamesAreFoundWithoutCase) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Spool", nullptr));
  // The folder is found as Spool despite the spelling here, while the new file keeps the spelling
  // it is created with.
  HANDLE file = CreateFileW(u"c:\\SPOOL\\Job.Dat", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(kvt::HostPath(u"c:\\spool\\JOB.DAT"), root() + "/drive_c/Spool/Job.Dat");
  // A folder spelt as on disk with a name in another case inside it, a new name in a folder spelt
  // otherwise, and a new name in a folder spelt as on disk.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Spool\\Deep", nullptr));
  EXPECT_EQ(kvt::HostPath(u"C:\\Spool\\job.dat"), root() + "/drive_c/Spool/Job.Dat");
  // Parts that exist take their spelling from disk, so SPOOL\deep becomes Spool/Deep. New.txt does
  // not exist and stays as given.
  EXPECT_EQ(kvt::HostPath(u"c:\\SPOOL\\deep\\New.txt"), root() + "/drive_c/Spool/Deep/New.txt");
  EXPECT_EQ(kvt::HostPath(u"C:\\Spool\\Deep\\New.txt"), root() + "/drive_c/Spool/Deep/New.txt");
  EXPECT_NE(GetFileAttributesW(u"C:\\sPoOl\\job.dat"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(kvt::WindowsPathOf(root() + "/drive_c/Spool/Job.Dat"), u"C:\\Spool\\Job.Dat");
  // A host path outside the drive folders has no Windows name.
  EXPECT_EQ(kvt::WindowsPathOf("/etc/passwd"), std::nullopt);
}

TEST_F(PathMapTest, FullPathNameAndCurrentDirectory) {
  ASSERT_TRUE(CreateDirectoryW(u"c:\\base", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(u"c:\\base"));
  WCHAR buffer[MAX_PATH];
  LPWSTR filePart = nullptr;
  // "a\.." cancels out although no folder a exists. C:\base\b.txt is 13 characters, so a buffer
  // that is too small is told 14.
  DWORD length = GetFullPathNameW(u"a\\..\\b.txt", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(std::u16string(buffer), u"C:\\base\\b.txt");
  EXPECT_EQ(length, 13u);
  // filePart points into the caller's buffer, at the last component.
  EXPECT_EQ(std::u16string(filePart), u"b.txt");
  // Too small: the size needed, with the NUL.
  EXPECT_EQ(GetFullPathNameW(u"b.txt", 5, buffer, nullptr), 14u);
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 7u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\base");
  EXPECT_FALSE(SetCurrentDirectoryW(u"c:\\missing"));

  kvt::sandbox::SetRoot(root());  // a new root starts at the drive root again
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 3u);
}

TEST_F(PathMapTest, SystemFoldersFollowTheInjectedFacts) {
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 16u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\WINDOWS\\TEMP\\");
  struct stat st;
  EXPECT_EQ(stat(kvt::HostPath(buffer).c_str(), &st), 0) << "the temporary folder is made on demand";
  EXPECT_EQ(GetTempPathW(3, buffer), 17u);

  // With no temporary folder set the query fails with 0 and does not fall back to another folder.
  kvt::test::SetFolder(kvt::test::Folder::kTemp, std::nullopt);
  kvt::test::SetFolder(kvt::test::Folder::kWindows, u"D:\\WIN");
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
  EXPECT_EQ(GetWindowsDirectoryW(buffer, MAX_PATH), 6u);
  EXPECT_EQ(std::u16string(buffer), u"D:\\WIN");
  // 20 is what C:\WINDOWS\system32 needs with its NUL; below D:\WIN it would be 16. Moving the
  // Windows folder does not move the system folder.
  EXPECT_EQ(GetSystemDirectoryW(buffer, 4), 20u);
}

}  // namespace

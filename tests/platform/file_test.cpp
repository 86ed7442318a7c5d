/*
 * Exercises the Win32 file calls against a sandbox and compares the outcome with the host's files,
 * the last error and, in places, what other processes see. Most tests open files through the
 * fixture's short helpers and then check one rule: sharing, creation dispositions, access,
 * seeking, deletion, moving, links or injected write faults. Handles stay open across steps on
 * purpose, because share modes and delete-on-close depend on which handles exist at that moment.
 * Last errors are read directly after the call that sets them.
 */
#include <gtest/gtest.h>

#include "platform/win/file.h"
#include "platform/win/memory.h"
#include "platform/win/security_descriptor.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/child_process.h"
#include "support/sandbox_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FileTest : public kvt::test::SandboxTest {
 protected:
  // Leaves out the security attributes and the template handle; a test that needs a descriptor
  // calls CreateFileW itself.
  static HANDLE Open(const char16_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    return CreateFileW(name, access, share, nullptr, disposition, flags, nullptr);
  }
  // A failed ASSERT returns from this helper only, so the calling test records the failure and
  // goes on.
  static void Write(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }
  // Rewinds first, so the result does not depend on where the handle stood, and leaves the pointer
  // after the bytes read. One read of at most 256 bytes is enough for the short contents used
  // here. The handle needs read access.
  static std::string ReadAll(HANDLE file) {
    char buffer[256];
    DWORD read = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read, nullptr));
    return std::string(buffer, read);
  }
  // CREATE_ALWAYS empties a file already there. The handle is closed before returning, so its
  // share mode of 0 cannot get in the way of later opens.
  void MakeFile(const char16_t* name, const std::string& bytes) {
    HANDLE file = Open(name, GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, bytes);
    CloseHandle(file);
  }
};

// A new file made with the owner-only descriptor is the host user's alone; an SDDL text the
// stand-in does not know is refused rather than taken for another.
TEST_F(FileTest, AnOwnerOnlyDescriptorMakesAPrivateHostFile) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(u"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                                   nullptr));
  SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  struct Row {
    const char16_t* name;
    LPSECURITY_ATTRIBUTES security;
    mode_t mode;
  };
  // The second row is the control: without a descriptor the same call makes a file with mode 0644,
  // so 0600 must come from the descriptor.
  const Row rows[] = {{u"c:\\private.tmp", &ownerOnly, 0600}, {u"c:\\shared.tmp", nullptr, 0644}};
  for (const Row& row : rows) {
    HANDLE file = CreateFileW(row.name, GENERIC_WRITE, 0, row.security, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    struct stat st {};
    ASSERT_EQ(stat(kvt::HostPath(row.name).c_str(), &st), 0);
    // Only the nine permission bits are compared; st_mode also holds the file type. Twelve
    // characters fit within both names (14 and 13 long), so the label is cut short and never reads
    // past the end.
    EXPECT_EQ(st.st_mode & 0777, row.mode) << std::string(row.name, row.name + 12);
  }
  // The conversion call hands its descriptor to the caller, who frees it with LocalFree. It must
  // live until the last CreateFileW that uses ownerOnly.
  LocalFree(descriptor);
  for (const char16_t* text : {u"D:(A;;FA;;;WD)", u"", u"D:P(A;;FA;;;OW"}) {
    // Clears the last error so that the value checked below comes from this conversion.
    SetLastError(0);
    EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr));
    // On the first pass the variable still holds the freed pointer, so this shows that a refused
    // text sets the output to null.
    EXPECT_EQ(descriptor, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

// Sharing is checked both ways: what the second handle wants must be allowed by the first one's
// share mode, and what the first already has must be allowed by the second's. The third and fourth
// rows differ only in the second handle's FILE_SHARE_WRITE, which is what lets it open beside a
// writer.
TEST_F(FileTest, ShareModesBetweenHandlesOfTheProcess) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool opens;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},  // first refuses writers
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second refuses the writer
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
      {0, 0, GENERIC_READ | GENERIC_WRITE, 0, true},  // an attribute-only handle blocks nobody
  };
  MakeFile(u"c:\\shared.txt", "x");
  for (const Case& c : cases) {
    HANDLE first = Open(u"c:\\shared.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(u"c:\\shared.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens) << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      CloseHandle(second);
    }
    // The first handle must go before the next row, or its share mode would decide that row too.
    CloseHandle(first);
  }
}

// A handle that does not share delete keeps other processes from deleting or renaming its file, as
// it keeps the handles of its own.
TEST_F(FileTest, AnotherProcessCannotDeleteAFileHeldWithoutDeleteSharing) {
  MakeFile(u"C:\\held.dat", "held");
  MakeFile(u"C:\\shared.dat", "shared");
  // The checks run in another process, so their verdict comes back as the exit value, 0 for
  // success. Each GetLastError sits right after its own call in the && chain, so a refused delete
  // and a refused move are told apart. Deleting shared.dat is the control: it is open as well, but
  // with FILE_SHARE_DELETE.
  kvt::test::ChildProcess other([] {
    const bool heldStays = !DeleteFileW(u"C:\\held.dat") && GetLastError() == ERROR_SHARING_VIOLATION &&
                           !MoveFileW(u"C:\\held.dat", u"C:\\moved.dat") && GetLastError() == ERROR_SHARING_VIOLATION;
    return heldStays && DeleteFileW(u"C:\\shared.dat") ? 0 : 1;
  });
  HANDLE held = Open(u"C:\\held.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  HANDLE shared = Open(u"C:\\shared.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NE(shared, INVALID_HANDLE_VALUE);
  // The child may start only now that both handles are open, since the refusals it expects come
  // from the held one.
  other.Go();
  EXPECT_EQ(other.Wait(), 0);
  CloseHandle(shared);
  CloseHandle(held);
  kvt::test::ChildProcess later([] { return DeleteFileW(u"C:\\held.dat") ? 0 : 1; });
  EXPECT_EQ(later.Wait(), 0);  // closed, the file may go
}

// The record of the files this process made follows them: a file made is listed under its last name
// until it is deleted (by name or at its last close); a file that was there before is never listed.
TEST_F(FileTest, TheProcessKnowsTheFilesItMadeAndStillHas) {
  // Cuts each host path down to its last component, so the tests can compare plain file names.
  const auto made = [] {
    std::vector<std::string> names;
    for (const std::string& path : kvt::test::FilesMadeByThisProcess()) names.push_back(path.substr(path.rfind('/') + 1));
    return names;
  };
  const auto listed = [&](const std::string& name) {
    const std::vector<std::string> names = made();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const std::string before = root() + "/drive_c/before.dat";
  WriteHostFile(before, "there");
  // OPEN_ALWAYS finds the file the host helper wrote and merely opens it, so it must not count as
  // made here, even though the same disposition can create files.
  CloseHandle(Open(u"C:\\before.dat", GENERIC_WRITE, 0, OPEN_ALWAYS));
  EXPECT_FALSE(listed("before.dat"));
  CloseHandle(Open(u"C:\\made.dat", GENERIC_WRITE, 0, CREATE_NEW));
  EXPECT_TRUE(listed("made.dat"));
  // A rename moves the entry: the old name must leave the list and the new one must appear.
  ASSERT_TRUE(MoveFileW(u"C:\\made.dat", u"C:\\moved.dat"));
  EXPECT_FALSE(listed("made.dat"));
  EXPECT_TRUE(listed("moved.dat"));
  ASSERT_TRUE(DeleteFileW(u"C:\\moved.dat"));
  EXPECT_FALSE(listed("moved.dat"));
  // The temporary handle is closed within this statement, and that close deletes the file, so no
  // DeleteFileW is needed for the entry to vanish.
  CloseHandle(Open(u"C:\\temporary.dat", GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE));
  EXPECT_FALSE(listed("temporary.dat"));
}

// OPEN_ALWAYS and CREATE_ALWAYS open in one step as Windows does: a file that another process makes
// or deletes under the same name at the same moment is opened or made, never an error.
TEST_F(FileTest, OpenAlwaysNeverFailsForAFileAnotherProcessMakesOrDeletes) {
  constexpr int kRounds = 3000;
  // Each round opens or makes the file, closes it and deletes it, so the name keeps appearing and
  // disappearing under the other processes. Failures are counted rather than ending the loop,
  // which keeps the pressure on the others for all rounds.
  const auto race = [](DWORD disposition) {
    int failures = 0;
    for (int i = 0; i < kRounds; ++i) {
      // All three share flags are set, so that no process is refused for sharing and a failed open
      // can only point at the open-or-create step.
      HANDLE file = CreateFileW(u"C:\\race.dat", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, disposition, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        ++failures;
        continue;
      }
      CloseHandle(file);
      DeleteFileW(u"C:\\race.dat");  // the other process may have deleted it first
    }
    return failures == 0 ? 0 : 1;
  };
  for (DWORD disposition : {static_cast<DWORD>(OPEN_ALWAYS), static_cast<DWORD>(CREATE_ALWAYS)}) {
    SCOPED_TRACE(disposition);
    // Three processes run the same loop: two children and the test itself, which joins in between
    // Go and Wait.
    kvt::test::ChildProcess first([&] { return race(disposition); });
    kvt::test::ChildProcess second([&] { return race(disposition); });
    first.Go();
    second.Go();
    EXPECT_EQ(race(disposition), 0);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
  }
}

TEST_F(FileTest, RefusedOpenDoesNotTruncate) {
  MakeFile(u"c:\\keep.txt", "content");
  HANDLE reader = Open(u"c:\\keep.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // CREATE_ALWAYS would empty the file, but the reader does not share writing. The refusal has to
  // come before the truncation, which the reader's unchanged content then proves.
  EXPECT_EQ(Open(u"c:\\keep.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(reader), "content");
  EXPECT_FALSE(DeleteFileW(u"c:\\keep.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(reader);
  EXPECT_TRUE(DeleteFileW(u"c:\\keep.txt"));
}

// Runs each disposition with and without a file in place. A successful open also reports through
// the last error: CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS when the file was there,
// and the other successes set 0.
TEST_F(FileTest, CreationDispositions) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD lastError;
    std::string contentAfter;
    std::string contentBefore = "old";  // of a file that exists
  } cases[] = {
      {CREATE_NEW, false, true, 0, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, 0, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {OPEN_EXISTING, true, true, 0, "old"},
      {OPEN_ALWAYS, false, true, 0, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {TRUNCATE_EXISTING, true, true, 0, ""},
      // An empty file, as a temporary-name maker leaves it, is created anew as for a full one.
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "", ""},
      {TRUNCATE_EXISTING, true, true, 0, "", ""},
  };
  for (const Case& c : cases) {
    // Removes what the previous row left. The result is ignored, as there may be no file.
    DeleteFileW(u"c:\\d.txt");
    if (c.exists) MakeFile(u"c:\\d.txt", c.contentBefore);
    // A value no row expects, so the rows with 0 show that a successful open clears the last error
    // instead of leaving it alone.
    SetLastError(12345);
    HANDLE file = Open(u"c:\\d.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " exists " << c.exists;
    EXPECT_EQ(GetLastError(), c.lastError) << c.disposition << " exists " << c.exists;
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_EQ(ReadAll(file), c.contentAfter) << c.disposition;
      CloseHandle(file);
    }
  }
  // A missing folder gives ERROR_PATH_NOT_FOUND, unlike the missing file in the table, which gives
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(Open(u"c:\\no\\such\\f.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, AccessIsEnforcedPerHandle) {
  // Both handles share reading and writing, so the second open succeeds and the refusals below
  // come from each handle's own access.
  HANDLE readOnly = Open(u"c:\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_NEW);
  // Starts at 7 so that the 0 checked below must have been stored by the failed write.
  DWORD count = 7;
  EXPECT_FALSE(WriteFile(readOnly, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(count, 0u);
  HANDLE writeOnly = Open(u"c:\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  char byte;
  EXPECT_FALSE(ReadFile(writeOnly, &byte, 1, &count, nullptr));
  CloseHandle(readOnly);
  CloseHandle(writeOnly);
  // The handle was closed on the line before, so closing it again must be reported as an invalid
  // handle.
  EXPECT_FALSE(CloseHandle(writeOnly));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // The read-only attribute blocks both opening for writing and deleting, though no handle is open
  // any more; setting FILE_ATTRIBUTE_NORMAL lifts it.
  ASSERT_TRUE(SetFileAttributesW(u"c:\\a.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(u"c:\\a.txt") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Open(u"c:\\a.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileW(u"c:\\a.txt"));
  SetFileAttributesW(u"c:\\a.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileW(u"c:\\a.txt"));
}

TEST_F(FileTest, PointerSizeAndEnd) {
  HANDLE file = Open(u"c:\\p.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  Write(file, "0123456789");
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);
  // The file has 10 bytes: four back from the end is 6, one further is 7, and eight back from
  // there would be -1, which is refused as a negative seek.
  EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_CURRENT), 7u);
  EXPECT_EQ(SetFilePointer(file, -8, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  SetFilePointer(file, 4, nullptr, FILE_BEGIN);
  // The end is set at the current pointer, so moving to 4 first cuts the ten bytes down to "0123".
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(ReadAll(file), "0123");
  char buffer[4];
  DWORD read = 9;
  EXPECT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));  // at the end: TRUE with 0 bytes
  EXPECT_EQ(read, 0u);
  LARGE_INTEGER far;
  // 2 to the power 32 is the first offset that does not fit in 32 bits, so a cut-off high half
  // would show up as 0. It also lies far beyond the file's four bytes, which a seek permits.
  far.QuadPart = 0x100000000LL;
  LARGE_INTEGER now;
  EXPECT_TRUE(SetFilePointerEx(file, far, &now, FILE_BEGIN));
  EXPECT_EQ(now.QuadPart, 0x100000000LL);
  CloseHandle(file);
}

TEST_F(FileTest, DeleteOnCloseWaitsForTheLastHandle) {
  HANDLE first = Open(u"c:\\t.tmp", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  // The second open has to share writing, because the first handle writes, and deletion, because
  // the first will delete on close.
  HANDLE second = Open(u"c:\\t.tmp", GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  // Closing the handle that carried the delete flag is not enough: the name must stay until the
  // second handle closes too.
  CloseHandle(first);
  EXPECT_NE(GetFileAttributesW(u"c:\\t.tmp"), INVALID_FILE_ATTRIBUTES);
  CloseHandle(second);
  EXPECT_EQ(GetFileAttributesW(u"c:\\t.tmp"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Delete-on-close belongs to the file that was opened, not to its name. The first file is deleted
// by name while its handle is still open, another file takes the name, and closing the old handle
// must leave the newcomer in place.
TEST_F(FileTest, DeleteOnCloseSparesAFileThatTookTheNameSince) {
  HANDLE temp = Open(u"c:\\t.tmp", GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(temp, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(DeleteFileW(u"c:\\t.tmp"));
  MakeFile(u"c:\\t.tmp", "new");
  CloseHandle(temp);
  EXPECT_EQ(ReadHostFile(kvt::HostPath(u"c:\\t.tmp")), "new");
}

TEST_F(FileTest, MoveCopyAndFolders) {
  MakeFile(u"c:\\a.txt", "A");
  MakeFile(u"c:\\b.txt", "B");
  EXPECT_FALSE(MoveFileW(u"c:\\a.txt", u"c:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // With the replace flag the move succeeds and b.txt now holds "A", which the copy read back
  // below confirms.
  EXPECT_TRUE(MoveFileExW(u"c:\\a.txt", u"c:\\b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetFileAttributesW(u"c:\\a.txt"), INVALID_FILE_ATTRIBUTES);

  EXPECT_FALSE(CopyFileW(u"c:\\b.txt", u"c:\\sub\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(CreateDirectoryW(u"c:\\sub", nullptr));
  EXPECT_FALSE(CreateDirectoryW(u"c:\\sub", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The last argument TRUE means fail if the target exists: the first copy finds none and
  // succeeds, the second is refused. The error is ERROR_FILE_EXISTS, while a refused move gives
  // ERROR_ALREADY_EXISTS.
  EXPECT_TRUE(CopyFileW(u"c:\\b.txt", u"c:\\sub\\c.txt", TRUE));
  EXPECT_FALSE(CopyFileW(u"c:\\b.txt", u"c:\\sub\\c.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadHostFile(kvt::HostPath(u"c:\\sub\\c.txt")), "A");

  EXPECT_FALSE(RemoveDirectoryW(u"c:\\sub"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_EQ(GetFileAttributesW(u"c:\\sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(DeleteFileW(u"c:\\sub\\c.txt"));
  EXPECT_TRUE(RemoveDirectoryW(u"c:\\sub"));
  // The folder itself is gone by now, so the error names the path and not the file.
  EXPECT_FALSE(DeleteFileW(u"c:\\sub\\c.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, ReparseFlagRefusesLinksAnywhereOnThePath) {
  std::string outside = root() + "/outside";
  WriteHostFile(outside + "/victim.txt", "secret");
  ASSERT_TRUE(CreateDirectoryW(u"c:\\DEBUG_LOG", nullptr));
  ASSERT_EQ(symlink((outside + "/victim.txt").c_str(), kvt::HostPath(u"c:\\DEBUG_LOG\\log.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), kvt::HostPath(u"c:\\linked").c_str()), 0);

  // Covers a link as the last component, a linked folder with an existing file, and a linked
  // folder with a name not there yet. OPEN_ALWAYS would otherwise open or create the target
  // outside the drive.
  for (const char16_t* path : {u"c:\\DEBUG_LOG\\log.txt", u"c:\\linked\\victim.txt", u"c:\\linked\\new.txt"}) {
    HANDLE file = Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(ReadHostFile(outside + "/victim.txt"), "secret");
  // The control: the same flag and disposition work when no component is a link.
  HANDLE plain = Open(u"c:\\DEBUG_LOG\\real.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
  EXPECT_NE(plain, INVALID_HANDLE_VALUE);
  CloseHandle(plain);
}

TEST_F(FileTest, InjectedWriteFaults) {
  // The fault sits at offset 5 of files matching the pattern, whose case does not matter: job.SPL
  // matches *.spl. "abc" fills offsets 0 to 2 and passes; "defgh" would fill 3 to 7, so only "d"
  // and "e" land before the failure.
  kvt::test::InjectWriteFault(u"*.spl", 5, kvt::test::WriteFault::kFail);
  HANDLE file = Open(u"c:\\job.SPL", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_FALSE(WriteFile(file, "defgh", 5, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(written, 2u);  // the bytes before offset 5 landed
  // The pointer stands at 5 after the partial write, so writing just the missing "fgh" completes
  // the text.
  EXPECT_TRUE(WriteFile(file, "fgh", 3, &written, nullptr)) << "the fault fires once";
  EXPECT_EQ(ReadAll(file), "abcdefgh");
  CloseHandle(file);

  // A short write returns TRUE with fewer bytes than asked, so callers have to compare the count.
  // At offset 0 nothing lands, and -1 keeps the fault active for both writes in the loop.
  // other.prn does not match the name and is written normally.
  kvt::test::InjectWriteFault(u"out.prn", 0, kvt::test::WriteFault::kShort, -1);
  HANDLE other = Open(u"c:\\other.prn", GENERIC_WRITE, 0, CREATE_NEW);
  EXPECT_TRUE(WriteFile(other, "x", 1, &written, nullptr));
  EXPECT_EQ(written, 1u);
  CloseHandle(other);
  HANDLE out = Open(u"c:\\out.prn", GENERIC_WRITE, 0, CREATE_NEW);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(WriteFile(out, "xyz", 3, &written, nullptr));
    EXPECT_EQ(written, 0u);
  }
  CloseHandle(out);
}

}  // namespace

// Work files and their list: names in the private folder, the list key of a file, the clean-up of
// what the list names, and a failed write that the user gives up.
#include <gtest/gtest.h>

#include <string>

#include "platform/res/data_module.h"
#include "platform/user/msgbox.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/tempfile/temp_file.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

namespace kvt::test {
namespace {

// Exercises single work files and the registry list that remembers them. A record goes through
// init, open, any number of writes, seeks and reads, then closeAndDelete, and its path is a key
// below "TempFile" under this root for as long as the file exists. A file left behind by an
// earlier job can thus be found by its key and removed by TFReg_TryAllDelete. A write the user
// gives up marks the record as failed, and later accesses return -1.
constexpr char16_t kRoot[] = u"Software\\Test Maker\\Test Driver\\";

bool KeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyW(HKEY_LOCAL_MACHINE, path.c_str(), &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class TempFileTest : public SandboxTest {};

TEST_F(TempFileTest, AWorkFileIsNewInThePrivateFolderAndListedWhileItLives) {
  TempFileRecord record;
  ASSERT_EQ(tempFile_init(&record, FALSE, nullptr, kRoot), 0);
  ASSERT_EQ(tempFile_open(&record), 0);
  const std::u16string path = record.path;
  EXPECT_NE(path.find(u"\\QVKVT\\QVP"), std::u16string::npos) << std::string(path.begin(), path.end());
  std::u16string key = std::u16string(kRoot) + u"TempFile\\" + path;
  // A backslash separates registry keys, so the path must lose its own to fit into one key name.
  // The offset skips the root and the 9 characters of "TempFile\", whose separators have to stay.
  ConvertEntoSura(key.data() + std::u16string(kRoot).size() + 9);
  EXPECT_TRUE(KeyExists(key));
  EXPECT_EQ(key.find(u'\\', std::u16string(kRoot).size() + 9), std::u16string::npos) << "no backslash in the file part";

  const char data[] = "0123456789";
  EXPECT_EQ(tempFile_write(&record, data, 10), 10);
  EXPECT_EQ(tempFile_seekSet(&record, 10), 10) << "a seek to exactly the size succeeds";
  EXPECT_EQ(tempFile_seekSet(&record, 11), -1);
  ASSERT_EQ(tempFile_seekSet(&record, 4), 4);
  char back[8] = {};
  // The position is 4 of 10, so 7 bytes would end at 11. The refused read leaves the position
  // alone: the next one still starts at "4".
  EXPECT_EQ(tempFile_read(&record, back, 7), -1) << "a read past the size reads nothing";
  EXPECT_EQ(tempFile_read(&record, back, 6), 6);
  EXPECT_EQ(std::string(back, 6), "456789");

  EXPECT_EQ(tempFile_closeAndDelete(&record), 0);
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(KeyExists(key));
}

TEST_F(TempFileTest, JobStartDeletesWhatTheListNamesAndOnlyThat) {
  WCHAR left[kTempPathChars] = {};
  WCHAR gone[kTempPathChars] = {};
  WCHAR unlisted[kTempPathChars] = {};
  // The call also creates the file, which is why `gone` can be deleted below and `unlisted` is
  // expected to exist.
  ASSERT_TRUE(drvio_tmpFileName_make(left));
  ASSERT_TRUE(drvio_tmpFileName_make(gone));
  ASSERT_TRUE(drvio_tmpFileName_make(unlisted));
  ASSERT_EQ(TFReg_Entry(kRoot, left), 0);
  ASSERT_EQ(TFReg_Entry(kRoot, gone), 0);
  // Leaves a key whose file is missing. The clean-up must still return 0 and remove that key.
  ASSERT_TRUE(DeleteFileW(gone));

  EXPECT_EQ(TFReg_TryAllDelete(kRoot), 0);
  EXPECT_FALSE(FileExists(left));
  EXPECT_TRUE(FileExists(unlisted)) << "a file the list does not name is left alone";
  HKEY list = nullptr;
  // The list key itself survives the clean-up; only its entries go.
  ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, (std::u16string(kRoot) + u"TempFile").c_str(), &list), ERROR_SUCCESS);
  WCHAR name[260];
  EXPECT_EQ(RegEnumKeyW(list, 0, name, 260), ERROR_NO_MORE_ITEMS) << "both keys removed";
  RegCloseKey(list);
  EXPECT_EQ(TFReg_TryAllDelete(u"Software\\Nobody\\"), -1) << "no list to go through";
}

TEST_F(TempFileTest, AGivenUpWriteStopsEveryLaterAccess) {
  // MessageBox returns 0 when it cannot show the box. That counts as giving up, just like Cancel,
  // so the write does not retry forever.
  for (int answer : {IDCANCEL, 0}) {
    SCOPED_TRACE(answer);
    TempFileRecord record;
    ASSERT_EQ(tempFile_init(&record, FALSE, nullptr, kRoot), 0);
    ASSERT_EQ(tempFile_open(&record), 0);
    InjectWriteFault(u"QVP*.tmp", 4, WriteFault::kFail);
    ScriptMessageBoxAnswers({answer});
    EXPECT_EQ(tempFile_write(&record, "abcdefgh", 8), -1);
    const auto boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"Cドライブ"), std::u16string::npos) << "the drive letter in upper case";
    EXPECT_EQ(tempFile_status(&record), -1);
    EXPECT_EQ(tempFile_write(&record, "x", 1), -1);
    char byte = 0;
    // The fault is armed for writes, so this read fails because of the record's state and not
    // because of the disk.
    EXPECT_EQ(tempFile_read(&record, &byte, 1), -1);
    ClearWriteFaults();
    ResetMessageBoxes();
    tempFile_closeAndDelete(&record);
  }
}

TEST_F(TempFileTest, AWriteRetriedWithOkLandsWhole) {
  TempFileRecord record;
  ASSERT_EQ(tempFile_init(&record, FALSE, nullptr, kRoot), 0);
  ASSERT_EQ(tempFile_open(&record), 0);
  InjectWriteFault(u"QVP*.tmp", 4, WriteFault::kShort);
  ScriptMessageBoxAnswers({IDOK});
  EXPECT_EQ(tempFile_write(&record, "abcdefgh", 8), 8);
  // The short first attempt must not be counted twice: the total is 8, the size of the data. The
  // read below shows that the retry left neither a gap nor repeated bytes.
  EXPECT_EQ(tempFile_getWritten(&record), 8u);
  ASSERT_EQ(tempFile_seekSet(&record, 0), 0);
  char back[8] = {};
  EXPECT_EQ(tempFile_read(&record, back, 8), 8);
  EXPECT_EQ(std::string(back, 8), "abcdefgh");
  tempFile_closeAndDelete(&record);
}

TEST_F(TempFileTest, TheFailureBoxShowsTheModulesCaptionWhole) {
  HMODULE english = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(english, nullptr);
  // The cast gives both list elements the type HMODULE, which the deduction needs. Without a
  // module the box falls back to its Japanese caption.
  for (HMODULE module : {english, static_cast<HMODULE>(nullptr)}) {
    ScriptMessageBoxAnswers({IDCANCEL});
    EXPECT_EQ(TempFileWriteFailureBox(module, u"d:\\spool\\x.tmp"), IDCANCEL);
    const auto boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, module != nullptr ? u"Warning" : u"警告");
    ResetMessageBoxes();
  }
  // Freed after the loop, because the first box takes its caption from this module.
  kvt::res::FreeDataModule(english);
}

}  // namespace
}  // namespace kvt::test

// The page store of the output channel: pages kept in order, their command-block chains read back,
// and a damaged file that cannot steer a replay outside its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/msgbox.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/out/drvio.h"
#include "winnt4.0/spool/out/job_data.h"

namespace kvt::test {
namespace {

// Drives the page store of one job-data channel through its C functions, with no spooler or
// printer in between. The calls nest: startToUse opens the store, startToStore and endToStore
// bracket the writes of one page, startToRead and endToRead bracket its replay, and endToUse drops
// the store with its file. A replay alternates between plain bytes and command blocks until the
// header read returns 0. The fixture holds the channel in data_, which the helpers and tests
// share.
constexpr char16_t kListRoot[] = u"Software\\Store Test\\";

class PageStoreTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    data_ = jobData_enable(nullptr);
    ASSERT_NE(data_, nullptr);
    // A channel that never reaches a printer: every byte here goes into the store.
    ASSERT_EQ(jobData_open(data_, reinterpret_cast<HANDLE>(1), u"doc"), 0);
  }
  void TearDown() override {
    // The channel goes before the sandbox, the reverse of SetUp, because the store's work file and
    // list key must still be reachable while it closes.
    jobData_disable(data_);
    SandboxTest::TearDown();
  }
  // A short write counts as a failure here. The ASSERT leaves just this helper, so a test carries
  // on after it with the failure recorded.
  void Write(const std::string& bytes) {
    ASSERT_EQ(jobData_spool_write(data_, static_cast<DWORD>(bytes.size()), bytes.data()),
              static_cast<LONG>(bytes.size()));
  }
  // Page 0: "abc", a start-page block, "de", a show-page block, "f".
  void StoreOnePage() {
    // The numbers are the first page 0, the 80-byte page-info slot and a page count of 1.
    ASSERT_EQ(jobData_page_startToUse(data_, 0, 80, 1, kListRoot), 0);
    ASSERT_EQ(jobData_page_startToStore(data_, 0), 0);
    Write("abc");
    std::vector<BYTE> param(56, 7);
    ASSERT_EQ(jobData_page_writeCmdBlock(data_, kBlockStartPage, 56, param.data()), 0);
    Write("de");
    ASSERT_EQ(jobData_page_writeCmdBlock(data_, kBlockShowPage, 0, nullptr), 0);
    Write("f");
    ASSERT_EQ(jobData_page_endToStore(data_), 0);
  }
  // Returns the plain bytes up to the next block or the page end. An empty string means the replay
  // already stands at one of them, while "<error>" keeps a negative result apart from stored text.
  // The buffer suits runs of up to 64 bytes.
  std::string ReadToBlock() {
    char buffer[64] = {};
    const LONG got = jobData_page_readToNextCmdBlock(data_, sizeof(buffer), buffer);
    return got < 0 ? "<error>" : std::string(buffer, static_cast<size_t>(got));
  }
  // Overwrites bytes in the store's own open file and leaves the file position behind them. Call
  // it between endToStore, when the gathered bytes have reached the file, and startToRead.
  void Patch(DWORD offset, const std::vector<BYTE>& bytes) {
    HANDLE file = data_->pageStore.file.record.file;
    ASSERT_EQ(drvio_file_seekSet(file, static_cast<LONG>(offset)), static_cast<LONG>(offset));
    DWORD done = 0;
    ASSERT_TRUE(drvio_file_write(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done));
  }
  JobData* data_ = nullptr;
};

TEST_F(PageStoreTest, BytesAndBlocksOfAPageComeBackInOrder) {
  StoreOnePage();
  ASSERT_EQ(jobData_page_startToRead(data_, 0), 0);
  EXPECT_EQ(ReadToBlock(), "abc");
  CmdBlockHeader header{};
  ASSERT_EQ(jobData_page_readCmdBlockHeader(data_, &header), 1);
  EXPECT_EQ(header.type, kBlockStartPage);
  // The distance runs from one header to the next: 8 header bytes, 56 parameter bytes and the 2
  // bytes of "de" make 66, which leads from offset 3 to 69.
  EXPECT_EQ(header.distance, 8u + 56u + 2u);
  std::vector<BYTE> param(56);
  ASSERT_EQ(jobData_page_readCmdBlockParam(data_, 56, param.data()), 0);
  EXPECT_EQ(param, std::vector<BYTE>(56, 7));
  EXPECT_EQ(ReadToBlock(), "de");
  ASSERT_EQ(jobData_page_readCmdBlockHeader(data_, &header), 1);
  EXPECT_EQ(header.type, kBlockShowPage);
  EXPECT_EQ(header.distance, 0u) << "the last block of the page";
  EXPECT_EQ(ReadToBlock(), "f");
  EXPECT_EQ(jobData_page_readCmdBlockHeader(data_, &header), 0) << "the page's end";
  jobData_page_endToRead(data_);
  EXPECT_EQ(jobData_page_startToRead(data_, 1), -1) << "outside the stored range";
}

TEST_F(PageStoreTest, PagesFollowEachOtherBeyondTheCountGivenAtTheStart) {
  // The count given is 1, yet pages 3 to 7 are stored below, so it sets no upper limit. What binds
  // is the order: each new page must be the direct successor of the last one.
  ASSERT_EQ(jobData_page_startToUse(data_, 3, 80, 1, kListRoot), 0);
  EXPECT_EQ(jobData_page_startToStore(data_, 4), -1) << "page 3 comes first";
  for (WORD page = 3; page < 8; ++page) {
    ASSERT_EQ(jobData_page_startToStore(data_, page), 0);
    Write(std::string(1, static_cast<char>('0' + page)));
    std::vector<BYTE> record(80, static_cast<BYTE>(page));
    ASSERT_EQ(jobData_page_setPageInfo(data_, page, 80, record.data()), 0);
    ASSERT_EQ(jobData_page_endToStore(data_), 0);
  }
  for (WORD page = 3; page < 8; ++page) {
    std::vector<BYTE> record(80);
    ASSERT_EQ(jobData_page_getPageInfo(data_, page, 80, record.data()), 0);
    // The last byte of the slot is checked, so a record that came back cut short would show.
    EXPECT_EQ(record[79], page);
    ASSERT_EQ(jobData_page_startToRead(data_, page), 0);
    EXPECT_EQ(ReadToBlock(), std::string(1, static_cast<char>('0' + page)));
    jobData_page_endToRead(data_);
  }
  std::vector<BYTE> record(80);
  EXPECT_EQ(jobData_page_getPageInfo(data_, 8, 80, record.data()), -1);
  EXPECT_EQ(jobData_page_getPageInfo(data_, 3, 79, record.data()), -1) << "the slot size is fixed";
}

TEST_F(PageStoreTest, NumbersThatMeanNoPageAreNeverStored) {
  ASSERT_EQ(jobData_page_startToUse(data_, 0x7FFF, 80, 1, kListRoot), 0);
  // 0x7FFF is the highest number with bit 15 clear. The next page in order would be 0x8000, so its
  // refusal comes from the bit and not from a gap in the order.
  ASSERT_EQ(jobData_page_startToStore(data_, 0x7FFF), 0);
  ASSERT_EQ(jobData_page_endToStore(data_), 0);
  EXPECT_EQ(jobData_page_startToStore(data_, 0x8000), -1) << "the run would pass into bit 15";
}

// The header of the start-page block sits at offset 3, the show-page block at 3 + 8 + 56 + 2 = 69,
// the page ends at 69 + 8 + 1 = 78.
struct Damage {
  const char* name;
  // Counted from the start of the file, which is also the start of page 0. Within a header the
  // type is at +0, the parameter length at +2 and the distance at +4, so 7 is the first block's
  // distance and 71 the second block's length.
  DWORD offset;
  std::vector<BYTE> bytes;
};

TEST_F(PageStoreTest, ADamagedBlockHeaderStopsTheReadInsideThePage) {
  // Numbers are low byte first, so F0 FF FF FF is -16. From offset 3, a distance of 200 leads to
  // 203, past the end at 78; 10 is less than the 64 bytes of header and parameter; 72 leads to 75,
  // where 3 bytes are left for an 8-byte header.
  const std::vector<Damage> damages = {
      {"distance backwards", 7, {0xF0, 0xFF, 0xFF, 0xFF}},
      {"distance past the page end", 7, {200, 0, 0, 0}},
      {"distance into the block itself", 7, {10, 0, 0, 0}},
      {"distance that leaves no room for a header", 7, {72, 0, 0, 0}},
      {"start page with a coordinate's length", 5, {24, 0}},
      {"unknown block type", 3, {9, 0}},
      {"show page with a parameter", 71, {1, 0}},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    StoreOnePage();
    Patch(damage.offset, damage.bytes);
    ASSERT_EQ(jobData_page_startToRead(data_, 0), 0);
    EXPECT_EQ(ReadToBlock(), "abc");
    CmdBlockHeader header{};
    int read = jobData_page_readCmdBlockHeader(data_, &header);
    // A damaged first block may be refused at once, but the show-page case leaves it intact. Then
    // the parameter and "de" must still read normally, and the error has to come at the second
    // header.
    if (read == 1) {
      std::vector<BYTE> param(header.length);
      ASSERT_EQ(jobData_page_readCmdBlockParam(data_, header.length, param.data()), 0);
      EXPECT_EQ(ReadToBlock(), "de");
      read = jobData_page_readCmdBlockHeader(data_, &header);
    }
    EXPECT_EQ(read, -1);
    jobData_page_endToRead(data_);
    // Each round needs a fresh store, since StoreOnePage calls startToUse again.
    ASSERT_EQ(jobData_page_endToUse(data_), 0) << "the store's file is deleted";
  }
}

// Writes gather in a 64 KB block and a replay reads through one: runs shorter and longer than the
// block, blocks whose chain crosses the gathered bytes, and small reads over block edges all come
// back as written.
TEST_F(PageStoreTest, PagesLargerThanTheFileBlockComeBackWhole) {
  const std::vector<DWORD> runs = {1, 2047, 70000, 65536, 65535, 3, 131072, 500};
  ASSERT_EQ(jobData_page_startToUse(data_, 0, 80, 2, kListRoot), 0);
  std::vector<std::string> pages(2);
  for (WORD page = 0; page < 2; ++page) {
    ASSERT_EQ(jobData_page_startToStore(data_, page), 0);
    for (size_t i = 0; i < runs.size(); ++i) {
      std::string run(runs[i], '\0');
      // 7 and 26 share no factor, so the letters repeat after 26 bytes. Adding i and page shifts
      // the pattern: the first run starts with 'a' on page 0 and 'b' on page 1, so bytes from a
      // neighbouring run or the other page do not match.
      for (DWORD k = 0; k < runs[i]; ++k) run[k] = static_cast<char>('a' + (k * 7 + i + page) % 26);
      Write(run);
      pages[page] += run;
      ASSERT_EQ(jobData_page_writeCmdBlock(data_, kBlockEndPage, 0, nullptr), 0);
    }
    ASSERT_EQ(jobData_page_endToStore(data_), 0);
  }
  for (WORD page = 0; page < 2; ++page) {
    ASSERT_EQ(jobData_page_startToRead(data_, page), 0);
    std::string back;
    for (;;) {
      char piece[1000];
      const LONG got = jobData_page_readToNextCmdBlock(data_, sizeof(piece), piece);
      ASSERT_GE(got, 0);
      back.append(piece, static_cast<size_t>(got));
      // Keep reading until a read returns 0, because a run longer than 1000 bytes arrives in
      // several pieces. Only then is the replay at a header or at the page end, and the header
      // read tells which.
      if (got != 0) continue;
      CmdBlockHeader header{};
      const int read = jobData_page_readCmdBlockHeader(data_, &header);
      ASSERT_GE(read, 0);
      if (read == 0) break;
      EXPECT_EQ(header.type, kBlockEndPage);
    }
    // Compared as a bool so that a mismatch does not print two strings of 334694 bytes.
    EXPECT_TRUE(back == pages[page]) << "page " << page;
    jobData_page_endToRead(data_);
  }
}

// Bytes gather before they reach the file, so a full disk shows the retry box by the end of the
// page at the latest: OK stores the page whole, Cancel fails the page and every later use.
TEST_F(PageStoreTest, AFullDiskIsMetByTheEndOfThePage) {
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    ASSERT_EQ(jobData_page_startToUse(data_, 0, 80, 1, kListRoot), 0);
    ASSERT_EQ(jobData_page_startToStore(data_, 0), 0);
    InjectWriteFault(u"QVP*.tmp", 5000, WriteFault::kFail);
    ScriptMessageBoxAnswers({answer});
    const std::string bytes(9000, 'k');
    // Write expects the full count even with the fault armed: 9000 bytes fit in the 64 KB block,
    // so the failure surfaces in endToStore.
    Write(bytes);
    EXPECT_EQ(jobData_page_endToStore(data_), answer == IDOK ? 0 : -1);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    if (answer == IDOK) {
      ASSERT_EQ(jobData_page_startToRead(data_, 0), 0);
      std::string back(9000, '\0');
      EXPECT_EQ(jobData_page_readToNextCmdBlock(data_, 9000, back.data()), 9000);
      EXPECT_EQ(back, bytes);
      jobData_page_endToRead(data_);
    } else {
      EXPECT_EQ(jobData_page_startToRead(data_, 0), -1);
      // Page 1 would be next in order, so this refusal comes from the failed store.
      EXPECT_EQ(jobData_page_startToStore(data_, 1), -1);
    }
    ClearWriteFaults();
    ResetMessageBoxes();
    jobData_page_endToUse(data_);
  }
}

TEST_F(PageStoreTest, TheStoreFileIsGoneAfterUse) {
  StoreOnePage();
  // Copied before endToUse, because the path is still needed once the store is gone.
  const std::u16string path = data_->pageStore.file.record.path;
  ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(jobData_page_endToUse(data_), 0);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  HKEY key = nullptr;
  const std::u16string list = std::u16string(kListRoot) + u"TempFile";
  // The list key may be missing or present but empty; both mean that no file is listed.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, list.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    WCHAR name[MAX_PATH] = {};
    EXPECT_NE(RegEnumKeyW(key, 0, name, MAX_PATH), ERROR_SUCCESS) << "nothing stays listed";
    RegCloseKey(key);
  }
}

}  // namespace
}  // namespace kvt::test

/*
 * Checks how the DMA calls write the driver's property blocks to a temporary file and split such a
 * file back into the caller's buffers. The helpers build the three blocks, non-device, add-on and
 * fax, which stand in the file in that order. The fixture creates the file and puts its path into
 * item 0x0176, where the calls look for it; the one-time file is named by item 0x0177. From there
 * the tests cover the round trip, malformed files, surplus bytes, paths that must be refused, and
 * failing writes.
 */
#include "dma_api_fixture.h"

#include "core/nondev/nondev_blocks.h"
#include "core/nondev/nondev_store.h"
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kvt::test {
namespace {

// Builds a header followed by a patterned record, 24 + 3808 = 3832 bytes by default. Other
// versions and sizes give blocks that are consistent in themselves but that the calls must refuse.
std::vector<BYTE> NonDevBlock(DWORD version = kNonDevBlockVersion, DWORD bytes = kNonDevDatSize) {
  std::vector<BYTE> block(sizeof(NonDevHeader) + bytes);
  NonDevHeader header{};
  std::memcpy(header.szTag, kNonDevTag, sizeof header.szTag);
  header.dwVersion = version;
  header.dwBytes = bytes;
  std::memcpy(block.data(), &header, sizeof header);
  // The factor 7 is odd, so the pattern repeats only after 256 bytes and a copy shifted by a few
  // bytes is noticed.
  for (DWORD i = 0; i < bytes; ++i) block[sizeof header + i] = static_cast<BYTE>(i * 7 + 1);
  if (bytes >= 2) std::memcpy(block.data() + sizeof header, &version, 2);  // the record's own version word
  return block;
}

// The header counts only the bytes after itself, so a block with 0 settings is still a full header
// and not an absent block.
std::vector<BYTE> AddOnBlock(DWORD bytes) {
  std::vector<BYTE> block(sizeof(ZpkInfoHeader) + bytes, 0xAD);
  ZpkInfoHeader header{};
  std::memcpy(header.szTag, kZpkInfoTag, sizeof header.szTag);
  header.dwBytes = bytes;
  std::memcpy(block.data(), &header, sizeof header);
  return block;
}

// The destination count alone fixes the length: 1442 bytes plus 742 for each destination, so two
// make 2926.
std::vector<BYTE> FaxBlock(WORD destinations) {
  std::vector<BYTE> block(nonDev_FaxBlockBytes(destinations), 0x5A);
  std::memcpy(block.data(), kFaxBlockTag, 16);
  std::memcpy(block.data() + kFaxCountOffset, &destinations, 2);
  return block;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class DmaApiDocPropTest : public DmaApiTest {
 protected:
  void SetUp() override {
    DmaApiTest::SetUp();
    ASSERT_TRUE(drvtmp_CreateFile(path));
    SetItemText(0x0176, path);
  }
  void TearDown() override {
    // Write faults are set outside the fixture's own state, so one left over could hit the next
    // test.
    ClearWriteFaults();
    DmaApiTest::TearDown();
  }

  std::vector<BYTE> FileBytes(LPCWSTR name) {
    const std::string content = ReadHostFile(kvt::HostPath(name));
    return std::vector<BYTE>(content.begin(), content.end());
  }
  void WriteFileBytes(const std::vector<BYTE>& data) {
    WriteHostFile(kvt::HostPath(path), std::string(data.begin(), data.end()));
  }

  // Caller buffers with room for every block.
  struct Buffers {
    // The filler 0xEE makes it visible whether a call has written to a buffer.
    std::vector<BYTE> nonDev = std::vector<BYTE>(4000, 0xEE), addOn = std::vector<BYTE>(100, 0xEE),
                      fax = std::vector<BYTE>(4000, 0xEE);
    // These pointers lead into the vectors of this same object. A copy of Buffers would still
    // point at the original's vectors.
    DmaDocPropData data{{nonDev.data(), 4000}, {addOn.data(), 100}, {fax.data(), 4000}};
  };

  WCHAR path[MAX_PATH] = {};
};

TEST_F(DmaApiDocPropTest, ExtractedFileLoadsThroughTheDriversReaderAndSplitsBack) {
  const auto nonDev = NonDevBlock(), addOn = AddOnBlock(5), faxBlock = FaxBlock(2);
  ASSERT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), static_cast<uint32_t>(nonDev.size()), addOn.data(),
                               static_cast<uint32_t>(addOn.size()), faxBlock.data(),
                               static_cast<uint32_t>(faxBlock.size())),
            DMA_OK);
  EXPECT_EQ(FileBytes(path), Join({nonDev, addOn, faxBlock}));

  // The driver's own reader has to accept the file too, so both sides are held to one format.
  NONDEVDAT loaded{};
  BYTE *loadedFax = nullptr, *settings = nullptr;
  DWORD settingsBytes = 0;
  ASSERT_TRUE(nonDev_LoadNonDevDat(nullptr, nullptr, path, &loadedFax, &loaded, &settings, &settingsBytes));
  EXPECT_EQ(std::memcmp(&loaded, nonDev.data() + 24, kNonDevDatSize), 0);
  EXPECT_EQ(settingsBytes, 5u);
  EXPECT_EQ(std::memcmp(loadedFax, faxBlock.data(), faxBlock.size()), 0);
  // The reader hands over both allocations, and the caller frees them.
  GlobalFree(loadedFax);
  GlobalFree(settings);

  Buffers out;
  // One buffer that is too small refuses the whole call: no block is copied, but all three lengths
  // are set to what is needed. The second call then passes with exactly those sizes.
  out.data.fax.length = 10;
  EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(out.data.nonDev.length, nonDev.size());
  EXPECT_EQ(out.data.addOn.length, addOn.size());
  EXPECT_EQ(out.data.fax.length, faxBlock.size());
  EXPECT_EQ(out.fax[0], 0xEE);
  ASSERT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK);
  EXPECT_EQ(std::vector<BYTE>(out.nonDev.begin(), out.nonDev.begin() + nonDev.size()), nonDev);
  EXPECT_EQ(std::vector<BYTE>(out.addOn.begin(), out.addOn.begin() + addOn.size()), addOn);
  EXPECT_EQ(std::vector<BYTE>(out.fax.begin(), out.fax.begin() + faxBlock.size()), faxBlock);
}

TEST_F(DmaApiDocPropTest, ShortFilesHoldFewerBlocks) {
  // The non-device block alone; the fax buffer is not needed when there is no fax block.
  const auto nonDev = NonDevBlock();
  ASSERT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), static_cast<uint32_t>(nonDev.size()), nullptr, 0, nullptr, 0),
            DMA_OK);
  Buffers out;
  out.data.fax = {nullptr, 0};
  ASSERT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK);
  EXPECT_EQ(out.data.nonDev.length, 24u + 3808u);
  EXPECT_EQ(out.data.addOn.length, 0u);
  EXPECT_EQ(out.data.fax.length, 0u);
  // An empty path is no file: nothing is written or read.
  SetItemText(0x0176, u"");
  // The length of 10 would not make a valid block, so DMA_OK shows that the empty path is dealt
  // with before the data is looked at.
  EXPECT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), 10, nullptr, 0, nullptr, 0), DMA_OK);
  EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK);
  // The member path still names the file from the first call, which must be unchanged.
  EXPECT_EQ(FileBytes(path), nonDev);
}

TEST_F(DmaApiDocPropTest, MalformedFilesAreRefusedAndTheBuffersKept) {
  std::vector<BYTE> wrapping = Join({NonDevBlock(), AddOnBlock(4)});
  // In 32 bits 24 + 0xFFFFFFF0 gives 8, which would pass a plain comparison with the file size.
  const DWORD huge = 0xFFFFFFF0;  // 24 + this wraps to a small number
  // Offset 20 is the length field, the last four bytes of the 24-byte header.
  std::memcpy(wrapping.data() + 20, &huge, 4);
  std::vector<BYTE> addOnWraps = Join({NonDevBlock(), AddOnBlock(4)});
  // The add-on block starts at 24 + 3808 = 3832, and its length field follows the 16-byte tag.
  std::memcpy(addOnWraps.data() + 24 + 3808 + 16, &huge, 4);
  std::vector<BYTE> badTag = NonDevBlock();
  badTag[0] = 'X';
  std::vector<BYTE> faxShort = Join({NonDevBlock(), AddOnBlock(0), FaxBlock(2)});
  faxShort.pop_back();
  struct Case {
    const char* what;
    std::vector<BYTE> file;
  } cases[] = {
      {"older version", NonDevBlock(0x5002, 3000)},
      {"newer version", NonDevBlock(0x5031)},
      {"non-device length wraps", wrapping},
      {"add-on length wraps", addOnWraps},
      {"wrong tag", badTag},
      {"fax block one byte short", faxShort},
      {"no fax block after the add-on block", Join({NonDevBlock(), AddOnBlock(0), std::vector<BYTE>(1442)})},
      {"a header's worth of nothing", std::vector<BYTE>(30, 0)},
  };
  for (const Case& c : cases) {
    WriteFileBytes(c.file);
    Buffers out;
    const Buffers untouched;
    EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_ERR_FILE_FORMAT) << c.what;
    EXPECT_EQ(out.nonDev, untouched.nonDev) << c.what;
    // A malformed file leaves the lengths at 4000, unlike a buffer that is too small, where they
    // report the sizes needed.
    EXPECT_EQ(out.data.nonDev.length, 4000u) << c.what;
  }
}

// A fax block is as long as its destinations; bytes after the last block belong to none.
TEST_F(DmaApiDocPropTest, BytesAfterTheLastBlockAreLeftOut) {
  // Surplus bytes are ignored in two places: after the last destination, and after the add-on
  // block when they are too few to be a fax block. In the second case the fax length must be 0,
  // and the comparison is between two empty vectors.
  const auto faxBlock = FaxBlock(2);
  struct Case {
    const char* what;
    std::vector<BYTE> file;
    uint32_t faxLength;
  } cases[] = {
      {"a fax block with room for more", Join({NonDevBlock(), AddOnBlock(0), faxBlock, std::vector<BYTE>(742, 0x11)}),
       static_cast<uint32_t>(faxBlock.size())},
      {"a few bytes after the add-on block", Join({NonDevBlock(), AddOnBlock(3), std::vector<BYTE>(7, 0x11)}), 0},
  };
  for (const Case& c : cases) {
    WriteFileBytes(c.file);
    Buffers out;
    ASSERT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK) << c.what;
    EXPECT_EQ(out.data.fax.length, c.faxLength) << c.what;
    EXPECT_EQ(std::vector<BYTE>(out.fax.begin(), out.fax.begin() + c.faxLength),
              std::vector<BYTE>(faxBlock.begin(), faxBlock.begin() + c.faxLength))
        << c.what;
  }
}

// What DMA_ExtractDocProp writes, DMA_ReplaceDocProp splits back into the same blocks (a fax block up
// to its last destination, however much room the caller's block has, and the file ends there);
// blocks that would not come back
// are refused and the file is left as it was.
TEST_F(DmaApiDocPropTest, EveryFileThatIsWrittenReadsBack) {
  // Has the size of five destinations, 1442 + 5 * 742 = 5152 bytes, while the count is set to two,
  // so only the first 2926 bytes belong to the block.
  std::vector<BYTE> roomForFive = FaxBlock(5);
  const WORD two = 2;
  std::memcpy(roomForFive.data() + kFaxCountOffset, &two, sizeof two);
  std::vector<BYTE> nonDevLong = NonDevBlock();
  nonDevLong.push_back(0);
  std::vector<BYTE> faxShort = FaxBlock(2);
  faxShort.pop_back();
  const std::vector<BYTE> none;
  // A block can only be found behind the ones before it, so a later block without an earlier one
  // is refused. An add-on block with no settings is enough to let a fax block follow.
  struct Case {
    const char* what;
    std::vector<BYTE> nonDev, addOn, fax;
    bool written;
  } cases[] = {
      {"three blocks, two destinations in room for five", NonDevBlock(), AddOnBlock(5), roomForFive, true},
      {"the non-device block alone", NonDevBlock(), none, none, true},
      {"no add-on settings", NonDevBlock(), AddOnBlock(0), none, true},
      {"no block at all", none, none, none, true},
      {"add-on settings without non-device data", none, AddOnBlock(5), none, false},
      {"a fax block without the add-on block", NonDevBlock(), none, FaxBlock(1), false},
      {"non-device data of an older version", NonDevBlock(0x5002, 3000), AddOnBlock(0), none, false},
      {"a non-device block longer than its header says", nonDevLong, AddOnBlock(0), none, false},
      {"a fax block shorter than its destinations", NonDevBlock(), AddOnBlock(0), faxShort, false},
      {"a fax block shorter than its header", NonDevBlock(), AddOnBlock(0), std::vector<BYTE>(100, 0x5A), false},
  };
  // Known content from before shows that a refused call leaves the file alone. With no block at
  // all the call succeeds, and the file must then end up empty.
  const std::vector<BYTE> before = {1, 2, 3};
  for (const Case& c : cases) {
    WriteFileBytes(before);
    auto block = [](const std::vector<BYTE>& b) { return b.empty() ? nullptr : b.data(); };
    const int32_t written = DMA_ExtractDocProp(&info, block(c.nonDev), static_cast<uint32_t>(c.nonDev.size()),
                                               block(c.addOn), static_cast<uint32_t>(c.addOn.size()), block(c.fax),
                                               static_cast<uint32_t>(c.fax.size()));
    if (!c.written) {
      EXPECT_EQ(written, DMA_ERR_FILE_FORMAT) << c.what;
      EXPECT_EQ(FileBytes(path), before) << c.what;
      continue;
    }
    ASSERT_EQ(written, DMA_OK) << c.what;
    Buffers out;
    ASSERT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK) << c.what;
    // 1442 + 2 * 742 = 2926 bytes are expected back; the one written case with a fax block has two
    // destinations.
    const std::vector<BYTE> faxBack = c.fax.empty() ? none : std::vector<BYTE>(c.fax.begin(), c.fax.begin() + 2926);
    EXPECT_EQ(std::vector<BYTE>(out.nonDev.begin(), out.nonDev.begin() + out.data.nonDev.length), c.nonDev) << c.what;
    EXPECT_EQ(std::vector<BYTE>(out.addOn.begin(), out.addOn.begin() + out.data.addOn.length), c.addOn) << c.what;
    EXPECT_EQ(std::vector<BYTE>(out.fax.begin(), out.fax.begin() + out.data.fax.length), faxBack) << c.what;
    // The file ends with the last destination, as the driver reads a file's fax block.
    EXPECT_EQ(FileBytes(path).size(), c.nonDev.size() + c.addOn.size() + faxBack.size()) << c.what;
  }
}

// The path comes from an item that could hold anything, so the calls must check it before opening
// the file. All three refuse each bad path with their open error.
TEST_F(DmaApiDocPropTest, OnlyTheDriversTemporaryFilesAreWrittenOrRead) {
  const auto nonDev = NonDevBlock();
  WCHAR temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::u16string folder(temp);
  // A link with the driver's name that points at another file of the user's.
  const std::u16string target = folder + u"precious.dat";
  WriteHostFile(kvt::HostPath(target), "keep me");
  const std::u16string link = folder + u"QVF1F.tmp";
  ASSERT_EQ(symlink(kvt::HostPath(target).c_str(), kvt::HostPath(link).c_str()), 0);
  // In turn: another folder, a name that is not the driver's, a way out of the folder through
  // "..", a path below a file name, and a link whose own name would pass.
  const std::u16string refused[] = {u"C:\\Windows\\QVF12.tmp", folder + u"other.tmp", folder + u"..\\QVF12.tmp",
                                    folder + u"QVF12.tmp\\x", link};
  for (const std::u16string& bad : refused) {
    SetItemText(0x0176, bad);
    SetItemText(0x0177, bad);
    Buffers out;
    EXPECT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), static_cast<uint32_t>(nonDev.size()), nullptr, 0, nullptr, 0),
              DMA_ERR_FILE_OPEN);
    EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_ERR_FILE_OPEN);
    EXPECT_EQ(DMA_ExtractOneTime(&info, nonDev.data(), 10), DMA_ERR_ONETIME_OPEN);
  }
  // Unchanged content proves that the link was not followed for writing, and the next check that
  // no file was created outside the folder.
  EXPECT_EQ(ReadHostFile(kvt::HostPath(target)), "keep me");
  EXPECT_EQ(access(kvt::HostPath(u"C:\\Windows\\QVF12.tmp").c_str(), F_OK), -1);
}

TEST_F(DmaApiDocPropTest, OneTimeFileGetsTheFaxBlockAndWriteFailuresAreReported) {
  WCHAR oneTime[MAX_PATH] = {};
  ASSERT_TRUE(drvtmp_CreateFile(oneTime));
  SetItemText(0x0177, oneTime);
  const auto faxBlock = FaxBlock(1);
  EXPECT_EQ(DMA_ExtractOneTime(&info, faxBlock.data(), static_cast<uint32_t>(faxBlock.size())), DMA_OK);
  EXPECT_EQ(FileBytes(oneTime), faxBlock);
  EXPECT_EQ(DMA_ExtractOneTime(&info, nullptr, 10), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_ExtractOneTime(nullptr, faxBlock.data(), 10), DMA_ERR_FAILED);

  const std::u16string name(oneTime);
  // The hook takes the bare file name, so everything up to the last backslash is cut off.
  InjectWriteFault(name.substr(name.rfind(u'\\') + 1), 100, WriteFault::kShort);
  // A write that stores fewer bytes than asked must count as a failure, not as success.
  EXPECT_EQ(DMA_ExtractOneTime(&info, faxBlock.data(), static_cast<uint32_t>(faxBlock.size())), DMA_ERR_ONETIME_WRITE);
  const std::u16string docProp(path);
  InjectWriteFault(docProp.substr(docProp.rfind(u'\\') + 1), 24, WriteFault::kFail);
  const auto nonDev = NonDevBlock();
  EXPECT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), static_cast<uint32_t>(nonDev.size()), nullptr, 0, nullptr, 0),
            DMA_ERR_FILE_WRITE);
  Buffers out;
  EXPECT_EQ(DMA_ReplaceDocProp(nullptr, &out.data), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_ReplaceDocProp(&info, nullptr), DMA_ERR_FAILED);
}

}  // namespace
}  // namespace kvt::test

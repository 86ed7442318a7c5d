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

std::vector<BYTE> NonDevBlock(DWORD version = kNonDevBlockVersion, DWORD bytes = kNonDevDatSize) {
  std::vector<BYTE> block(sizeof(NonDevHeader) + bytes);
  NonDevHeader header{};
  std::memcpy(header.szTag, kNonDevTag, sizeof header.szTag);
  header.dwVersion = version;
  header.dwBytes = bytes;
  std::memcpy(block.data(), &header, sizeof header);
  for (DWORD i = 0; i < bytes; ++i) block[sizeof header + i] = static_cast<BYTE>(i * 7 + 1);
  if (bytes >= 2) std::memcpy(block.data() + sizeof header, &version, 2);  // the record's own version word
  return block;
}

std::vector<BYTE> AddOnBlock(DWORD bytes) {
  std::vector<BYTE> block(sizeof(ZpkInfoHeader) + bytes, 0xAD);
  ZpkInfoHeader header{};
  std::memcpy(header.szTag, kZpkInfoTag, sizeof header.szTag);
  header.dwBytes = bytes;
  std::memcpy(block.data(), &header, sizeof header);
  return block;
}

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
    std::vector<BYTE> nonDev = std::vector<BYTE>(4000, 0xEE), addOn = std::vector<BYTE>(100, 0xEE),
                      fax = std::vector<BYTE>(4000, 0xEE);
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

  NONDEVDAT loaded{};
  BYTE *loadedFax = nullptr, *settings = nullptr;
  DWORD settingsBytes = 0;
  ASSERT_TRUE(nonDev_LoadNonDevDat(nullptr, nullptr, path, &loadedFax, &loaded, &settings, &settingsBytes));
  EXPECT_EQ(std::memcmp(&loaded, nonDev.data() + 24, kNonDevDatSize), 0);
  EXPECT_EQ(settingsBytes, 5u);
  EXPECT_EQ(std::memcmp(loadedFax, faxBlock.data(), faxBlock.size()), 0);
  GlobalFree(loadedFax);
  GlobalFree(settings);

  Buffers out;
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
  EXPECT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), 10, nullptr, 0, nullptr, 0), DMA_OK);
  EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_OK);
  EXPECT_EQ(FileBytes(path), nonDev);
}

TEST_F(DmaApiDocPropTest, MalformedFilesAreRefusedAndTheBuffersKept) {
  std::vector<BYTE> wrapping = Join({NonDevBlock(), AddOnBlock(4)});
  const DWORD huge = 0xFFFFFFF0;  // 24 + this wraps to a small number
  std::memcpy(wrapping.data() + 20, &huge, 4);
  std::vector<BYTE> addOnWraps = Join({NonDevBlock(), AddOnBlock(4)});
  std::memcpy(addOnWraps.data() + 24 + 3808 + 16, &huge, 4);
  std::vector<BYTE> badTag = NonDevBlock();
  badTag[0] = 'X';
  std::vector<BYTE> faxLong = Join({NonDevBlock(), AddOnBlock(0), FaxBlock(2)});
  faxLong.push_back(0);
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
      {"fax block one byte long", faxLong},
      {"fax block one byte short", faxShort},
      {"bytes after the add-on block", Join({NonDevBlock(), AddOnBlock(0), std::vector<BYTE>(7)})},
      {"a header's worth of nothing", std::vector<BYTE>(30, 0)},
  };
  for (const Case& c : cases) {
    WriteFileBytes(c.file);
    Buffers out;
    const Buffers untouched;
    EXPECT_EQ(DMA_ReplaceDocProp(&info, &out.data), DMA_ERR_FILE_FORMAT) << c.what;
    EXPECT_EQ(out.nonDev, untouched.nonDev) << c.what;
    EXPECT_EQ(out.data.nonDev.length, 4000u) << c.what;
  }
}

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
  InjectWriteFault(name.substr(name.rfind(u'\\') + 1), 100, WriteFault::kShort);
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

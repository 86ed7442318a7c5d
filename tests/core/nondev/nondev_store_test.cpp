/*
 * Saves and loads the non-device data block with its optional settings and fax blocks, either in
 * one of the driver's temporary files or, for a null path, in printer data. A file holds a header,
 * the data block, a second header, the settings and then the fax block, and several tests build or
 * alter these bytes directly to see what a load accepts. The fixture opens the printer and creates
 * the temporary file first, because a save does not create a missing one. Loaded blocks are copied
 * into vectors and freed at once, so the tests own no raw memory from a load.
 */
#include "core/nondev/nondev_store.h"

#include "core/nondev/nondev_blocks.h"
#include "core/tempreg/driver_temp_path.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Holds an open printer, a temporary file path and a filled data block that the tests use as their
// reference.
class NonDevStoreTest : public kvt::test::DriverTest {
 protected:
  // The model is opened before its printer, which is then opened by the name "P " plus the model
  // name. The temporary file must exist before a test saves to it.
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_NE(OpenModel(kvt::test::kColorModel), nullptr);
    std::u16string name = u"P " + std::u16string(kvt::test::kColorModel);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
    ASSERT_TRUE(drvtmp_CreateFile(path_));
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a block that is
    // shifted or cut shows up in a comparison. Byte 20, for example, is 260 modulo 256, which is
    // 4.
    for (DWORD i = 0; i < kNonDevDatSize; ++i) reinterpret_cast<BYTE*>(&nonDev_)[i] = static_cast<BYTE>(i * 13);
    // The pattern has also filled the version field, so a version the loader accepts is put back
    // afterwards.
    nonDev_.wStructVersion = 0x5030;
  }
  // Write faults are cleared even if a test stopped early, so that they cannot reach the next
  // test.
  void TearDown() override {
    kvt::test::ClearWriteFaults();
    ClosePrinter(printer_);
    DriverTest::TearDown();
  }

  // Builds a fax block with a valid tag and count. Its length depends on the count: two
  // destinations take 2 * 742 + 1442 = 2926 bytes.
  static std::vector<BYTE> FaxBlock(WORD destinations) {
    std::vector<BYTE> block(nonDev_FaxBlockBytes(destinations), 0x5A);
    std::memcpy(block.data(), kFaxBlockTag, 16);
    std::memcpy(block.data() + kFaxCountOffset, &destinations, 2);
    return block;
  }

  std::vector<BYTE> ReadFileBytes() {
    HANDLE file = CreateFileW(path_, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<BYTE> data(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    CloseHandle(file);
    return data;
  }
  // CREATE_ALWAYS empties the file first, so a shorter variant leaves no tail of the longer one
  // behind.
  void WriteFileBytes(const std::vector<BYTE>& data) {
    HANDLE file = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
  }

  // Loads from the file (or printer data for a null path); the fax block only when asked.
  bool Load(LPCWSTR path, bool wantFax, NONDEVDAT* out, std::vector<BYTE>* fax = nullptr,
            std::vector<BYTE>* settings = nullptr) {
    BYTE *faxBlock = nullptr, *settingsBlock = nullptr;
    DWORD settingsBytes = 0;
    BOOL ok = nonDev_LoadNonDevDat(printer_, nullptr, path, wantFax ? &faxBlock : nullptr, out, &settingsBlock,
                                   &settingsBytes);
    // The load reports no length for the fax block, so the size of its allocation is used; the
    // settings come with a byte count.
    if (fax != nullptr && faxBlock != nullptr) fax->assign(faxBlock, faxBlock + GlobalSize(faxBlock));
    if (settings != nullptr && settingsBlock != nullptr) settings->assign(settingsBlock, settingsBlock + settingsBytes);
    if (faxBlock != nullptr) GlobalFree(faxBlock);
    if (settingsBlock != nullptr) GlobalFree(settingsBlock);
    // The pointers keep their values after the frees above, so this still notices a block handed
    // out by a load that failed.
    if (!ok) {
      EXPECT_EQ(faxBlock, nullptr);
      EXPECT_EQ(settingsBlock, nullptr);
    }
    return ok;
  }

  HANDLE printer_ = nullptr;
  WCHAR path_[MAX_PATH] = {};
  NONDEVDAT nonDev_{};
};

TEST_F(NonDevStoreTest, FileRoundTripAndExactLength) {
  const std::vector<BYTE> fax = FaxBlock(2);
  const BYTE settings[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(nonDev_SaveNonDevDat(printer_, nullptr, path_, fax.data(), static_cast<DWORD>(fax.size()), &nonDev_,
                                   settings, 5));
  std::vector<BYTE> file = ReadFileBytes();
  // In order: header 24, data block 3808, second header 20, settings 5 and a fax block for two
  // destinations, 6783 bytes in total.
  ASSERT_EQ(file.size(), 24u + 3808 + 20 + 5 + 2 * 742 + 1442);
  NONDEVDAT loaded{};
  std::vector<BYTE> faxBack, settingsBack;
  ASSERT_TRUE(Load(path_, true, &loaded, &faxBack, &settingsBack));
  EXPECT_EQ(std::memcmp(&loaded, &nonDev_, sizeof loaded), 0);
  EXPECT_EQ(faxBack, fax);
  EXPECT_EQ(settingsBack, std::vector<BYTE>(settings, settings + 5));

  // One byte more or less breaks the fax block; without asking for it the extra byte is not read.
  std::vector<BYTE> longer = file;
  longer.push_back(0);
  std::vector<BYTE> shorter(file.begin(), file.end() - 1);
  for (const std::vector<BYTE>* variant : {&longer, &shorter}) {
    WriteFileBytes(*variant);
    NONDEVDAT untouched = nonDev_;
    EXPECT_FALSE(Load(path_, true, &untouched));
    EXPECT_EQ(std::memcmp(&untouched, &nonDev_, sizeof untouched), 0);
  }
  WriteFileBytes(longer);
  EXPECT_TRUE(Load(path_, false, &loaded));
}

TEST_F(NonDevStoreTest, OlderBlockKeepsDefaultsBeyondItsEnd) {
  NONDEVDAT defaults{};
  // The defaults are fetched separately because they are what the part beyond the older block's
  // end is compared with.
  ASSERT_TRUE(nonDev_SetDefaultData(printer_, &defaults));
  std::vector<BYTE> file(24 + 3000 + 20);
  NonDevHeader header{};
  std::memcpy(header.szTag, kNonDevTag, 16);
  header.dwVersion = 0x5002;
  header.dwBytes = 3000;
  std::memcpy(file.data(), &header, 24);
  std::memcpy(file.data() + 24, &nonDev_, 3000);
  ZpkInfoHeader zpk{};
  // Apart from its tag this header is zero, so the file ends after it with no settings and no fax
  // block. The load below asks for the fax block and still succeeds.
  std::memcpy(zpk.szTag, kZpkInfoTag, 16);
  std::memcpy(file.data() + 3024, &zpk, 20);
  WriteFileBytes(file);

  NONDEVDAT loaded{};
  ASSERT_TRUE(Load(path_, true, &loaded));
  // The 0x5002 from the file header does not end up in the loaded structure.
  EXPECT_EQ(loaded.wStructVersion, 0x5030);
  // The version takes the first 2 of the 3000 stored bytes, which leaves 2998 bytes of items from
  // the file. The remaining 3808 - 3000 = 808 bytes must equal the defaults.
  EXPECT_EQ(std::memcmp(loaded.abItems, nonDev_.abItems, 2998), 0);
  EXPECT_EQ(std::memcmp(loaded.abItems + 2998, defaults.abItems + 2998, kNonDevDatSize - 3000), 0);

  // One above the structure version 0x5030: older blocks are filled up, newer ones are refused.
  header.dwVersion = 0x5031;
  std::memcpy(file.data(), &header, 24);
  WriteFileBytes(file);
  EXPECT_FALSE(Load(path_, true, &loaded));
}

TEST_F(NonDevStoreTest, RefusedArgumentsAndPaths) {
  const BYTE settings[1] = {9};
  // A pointer and its length have to agree: settings with length 0 are refused, as is the fax
  // block with length 0 below, and the data block itself is required.
  EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path_, nullptr, 0, &nonDev_, settings, 0));
  EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path_, nullptr, 0, nullptr, nullptr, 0));
  std::vector<BYTE> fax = FaxBlock(1);
  EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path_, fax.data(), 0, &nonDev_, nullptr, 0));
  // Paths from a devmode: only the driver's own temporary files.
  const std::u16string folder(path_, std::u16string_view(path_).rfind(u'\\') + 1);
  // Two of these paths have another file name in the right folder, and three have a matching name
  // outside it, one of them by stepping up with "..".
  for (const std::u16string& path : {folder + u"other.tmp", folder + u"..\\QVF1.tmp", std::u16string(u"C:\\QVF1.tmp"),
                                     kvt::DriverDirectory() + u"\\QVF1.tmp", folder + u"kvt1.tmp"}) {
    EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path.c_str(), nullptr, 0, &nonDev_, nullptr, 0));
    NONDEVDAT loaded{};
    EXPECT_FALSE(Load(path.c_str(), false, &loaded));
  }
  // A file that vanished is a failure, not a new file.
  DeleteFileW(path_);
  EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path_, nullptr, 0, &nonDev_, nullptr, 0));
}

TEST_F(NonDevStoreTest, HalfWrittenFileIsAFailure) {
  std::u16string name(path_);
  // The fault is registered under the bare file name. Its 2000 is less than the 24 + 3808 bytes of
  // header and data block, so the break falls inside the data block.
  kvt::test::InjectWriteFault(name.substr(name.rfind(u'\\') + 1), 2000, kvt::test::WriteFault::kShort);
  EXPECT_FALSE(nonDev_SaveNonDevDat(printer_, nullptr, path_, nullptr, 0, &nonDev_, nullptr, 0));
  // Cleared before loading, so that the failure below comes from what is in the file.
  kvt::test::ClearWriteFaults();
  NONDEVDAT loaded{};
  EXPECT_FALSE(Load(path_, true, &loaded));
}

TEST_F(NonDevStoreTest, PrinterDataValuesRoundTrip) {
  const std::vector<BYTE> fax = FaxBlock(3);
  const BYTE settings[3] = {7, 8, 9};
  ASSERT_TRUE(nonDev_SaveNonDevDat(printer_, nullptr, nullptr, fax.data(), static_cast<DWORD>(fax.size()), &nonDev_,
                                   settings, 3));
  NONDEVDAT loaded{};
  std::vector<BYTE> faxBack, settingsBack;
  ASSERT_TRUE(Load(nullptr, true, &loaded, &faxBack, &settingsBack));
  EXPECT_EQ(std::memcmp(&loaded, &nonDev_, sizeof loaded), 0);
  EXPECT_EQ(faxBack, fax);
  EXPECT_EQ(settingsBack, std::vector<BYTE>(settings, settings + 3));

  // This pair stores the fax block alone and returns its length, so the allocation size is not
  // needed here.
  ASSERT_TRUE(nonDev_SaveFaxData_v1(printer_, fax.data(), static_cast<DWORD>(fax.size())));
  BYTE* list = nullptr;
  DWORD bytes = 0;
  ASSERT_TRUE(nonDev_LoadFaxData_v1(printer_, &list, &bytes));
  EXPECT_EQ(std::vector<BYTE>(list, list + bytes), fax);
  GlobalFree(list);
}

}  // namespace

#include "core/store/chunked_printer_data.h"

#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ChunkedDataTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    kvt::spool::PrinterSetup setup;
    setup.name = u"Store Printer";
    ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
    std::u16string name = setup.name;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  }
  void TearDown() override {
    store_SetPrinterDataWriter(nullptr);
    ClosePrinter(printer_);
    SandboxTest::TearDown();
  }

  // The raw value as the spooler keeps it; empty when missing.
  std::vector<BYTE> Raw(const std::u16string& name) {
    std::u16string n = name;
    DWORD type = 0, needed = 0;
    if (GetPrinterDataW(printer_, n.data(), &type, nullptr, 0, &needed) != ERROR_MORE_DATA) return {};
    std::vector<BYTE> value(needed);
    GetPrinterDataW(printer_, n.data(), &type, value.data(), needed, &needed);
    return value;
  }

  std::vector<BYTE> Load(DWORD kind) {
    DWORD bytes = 0;
    if (!qvGetPrinterDataFromRegistry(printer_, kind, nullptr, &bytes)) return {};
    std::vector<BYTE> data(bytes);
    EXPECT_TRUE(qvGetPrinterDataFromRegistry(printer_, kind, data.data(), &bytes));
    return data;
  }

  static std::vector<BYTE> Pattern(size_t bytes, BYTE seed) {
    std::vector<BYTE> data(bytes);
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<BYTE>(seed + i * 7);
    return data;
  }

  HANDLE printer_ = nullptr;
};

TEST_F(ChunkedDataTest, PrinterDataIsStoredAsSizeAndSixPieces) {
  std::vector<BYTE> record = Pattern(4460, 3);
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, record.data(), 4460, kRegPrinterData, 0));
  std::vector<BYTE> size = Raw(u"PrinterDataSize");
  ASSERT_EQ(size.size(), 4u);
  EXPECT_EQ(size[0] | size[1] << 8, 4460);
  for (int piece = 1; piece <= 5; ++piece) {
    EXPECT_EQ(Raw(u"PrinterData" + std::u16string(1, static_cast<char16_t>(u'0' + piece))).size(), 768u);
  }
  EXPECT_EQ(Raw(u"PrinterData6").size(), 620u);
  EXPECT_TRUE(Raw(u"PrinterData7").empty());
  EXPECT_TRUE(Raw(u"PendingPrinterDataSize").empty());
  EXPECT_EQ(Load(kRegPrinterData), record);
}

TEST_F(ChunkedDataTest, PieceLimitAndKinds) {
  std::vector<BYTE> big = Pattern(76800, 1);
  EXPECT_FALSE(qvSavePrinterDataToRegistry(printer_, big.data(), 76800, kRegFontSubTable, 0));
  EXPECT_FALSE(qvSavePrinterDataToRegistry(printer_, big.data(), 76033, kRegFontSubTable, 0));
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, big.data(), 76032, kRegFontSubTable, 0));
  EXPECT_EQ(Raw(u"FontSubTable99").size(), 768u);
  EXPECT_EQ(Load(kRegFontSubTable), std::vector<BYTE>(big.begin(), big.begin() + 76032));
  EXPECT_FALSE(qvSavePrinterDataToRegistry(printer_, big.data(), 10, 5, 0));
  DWORD bytes = 0;
  EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegPaperMarginArray, nullptr, &bytes));
}

TEST_F(ChunkedDataTest, ReadingCases) {
  std::vector<BYTE> record = Pattern(1000, 9);
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, record.data(), 1000, kRegPrinterData, 0));
  // A larger buffer takes the stored bytes at its beginning and zeros behind them.
  std::vector<BYTE> buffer(4460, 0xEE);
  DWORD bytes = 4460;
  ASSERT_TRUE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, buffer.data(), &bytes));
  EXPECT_EQ(bytes, 4460u);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), buffer.begin()));
  EXPECT_EQ(buffer[1000], 0);
  EXPECT_EQ(buffer[4459], 0);
  // A smaller buffer is refused.
  bytes = 999;
  EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, buffer.data(), &bytes));
  // A piece of the wrong length belongs to no record: the load fails rather than mixing.
  std::vector<BYTE> shortPiece(10);
  ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"PrinterData2"), REG_BINARY, shortPiece.data(), 10), 0u);
  bytes = 0;
  EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, nullptr, &bytes));
}

// Sizes past the piece limit are refused as byte counts; rounded up to pieces, a size near 4 GB
// wraps to 0 pieces and would be taken for an allowed one.
TEST_F(ChunkedDataTest, SizesNearFourGigabytesAreRefused) {
  std::vector<BYTE> record = Pattern(1000, 5);
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, record.data(), 1000, kRegPrinterData, 0));
  for (DWORD huge : {DWORD{0xFFFFFFFF}, DWORD{0xFFFFFD01}, DWORD{76033}}) {
    SCOPED_TRACE(huge);
    // A claimed length beyond the limit is refused before any byte of the caller's buffer is read.
    EXPECT_FALSE(qvSavePrinterDataToRegistry(printer_, record.data(), huge, kRegFontSubTable, 0));
    // A buffer claimed that large is refused before it is filled.
    DWORD bytes = huge;
    EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, record.data(), &bytes));
    // A stored size value that large is refused before anything is allocated.
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"SysTTFontListSize"), REG_DWORD,
                              reinterpret_cast<LPBYTE>(&huge), sizeof huge), 0u);
    bytes = 0;
    EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegSysTTFontList, nullptr, &bytes));
  }
  EXPECT_EQ(Load(kRegPrinterData), record);
}

TEST_F(ChunkedDataTest, EmptyValueWritesOnlyTheSize) {
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, nullptr, 0, kRegFontSubTable, 0));
  EXPECT_EQ(Raw(u"FontSubTableSize").size(), 4u);
  DWORD bytes = 0;
  EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegFontSubTable, nullptr, &bytes));
}

int g_writesLeft = 0;
DWORD WINAPI FailingWriter(HANDLE printer, LPWSTR name, DWORD type, LPBYTE data, DWORD size) {
  if (g_writesLeft-- <= 0) return ERROR_DISK_FULL;
  return SetPrinterDataW(printer, name, type, data, size);
}

// Cut a save short after every possible number of writes: what loads is the old record or the new one.
TEST_F(ChunkedDataTest, InterruptedSaveLoadsOldOrNew) {
  const std::vector<BYTE> oldRecord = Pattern(4460, 1);
  const std::vector<BYTE> newRecord = Pattern(2000, 100);
  bool sawOld = false, sawNew = false;
  for (int allowed = 0; allowed < 20; ++allowed) {
    store_SetPrinterDataWriter(nullptr);
    ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, oldRecord.data(), 4460, kRegPrinterData, 0));
    g_writesLeft = allowed;
    store_SetPrinterDataWriter(&FailingWriter);
    BOOL saved = qvSavePrinterDataToRegistry(printer_, newRecord.data(), 2000, kRegPrinterData, 0);
    store_SetPrinterDataWriter(nullptr);
    std::vector<BYTE> loaded = Load(kRegPrinterData);
    SCOPED_TRACE(allowed);
    if (saved) {
      EXPECT_EQ(loaded, newRecord);
    } else {
      ASSERT_TRUE(loaded == oldRecord || loaded == newRecord);
    }
    sawOld |= loaded == oldRecord;
    sawNew |= loaded == newRecord;
    // Whatever was left behind, the next save and load are clean.
    ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, oldRecord.data(), 4460, kRegPrinterData, 0));
    EXPECT_EQ(Load(kRegPrinterData), oldRecord);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

}  // namespace

// Printer data and device-description handles of the kernel build: read through the engine, taken
// as stored, converted, or the model's defaults; no pre-configuration.
#include <cstring>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/store/printer_data_access.h"
#include "kernel_printer_fixture.h"

namespace kvt::test {
namespace {

constexpr DWORD kPdlVersionItem = 0x200D;

class KernelPrinterDataTest : public KernelPrinterTest {
 protected:
  // The call fills both buffers, but only the printer data record is returned; the devmode is
  // scratch space.
  std::vector<BYTE> Defaults() {
    std::vector<BYTE> devmode(kDevmodeLongSize), record(kPrinterDataSize);
    EXPECT_TRUE(cdm_SetDefaultDevmode(ddd_, devmode.data(), record.data(), u"DummyName"));
    return record;
  }
  static WORD DriverVersion(const std::vector<BYTE>& record) {
    return reinterpret_cast<const PrinterData*>(record.data())->wDriverVersion;
  }
  static DWORD PdlVersion(std::vector<BYTE>& record) {
    DWORD type = DdmTypeU32, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(kPdlVersionItem, nullptr, record.data(), &type, &size, &value), DdmOk);
    return static_cast<DWORD>(value);
  }
  static void SetPdlVersion(std::vector<BYTE>& record, DWORD version) {
    // The ASSERT leaves only this helper when it fails, so the calling test carries on with the
    // record it had.
    ASSERT_EQ(ddm_SetValue(kPdlVersionItem, nullptr, record.data(), DdmTypeU32, 4, &version), DdmOk);
  }
  std::vector<BYTE> Read(BOOL expected = TRUE) {
    // The 0xCD fill makes a byte the reader leaves unwritten show up as a difference instead of
    // passing for a zero.
    std::vector<BYTE> out(kPrinterDataSize, 0xCD);
    EXPECT_EQ(pd_GetPrinterData(printer_, out.data(), ddd_), expected);
    return out;
  }
};

TEST_F(KernelPrinterDataTest, NothingStoredOrAStoredRecordCutShortGivesTheModelDefaults) {
  const std::vector<BYTE> defaults = Defaults();
  EXPECT_EQ(Read(), defaults);
  std::vector<BYTE> stored = defaults;
  // The changed version marks the stored record: if its first two pieces were accepted, the result
  // would carry this value and no longer be the defaults.
  SetPdlVersion(stored, 0x1010801);
  StorePrinterData(stored, 2);  // the size value promises six pieces
  EXPECT_EQ(Read(), defaults);
  // Both sizes must be refused before they are used. Rounding 0xFFFFFFFF up to 768-byte pieces in
  // 32 bits would wrap, as adding 767 gives 766, and the second value is one byte more than
  // kMaxChunks pieces can hold.
  for (DWORD hostile : {0xFFFFFFFFu, kMaxChunks * kChunkBytes + 1}) {
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"PrinterDataSize"), REG_DWORD,
                              reinterpret_cast<LPBYTE>(&hostile), sizeof hostile),
              ERROR_SUCCESS);
    EXPECT_EQ(Read(), defaults) << hostile;
  }
}

TEST_F(KernelPrinterDataTest, RecordOfThisDriverVersionIsTakenAsStored) {
  std::vector<BYTE> stored = Defaults();
  SetPdlVersion(stored, 0x1010801);
  stored[kPrinterDataSize - 1] ^= 0x5A;  // even bytes no item names come over unchanged
  StorePrinterData(stored);
  EXPECT_EQ(Read(), stored);
}

TEST_F(KernelPrinterDataTest, RecordOfAnotherDriverVersionIsConverted) {
  std::vector<BYTE> stored = Defaults();
  SetPdlVersion(stored, 0x1010801);
  // The version field alone sends the record down the conversion path, since its size and layout
  // are still the current ones.
  reinterpret_cast<PrinterData*>(stored.data())->wDriverVersion = 0x2173;
  StorePrinterData(stored);
  std::vector<BYTE> read = Read();
  EXPECT_EQ(DriverVersion(read), kDmDriverVersion);
  EXPECT_EQ(PdlVersion(read), 0x1010801u) << "the stored settings survive the conversion";
}

TEST_F(KernelPrinterDataTest, NothingIsEverStored) {
  const std::vector<BYTE> record = Defaults();
  EXPECT_FALSE(pd_SetPrinterData(printer_, record.data(), ddd_, TRUE));
  DWORD bytes = 0;
  // The read after the refused write must fail too, which shows that the FALSE above did not hide
  // a write.
  EXPECT_FALSE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, nullptr, &bytes));
}

TEST_F(KernelPrinterDataTest, HandlesOpenFromTheEngineDeviceWithoutPreConfiguration) {
  EXPECT_EQ(ddd_->preConfig, nullptr);
  int unbound = 0;
  // The address of this local was never passed to engine::BindDevice, so there is no printer
  // behind it and the open must give null.
  EXPECT_EQ(cddd_Open(reinterpret_cast<HDEV>(&unbound)), nullptr);

  // A lent handle reads the same model through the owner's open files and leaves them open.
  CdddHandle* lent = cddd_ConvertHandle(ddd_->main, ddd_->linked);
  ASSERT_NE(lent, nullptr);
  WORD status = 0;
  LPWSTR lentName = cdddGetModelName(lent, &status);
  LPWSTR ownName = cdddGetModelName(ddd_, &status);
  ASSERT_NE(lentName, nullptr);
  ASSERT_NE(ownName, nullptr);
  EXPECT_EQ(std::u16string(lentName), std::u16string(ownName));
  // Each name is a separate global-heap copy that the caller has to free, whichever handle it came
  // from.
  GlobalFree(lentName);
  GlobalFree(ownName);
  // The lent handle is released with cddd_HandleFree and not cddd_Close, because the files belong
  // to ddd_, which TearDown still has to close.
  cddd_HandleFree(lent);
  EXPECT_TRUE(ddd_->main->open);
  EXPECT_EQ(cddd_ConvertHandle(nullptr, ddd_->linked), nullptr);
}

}  // namespace
}  // namespace kvt::test

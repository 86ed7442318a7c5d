// The kernel build's device-description reader hands out zeroed engine blocks ("Dpsm"), freed with
// the reader's own free; the handle layer reads numbers from them without asking their size.
#include "core/ddd/ddd.h"
#include "core/kernel/services/km_memory.h"
#include "kernel_printer_fixture.h"

namespace kvt::test {
namespace {

using KernelReaderMemoryTest = KernelPrinterTest;

TEST_F(KernelReaderMemoryTest, ReaderResultsAreEngineBlocks) {
  const size_t before = engine::LiveAllocationsWithTag(kTagGeneral);
  WORD category = 0;
  void* model = nullptr;
  ASSERT_EQ(ddma_GetDataX(FALSE, ddd_->main, ddd_->linked, 1, nullptr, &category, &model), DDD_OK);
  ASSERT_EQ(category, DDD_CAT_FILEINFO);
  EXPECT_GT(static_cast<LPCWSTR>(model)[0], 0);
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), before + 1);
  EXPECT_EQ(GlobalSize(model), 0u) << "not a global-heap block";
  dddFreeBlock(model);
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), before);
}

// Numbers of every width come out of engine blocks; a text default is the handle's own copy. The open
// model keeps the stored defaults it has read until it closes, so the second round must leave no
// block behind.
TEST_F(KernelReaderMemoryTest, DefaultsReadFromEngineBlocks) {
  const auto readDefaults = [this] {
    ULONG_PTR value = 0;
    WORD type = 0, status = 9;
    ASSERT_EQ(cdddGetDefaultDataInfo(ddd_, 0x0007, &value, &type, &status), TRUE);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(status, CdddOk);
    void* raw = nullptr;
    ASSERT_EQ(cdddGetDefaultPDEV(ddd_, 0x0007, &raw, &type, &status), TRUE);
    LONG number = 0;
    EXPECT_EQ(cdddNumberFromBlock(raw, type, &number), TRUE);
    EXPECT_EQ(number, 1);
    cdddGetDefaultPDEVFree(raw);
    WORD lowerWidth = 0, lowerLength = 0;
    EXPECT_EQ(cdddGetDefaultPaperSize(ddd_, 0x0008, &lowerWidth, &lowerLength, &status), TRUE);
    EXPECT_GT(lowerWidth, 0);
    LPWSTR model = cdddGetModelName(ddd_, &status);
    ASSERT_NE(model, nullptr);
    GlobalFree(model);
  };
  readDefaults();
  const size_t before = engine::LiveAllocationsWithTag(kTagGeneral);
  readDefaults();
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), before);
}

}  // namespace
}  // namespace kvt::test

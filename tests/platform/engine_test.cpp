#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_hooks.h"

namespace {

// The number serves only to tell printers apart; the handle points at nothing.
HANDLE Printer(uintptr_t n) { return reinterpret_cast<HANDLE>(n); }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { kvt::engine::Reset(); }
  void TearDown() override { kvt::engine::Reset(); }
};

TEST_F(EngineTest, WritePrinterRecordsBytesAndCallSizes) {
  std::vector<BYTE> data(10, 0xAB);
  DWORD written = 0;
  ASSERT_TRUE(EngWritePrinter(Printer(1), data.data(), 10, &written));
  ASSERT_TRUE(EngWritePrinter(Printer(1), data.data(), 3, &written));
  EXPECT_EQ(written, 3u);
  const auto& out = kvt::engine::RecordedOutput(Printer(1));
  EXPECT_EQ(out.bytes.size(), 13u);
  EXPECT_EQ(out.callSizes, (std::vector<DWORD>{10, 3}));
}

TEST_F(EngineTest, InjectedFaultsFailOrShortenTheWriteThatPassesTheByte) {
  struct Case {
    bool shortWrite;
    BOOL expectOk;
    DWORD expectWritten;
  };
  // The first write covers bytes 0 to 3 and passes. The second would cover 4 to 7 and so reaches
  // byte 6: it either fails with 0 written or succeeds with the 2 bytes before the fault.
  for (const Case& c : {Case{false, FALSE, 0}, Case{true, TRUE, 2}}) {
    kvt::engine::Reset();
    kvt::engine::FailWriteAtByte(Printer(2), 6, c.shortWrite);
    BYTE data[4] = {1, 2, 3, 4};
    DWORD written = 99;
    ASSERT_TRUE(EngWritePrinter(Printer(2), data, 4, &written));
    EXPECT_EQ(EngWritePrinter(Printer(2), data, 4, &written), c.expectOk);
    EXPECT_EQ(written, c.expectWritten);
  }
}

TEST_F(EngineTest, AllocationsAreTrackedByTagAndCanBeMadeToFail) {
  const ULONG tag = 0x6D737044;  // "Dpsm" as it lies in memory
  // Counts are compared with this starting value, not with zero.
  size_t before = kvt::engine::LiveAllocationsWithTag(tag);
  auto* zeroed = static_cast<BYTE*>(EngAllocMem(FL_ZERO_MEMORY, 64, tag));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(std::memcmp(zeroed, std::vector<BYTE>(64, 0).data(), 64), 0);
  EXPECT_EQ(kvt::engine::LiveAllocationsWithTag(tag), before + 1);
  EngFreeMem(zeroed);
  EXPECT_EQ(kvt::engine::LiveAllocationsWithTag(tag), before);

  // The count starts here, so the second allocation fails; the third succeeds because the fault
  // strikes once.
  kvt::engine::FailAllocationAt(2);
  void* first = EngAllocMem(0, 8, tag);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(EngAllocMem(0, 8, tag), nullptr);
  void* third = EngAllocMem(0, 8, tag);
  EXPECT_NE(third, nullptr);
  EngFreeMem(first);
  EngFreeMem(third);
}

TEST_F(EngineTest, FloatObjectIsAnIeeeSingle) {
  FLOATOBJ f;
  FLOATOBJ_SetLong(&f, 3);
  FLOATOBJ_DivLong(&f, 2);
  EXPECT_EQ(FLOATOBJ_GetLong(&f), 1);
  FLOATOBJ_Neg(&f);
  EXPECT_EQ(FLOATOBJ_GetLong(&f), -1);  // truncation towards zero
  FLOATOBJ_SetFloat(&f, 1.0f);
  // FLOATOBJ_GetFloat returns the bit pattern, not a converted number: 1.0f is 0x3F800000.
  EXPECT_EQ(static_cast<uint32_t>(FLOATOBJ_GetFloat(&f)), 0x3F800000u);
}

}  // namespace

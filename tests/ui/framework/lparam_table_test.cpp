/*
 * Builds a settings table from one source record and checks what its current, cancel and renewal
 * copies hold after a reset, an Apply, a copy or a deletion. The fixture owns the source and gives
 * it a copy count of 1, which the tests take as the opening state. A test then changes the current
 * copy and asks for a reset or a renewal. Each table is deleted before the test ends, so that the
 * base class's leak check finds nothing left.
 */
#include "framework/lparam_table.h"

#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"
#include "ui/framework/leak_checked_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class LParamTable : public LeakCheckedTest {
 protected:
  void SetUp() override {
    LeakCheckedTest::SetUp();
    ASSERT_TRUE(uiSetDat_AllocSettingData(&source_));
    source_.devmode->dmPublic.dmCopies = 1;
  }
  // The source goes before the base class tears down, since its blocks would otherwise still be
  // allocated at the leak check.
  void TearDown() override {
    uiSetDat_FreeSettingData(&source_);
    LeakCheckedTest::TearDown();
  }
  // Replaces the block and its length together. The old block is freed first, so a second call on
  // the same record does not leak.
  static void SetMark(UiSettingData* copy, const std::vector<BYTE>& bytes) {
    if (copy->hiddenMark != nullptr) GlobalFree(copy->hiddenMark);
    copy->hiddenMark = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, bytes.size()));
    std::memcpy(copy->hiddenMark, bytes.data(), bytes.size());
    copy->hiddenMarkLength = static_cast<DWORD>(bytes.size());
  }
  UiData uiData_{};
  UiSettingData source_{};
};

TEST_F(LParamTable, ResetRestoresTheAppliedStateOrElseTheOpeningOne) {
  UiLParamTbl* table = uiLParamMakeLParamTbl(nullptr, &uiData_, &source_, nullptr);
  ASSERT_NE(table, nullptr);
  table->current.devmode->dmPublic.dmCopies = 5;
  ASSERT_TRUE(uiLParamCancelSettingData(table, FALSE));  // no Apply yet: the opening state
  EXPECT_EQ(table->current.devmode->dmPublic.dmCopies, 1);

  table->current.devmode->dmPublic.dmCopies = 3;
  ASSERT_TRUE(uiLParamRenewalSettingData(table));  // Apply
  table->current.devmode->dmPublic.dmCopies = 9;
  ASSERT_TRUE(uiLParamCancelSettingData(table, FALSE));
  EXPECT_EQ(table->current.devmode->dmPublic.dmCopies, 3);
  // TRUE goes past the applied state: the count returns to 1 although 3 was applied.
  ASSERT_TRUE(uiLParamCancelSettingData(table, TRUE));
  EXPECT_EQ(table->current.devmode->dmPublic.dmCopies, 1);
  EXPECT_TRUE(uiLParamDeleteLParamTbl(&table));
  EXPECT_EQ(table, nullptr);
  // The pointer is null by now, and deleting it again still succeeds; only a null address is
  // refused.
  EXPECT_TRUE(uiLParamDeleteLParamTbl(&table));
  EXPECT_FALSE(uiLParamDeleteLParamTbl(nullptr));
}

TEST_F(LParamTable, TheHiddenMarkBlockTravelsWholeWithItsLength) {
  // The size is beyond 65535, so a length cut to 16 bits would show up as 4464.
  std::vector<BYTE> large(70000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>(i * 7);
  SetMark(&source_, large);
  UiLParamTbl* child = uiLParamMakeLParamTbl(nullptr, &uiData_, &source_, &source_);
  ASSERT_NE(child, nullptr);
  for (const UiSettingData* copy : {&child->current, &child->cancel, &child->renewal}) {
    ASSERT_EQ(copy->hiddenMarkLength, large.size());
    EXPECT_EQ(std::memcmp(copy->hiddenMark, large.data(), large.size()), 0);
  }
  // A copy without a block copies as none.
  UiSettingData empty{};
  ASSERT_TRUE(uiSetDat_AllocSettingData(&empty));
  ASSERT_TRUE(uiSetDat_MemcpySettingData(&child->current, &empty));
  EXPECT_EQ(child->current.hiddenMark, nullptr);
  EXPECT_EQ(child->current.hiddenMarkLength, 0u);
  uiSetDat_FreeSettingData(&empty);
  uiLParamDeleteLParamTbl(&child);
}

TEST_F(LParamTable, ListsThatStillHoldNodesAreFreedWithTheTable) {
  UiLParamTbl* table = uiLParamMakeLParamTbl(nullptr, &uiData_, &source_, nullptr);
  ASSERT_NE(table, nullptr);
  // The lists get the address of a static, which is not a heap block: deleting the table may free
  // the nodes but not the record.
  static int record;
  ASSERT_TRUE(uiComChainListAdd(table->keep[UI_KEEP_ICON], 1010, UI_CHAIN_ANY_KEY2, &record));
  ASSERT_TRUE(uiComChainListAdd(table->tables->displayStates, 1010, 8, &record));
  uiLParamDeleteLParamTbl(&table);  // the fixture's leak check sees every block back
}

TEST_F(LParamTable, RefusalsAndAFailedAllocationAtEachStepLeaveNothing) {
  EXPECT_EQ(uiLParamMakeLParamTbl(nullptr, nullptr, &source_, nullptr), nullptr);
  UiSettingData missing{};
  EXPECT_EQ(uiLParamMakeLParamTbl(nullptr, &uiData_, &missing, nullptr), nullptr);
  SetMark(&source_, {1, 2, 3});
  // Step n makes the nth allocation fail, so each round gets one allocation further until none is
  // left to fail and the table is made. That ends the loop, and a final step above 10 proves that
  // at least ten rounds were refused.
  for (uint64_t step = 1;; ++step) {
    kvt::test::FailAllocationAt(step);
    UiLParamTbl* table = uiLParamMakeLParamTbl(nullptr, &uiData_, &source_, &source_);
    // The failure is switched off before anything else runs, so that it cannot hit an allocation
    // outside the call under test.
    kvt::test::FailAllocationAt(0);
    if (table != nullptr) {
      uiLParamDeleteLParamTbl(&table);
      EXPECT_GT(step, 10u);
      break;
    }
  }
}

}  // namespace

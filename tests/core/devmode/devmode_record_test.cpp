/*
 * Checks creation, copying, clearing and the layout of the devmode record, which exists in a short
 * kind of 1540 bytes and a long one of 5348. The size tests surround the records with distinct
 * byte patterns, so that a write one byte too short or too long shows.
 */
#include "core/devmode/kvtdevmode.h"

#include "platform/win/memory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DevmodeRecordTest, CreateGivesAZeroedBlockOfTheKindsSize) {
  struct Case {
    int kind;
    DWORD size;
  };
  // Only kind 1 is the short record; 0, 2 and -1 all give the long size.
  for (const Case c : {Case{1, 1540}, Case{0, 5348}, Case{2, 5348}, Case{-1, 5348}}) {
    EXPECT_EQ(dmGetSizeKVTDEVMODE(c.kind), c.size) << c.kind;
    KVTDEVMODE* devmode = dmCreateKVTDEVMODE(c.kind);
    ASSERT_NE(devmode, nullptr) << c.kind;
    EXPECT_EQ(GlobalSize(devmode), c.size) << c.kind;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devmode);
    EXPECT_TRUE(std::all_of(bytes, bytes + c.size, [](BYTE b) { return b == 0; })) << c.kind;
    dmDeleteKVTDEVMODE(devmode);
  }
}

TEST(DevmodeRecordTest, CopyAndClearStopAtTheKindsSize) {
  // The 4 spare bytes behind the long record stay 0x11 if copy and clear stop in time.
  BYTE source[kDevmodeLongSize + 4];
  BYTE target[kDevmodeLongSize + 4];
  std::fill(std::begin(source), std::end(source), BYTE{0xAB});
  std::fill(std::begin(target), std::end(target), BYTE{0x11});
  auto* src = reinterpret_cast<KVTDEVMODE*>(source);
  auto* dst = reinterpret_cast<KVTDEVMODE*>(target);

  dmCopyKVTDEVMODE(dst, src, kDevmodeKindShort);
  EXPECT_EQ(target[kDevmodeShortSize - 1], 0xAB);
  EXPECT_EQ(target[kDevmodeShortSize], 0x11);
  dmCopyKVTDEVMODE(dst, src, kDevmodeKindLong);
  EXPECT_EQ(target[kDevmodeLongSize - 1], 0xAB);
  EXPECT_EQ(target[kDevmodeLongSize], 0x11);

  EXPECT_EQ(dmZeroClearKVTDEVMODE(dst, kDevmodeKindShort), 0);
  EXPECT_EQ(target[kDevmodeShortSize - 1], 0);
  // The long copy left 0xAB here, so a clear of the short kind that ran on would turn it to 0.
  EXPECT_EQ(target[kDevmodeShortSize], 0xAB);
  EXPECT_EQ(dmZeroClearKVTDEVMODE(dst, kDevmodeKindLong), 0);
  EXPECT_EQ(target[kDevmodeLongSize - 1], 0);
  EXPECT_EQ(target[kDevmodeLongSize], 0x11);
}

TEST(DevmodeRecordTest, PrivatePartFollowsThePublicDevmode) {
  KVTDEVMODE devmode{};
  EXPECT_EQ(cdm_GetPrivateDataAddr(&devmode), reinterpret_cast<BYTE*>(&devmode) + 220);
  EXPECT_EQ(cdm_GetPrivateDataAddr(nullptr), nullptr);
  EXPECT_EQ(cdm_GetExtraSize(), 1320u);
}

}  // namespace

#include "favourites/fav_compare.h"

#include "core/devmode/ddm_access.h"
#include "fav_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using kvt::test::FavouritesTest;

TEST_F(FavouritesTest, ComparisonSkipsIdentityPositionAndFontsButNotPasswords) {
  struct Case {
    DDMID id;
    ULONG_PTR value;
    BOOL same;
  } cases[] = {
      {0x000C, 3, FALSE},   // copies
      {0x0010, 2, FALSE},   // 2-sided printing
      {0x0009, 1234, TRUE}, // paper length
      {0x01BA, 3, TRUE},    // selected favourite
      {0x0132, 77, TRUE},   // a member of a font item
      {0x01B4, 5, FALSE},   // box password, as stored
      {0x0742, 5, FALSE},   // the long box password, stored scrambled
      {0x0133, 1, TRUE},    // a stamp setting without a stamp name
  };
  for (const Case& c : cases) {
    std::vector<BYTE> other(dm(), dm() + kDevmodeLongSize);
    DWORD type = 0, size = 0;
    ULONG_PTR old = 0;
    if (ddm_GetValue(c.id, other.data(), pd(), &type, &size, &old) != 0) continue;
    if (type == DdmTypeWStr) {
      const WCHAR* text = u"x";
      ASSERT_EQ(ddm_SetValue(c.id, other.data(), pd(), type, 4, &text), 0) << c.id;
    } else {
      ULONG_PTR value = c.value;
      if (value == old) ++value;
      ASSERT_EQ(ddm_SetValue(c.id, other.data(), pd(), type, size, &value), 0) << c.id;
    }
    EXPECT_EQ(ddm_CompFavoriteDevmode(dm(), other.data(), pd()), c.same) << std::hex << c.id;
  }
}

// Each range of items the comparison leaves out, from its first to its last item, and the compared
// items just outside it: a range grown or shrunk by one changes the answer at one of them. (Items
// 0x0104 and 0x0105 are words whose every bit but one is a flag compared on its own.)
TEST_F(FavouritesTest, ComparisonLeavesOutEachRangeToItsEndsOnly) {
  struct Case {
    DDMID id;
    BOOL same;
  } cases[] = {
      {0x0001, TRUE},  {0x0006, TRUE},  {0x0007, FALSE}, {0x0008, FALSE}, {0x0009, TRUE},  {0x000A, TRUE},
      {0x000B, FALSE}, {0x000C, FALSE}, {0x000D, TRUE},  {0x000E, TRUE},  {0x000F, FALSE}, {0x0010, FALSE},
      {0x0011, TRUE},  {0x0012, FALSE}, {0x0013, TRUE},  {0x0016, TRUE},  {0x0017, FALSE}, {0x0018, TRUE},
      {0x0019, TRUE},  {0x0101, TRUE},  {0x0102, TRUE},  {0x0103, FALSE}, {0x0106, FALSE}, {0x0109, FALSE}, {0x010A, TRUE},  {0x010B, FALSE}, {0x015C, FALSE}, {0x015D, TRUE},
      {0x015E, FALSE}, {0x016C, FALSE}, {0x016D, TRUE},  {0x0174, TRUE},  {0x0175, FALSE}, {0x0176, TRUE},
      {0x0177, FALSE}, {0x01B6, FALSE}, {0x01B7, TRUE},  {0x01B8, FALSE}, {0x01B9, FALSE}, {0x01BA, TRUE},
      {0x01BB, FALSE}, {0x01CE, FALSE}, {0x01CF, TRUE},  {0x01D0, FALSE}, {0x050E, FALSE}, {0x050F, TRUE},
      {0x0510, FALSE}, {0x0701, TRUE},  {0x0702, FALSE}, {0x071F, FALSE}, {0x0720, TRUE},
      {0x0724, TRUE},  {0x0725, FALSE},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> other(dm(), dm() + kDevmodeLongSize);
    DWORD type = 0, size = 0;
    ULONG_PTR old = 0;
    ASSERT_EQ(ddm_GetValue(c.id, other.data(), pd(), &type, &size, &old), 0) << std::hex << c.id;
    if (type == DdmTypeWStr) {
      const WCHAR* text = u"x";
      ASSERT_EQ(ddm_SetValue(c.id, other.data(), pd(), type, 4, &text), 0) << std::hex << c.id;
    } else {
      ULONG_PTR value = old + 1;
      ASSERT_EQ(ddm_SetValue(c.id, other.data(), pd(), type, size, &value), 0) << std::hex << c.id;
    }
    EXPECT_EQ(ddm_CompFavoriteDevmode(dm(), other.data(), pd()), c.same) << std::hex << c.id;
  }
}

TEST_F(FavouritesTest, StampSettingsCountOnceAStampNameIsSet) {
  std::vector<BYTE> other(dm(), dm() + kDevmodeLongSize);
  const WCHAR* stamp = u"DRAFT";
  ASSERT_EQ(ddm_SetValue(0x0129, other.data(), pd(), DdmTypeWStr, 12, &stamp), 0);
  EXPECT_EQ(ddm_CompFavoriteDevmode(dm(), other.data(), pd()), FALSE);
  ASSERT_EQ(ddm_SetValue(0x0129, dm(), pd(), DdmTypeWStr, 12, &stamp), 0);
  EXPECT_EQ(ddm_CompFavoriteDevmode(dm(), other.data(), pd()), TRUE);
}

TEST(ItemTableWalk, GroupsGiveTheirAreaAndItemsInTableOrder) {
  WORD area = 9;
  EXPECT_EQ(dmGetDevmodeTableKind(0, &area), TRUE);
  EXPECT_EQ(dmGetDevmodeTableKind(12, &area), FALSE);
  EXPECT_NE(dmGetDevmodeDdmID(0, 0), 0);
  EXPECT_EQ(dmGetDevmodeDdmID(0, 0xFFFF), 0);
  EXPECT_EQ(dmGetDevmodeDdmID(12, 0), 0);
  // Both ends of both stamp ranges, and their neighbours.
  for (DDMID id : {0x0129, 0x013F, 0x0506, 0x0508}) EXPECT_TRUE(ddm_IsStampDdmId(id)) << std::hex << id;
  for (DDMID id : {0x0128, 0x0140, 0x0505, 0x0509}) EXPECT_FALSE(ddm_IsStampDdmId(id)) << std::hex << id;
}

}  // namespace

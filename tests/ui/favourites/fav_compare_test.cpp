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
  EXPECT_TRUE(ddm_IsStampDdmId(0x0129) && ddm_IsStampDdmId(0x0508));
  EXPECT_FALSE(ddm_IsStampDdmId(0x0140) || ddm_IsStampDdmId(0x0509));
}

}  // namespace

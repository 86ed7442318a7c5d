// The generated layout-picture tables against the built module: row counts, ID ranges, places and
// the pictures themselves (8-bit, magenta first in the colour table, inside the picture control).
#include "platform/res/data_module.h"
#include "platform/res/image_resource.h"
#include "platform/res/resource.h"
#include "ui_layer_tables.h"

#include <gtest/gtest.h>

namespace kvt::ui {
namespace {

constexpr int kAreaLeft = 79, kAreaRight = 180, kAreaTop = 3, kAreaBottom = 108;

TEST(LayoutTables, EveryRowFitsItsTableAndItsPictureIsInTheModule) {
  HMODULE module = res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(module, nullptr);
  for (const UiLayerTableInfo& table : kUiLayerTables) {
    size_t product = 1;
    for (uint32_t base : table.bases) product *= base != 0 ? base : 1;
    EXPECT_EQ(table.rowCount, product) << table.name;
    size_t pictures = 0;
    for (size_t row = 0; row < table.rowCount; ++row) {
      const UiLayerRow& r = table.rows[row];
      const std::string where = std::string(table.name) + " row " + std::to_string(row);
      if (r.bitmapId == 0) {
        EXPECT_EQ(r.module, 0) << where;
        continue;
      }
      ++pictures;
      EXPECT_EQ(r.module, 1) << where;
      EXPECT_GE(r.bitmapId, table.firstId) << where;
      EXPECT_LE(r.bitmapId, table.lastId) << where;
      HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(r.bitmapId), RT_BITMAP);
      ASSERT_NE(found, nullptr) << where;
      res::DibView dib;
      ASSERT_TRUE(res::ParseDib(LockResource(LoadResource(module, found)), SizeofResource(module, found), false, dib)) << where;
      EXPECT_EQ(dib.bitCount, 8) << where;
      ASSERT_GE(dib.colorCount, 1u) << where;
      EXPECT_EQ(dib.colorTable[0], 0xFF) << where;  // blue, green, red of entry 0: magenta
      EXPECT_EQ(dib.colorTable[1], 0x00) << where;
      EXPECT_EQ(dib.colorTable[2], 0xFF) << where;
      const bool iconStrip = r.x + dib.width <= kAreaLeft && r.y + dib.height <= 128;
      const bool pageArea = r.x >= kAreaLeft && r.y >= kAreaTop && r.x + dib.width <= kAreaRight && r.y + dib.height <= kAreaBottom;
      EXPECT_TRUE(iconStrip || pageArea) << where << " at " << int{r.x} << "," << int{r.y};
    }
    EXPECT_GT(pictures, 0u) << table.name;
  }
  res::FreeDataModule(module);
}

// Spot checks of the index layout: the first and last IDs of consecutive tables and the shared or
// empty rows the description settles.
TEST(LayoutTables, SharedAndEmptyRowsAreWhereTheDescriptionPutsThem) {
  EXPECT_EQ(PaperImage[0].bitmapId, 7000u);
  EXPECT_EQ(PaperImage[1].bitmapId, 7001u);
  EXPECT_EQ(PageImageNup[95].bitmapId, 7117u);
  EXPECT_EQ(PageImageBack1up[8].bitmapId, 7290u);
  EXPECT_EQ(PageImageBackNup[80].bitmapId, 7298u);
  EXPECT_EQ(Icon3[0].bitmapId, 0u);
  EXPECT_EQ(Icon3_2[17].bitmapId, 7739u);
  EXPECT_EQ(Icon3[17].bitmapId, Icon3_2[17].bitmapId);
  EXPECT_EQ(BookPageRev[0].bitmapId, 0u);
  EXPECT_EQ(BookPageRev[7].bitmapId, 7544u);
  EXPECT_EQ(BookStaple[2].bitmapId, BookPartStaple[2].bitmapId);
  for (const UiLayerRow& row : Staple) EXPECT_NE(row.bitmapId, 0u);  // a mark for every staple position
  EXPECT_EQ(Staple[2].bitmapId, MixStaple[1].bitmapId);  // one staple at the top left, on mixed sizes too
  EXPECT_EQ(Punch[0].bitmapId, Punch[1].bitmapId);
  EXPECT_EQ(MixStaple[0].bitmapId, 0u);
  EXPECT_EQ(MixPunch[4].bitmapId, 0u);
  EXPECT_EQ(MixZSizeWhite[0].bitmapId, 7705u);
  EXPECT_EQ(Icon1[0].x, 2);
  EXPECT_EQ(Icon6[0].x, 36);
  EXPECT_EQ(Icon6[0].y, 32);
}

// Icons and bitmaps are resources of their own types: the print-position icons 895-898 and the
// graphics samples of the same numbers are both in the module, each drawn as what it shows.
TEST(PictureSet, AnIconAndABitmapOfOneNumberAreBothKept) {
  HMODULE module = res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(module, nullptr);
  for (WORD id = 895; id <= 898; ++id) {
    HRSRC bitmap = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    HRSRC icon = FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    ASSERT_NE(bitmap, nullptr) << id;
    ASSERT_NE(icon, nullptr) << id;
    res::DibView dib;
    ASSERT_TRUE(res::ParseDib(LockResource(LoadResource(module, bitmap)), SizeofResource(module, bitmap), false, dib)) << id;
    EXPECT_EQ(dib.width, 186) << id;  // the graphics sample, not an icon's 16 or 32 pixels
  }
  res::FreeDataModule(module);
}

}  // namespace
}  // namespace kvt::ui

/*
 * Checks that packed icon bitmaps become icon and palette handles, and that the choices of a
 * model's items carry such icons. EightBitIcon builds a small valid picture, which one test
 * converts and inspects and another damages in one place per case. Counts of live GDI objects,
 * taken before and after, show that failed calls leave nothing behind and that successful ones are
 * fully released.
 */
#include "core/handle/select_item_icon.h"

#include "core/handle/select_item_info.h"
#include "core/util/resource_service.h"
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using kvt::test::kColorModel;

class SelectItemIconTest : public kvt::test::DriverTest {};

// A 2 x 2 icon picture: 8 bits per pixel over a two-colour table, then its AND mask.
std::vector<BYTE> EightBitIcon() {
  // The height is 4 for a picture of 2 rows, because in an icon it counts the colour rows and the
  // mask rows together. The 2 near the end limits the colour table to two entries.
  const BITMAPINFOHEADER header{40, 2, 4, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  // Colours are stored as blue, green, red and a spare byte. Rows run from the bottom up and are
  // padded to 4 bytes, so table, pixels and mask take 8 bytes each and the whole picture 40 + 24 =
  // 64.
  const BYTE rest[] = {0, 0, 255, 0, 255, 0, 0, 0,  // red, blue
                       1, 0, 0, 0, 0, 1, 0, 0,      // bottom row: blue red; top row: red blue
                       0, 0, 0, 0, 0x80, 0, 0, 0};  // the top row's left pixel transparent
  std::vector<BYTE> dib(sizeof header + sizeof rest);
  std::memcpy(dib.data(), &header, sizeof header);
  std::memcpy(dib.data() + sizeof header, rest, sizeof rest);
  return dib;
}

TEST_F(SelectItemIconTest, EightBitPictureBecomesAnIconWithItsRealizedPalette) {
  const size_t before = kvt::test::LiveGdiObjects();
  const std::vector<BYTE> dib = EightBitIcon();
  HICON icon = nullptr;
  HPALETTE palette = nullptr;
  ASSERT_TRUE(cdmCreateSelectItemIcon(nullptr, dib.data(), static_cast<DWORD>(dib.size()), &icon, &palette));
  const auto picture = kvt::test::InspectIcon(icon);
  ASSERT_TRUE(picture.has_value());
  // The inspected pixels start at the top row, so the order is the reverse of the stored rows.
  EXPECT_EQ(picture->color, (std::vector<DWORD>{0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000}));
  EXPECT_EQ(picture->transparent, (std::vector<bool>{true, false, false, false}));
  const auto entries = kvt::test::InspectPalette(palette);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[1].peBlue, 255);
  EXPECT_EQ(kvt::test::LastRealizedPalette(), palette);
  DestroyIcon(icon);
  DeleteObject(palette);
  EXPECT_EQ(kvt::test::LiveGdiObjects(), before);
}

TEST_F(SelectItemIconTest, DamagedPicturesMakeNothing) {
  const std::vector<BYTE> good = EightBitIcon();
  // Changes one byte of a valid picture. The offsets used below are the low bytes of header
  // fields: 0 size, 4 width, 14 bits per pixel, 16 compression, 32 colours used.
  auto with = [&](size_t at, BYTE value) {
    std::vector<BYTE> dib = good;
    dib[at] = value;
    return dib;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> dib;
    // Passed separately from the vector, so that a case can cut the picture short: 39 is one byte
    // less than the header. A table of 255 colours would need 1020 bytes, far more than the 64
    // there are.
    size_t size;
  } cases[] = {
      {"header cut short", good, 39},
      {"mask cut short", good, good.size() - 1},
      {"header size past the block", with(0, 200), good.size()},
      {"16 bits per pixel", with(14, 16), good.size()},
      {"run-length coded", with(16, 1), good.size()},
      {"no width", with(4, 0), good.size()},
      {"colour table larger than the block", with(32, 255), good.size()},
  };
  const size_t before = kvt::test::LiveGdiObjects();
  for (const Case& c : cases) {
    // Both handles start out non-null, so the checks show that a failed call clears them.
    HICON icon = reinterpret_cast<HICON>(1);
    HPALETTE palette = reinterpret_cast<HPALETTE>(1);
    EXPECT_FALSE(cdmCreateSelectItemIcon(nullptr, c.dib.data(), static_cast<DWORD>(c.size), &icon, &palette)) << c.what;
    EXPECT_EQ(icon, nullptr) << c.what;
    EXPECT_EQ(palette, nullptr) << c.what;
  }
  EXPECT_EQ(kvt::test::LiveGdiObjects(), before);
  EXPECT_EQ(cdmDIBCreatePalette(good.data(), 40 + 4), nullptr);  // the table's second colour is missing
}

TEST_F(SelectItemIconTest, ColourTableSizeByDepth) {
  struct Case {
    WORD bits;
    DWORD used;
    DWORD colours;
  } cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {8, 12, 12}, {24, 0, 0}, {32, 0, 0}};
  for (const Case& c : cases) {
    // A count of 0 stands for the full table of the depth, 2, 16 or 256 colours, and a given count
    // such as 12 replaces it. At 24 and 32 bits the pixels hold the colours themselves and there
    // is no table.
    BITMAPINFOHEADER header{40, 1, 1, 1, c.bits, BI_RGB, 0, 0, 0, c.used, 0};
    EXPECT_EQ(cdmDIBNumColors(&header), c.colours) << c.bits << " bits, " << c.used << " used";
  }
  EXPECT_EQ(cdmDIBNumColors(nullptr), 0u);
}

TEST_F(SelectItemIconTest, ModelChoicesCarryIconsThatGoWithTheList) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  const size_t before = kvt::test::LiveGdiObjects();
  // Orientation's choices show the model's 8-bit picture; staple's its 24-bit one; duplex none.
  CdmSelectItemInfo* orientation = cdmCreateSelectItemInfo(nullptr, handle, 0x0007, dm(), pd(), nullptr);
  ASSERT_NE(orientation, nullptr);
  const auto picture = kvt::test::InspectIcon(cdmGetIconHandle(orientation, 0));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(picture->color[0], 0x785000u);
  // The picture is 4 pixels wide, so index 5 is the second pixel of the second row.
  EXPECT_EQ(picture->color[5], 0xFFF0C8u);
  EXPECT_TRUE(picture->transparent[3]);
  EXPECT_EQ(kvt::test::InspectPalette(cdmGetPaletteHandle(orientation, 1))->size(), 2u);

  CdmSelectItemInfo* staple = cdmCreateSelectItemInfo(nullptr, handle, 0x0140, dm(), pd(), nullptr);
  ASSERT_NE(staple, nullptr);
  EXPECT_EQ(cdmGetIconHandle(staple, 0), nullptr);
  EXPECT_NE(cdmGetIconHandle(staple, 1), nullptr);
  // A 24-bit picture has no colour table, so its icon comes without a palette.
  EXPECT_EQ(cdmGetPaletteHandle(staple, 1), nullptr);
  EXPECT_EQ(cdmGetIconHandle(staple, 9), nullptr);  // past the list

  // The icons and palettes belong to the list: the test does not destroy them itself, and freeing
  // the list brings the count back.
  cdmSelectInfoFree(orientation);
  cdmSelectInfoFree(staple);
  EXPECT_EQ(kvt::test::LiveGdiObjects(), before);
}

}  // namespace

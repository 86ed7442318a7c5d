// The first image stage: pixels or palette through the white point and gamma; coded data untouched.
#include <gtest/gtest.h>

#include <vector>

#include "winnt4.0/spool/colorconv/color_param.h"
#include "winnt4.0/spool/colorconv/image_stage1.h"

namespace {

// Runs the first image stage on 24-bit pixels, a palette image and JPEG data, with a block that
// holds only a white point and gamma table. The fixture builds that table inside the block and
// points whitePointGamma at it, so the block has to stay in place while in use; the destructor
// frees the table.
struct WpGmBlock {
  WpGmBlock() {
    EXPECT_EQ(cil_Create_CST_Param_WpGm(&block.cst1, 9300, 26), 0);
    block.whitePointGamma = &block.cst1;
  }
  ~WpGmBlock() { cil_Dispose_CST_Param(&block.cst1); }
  ColorParamBlock block;
};

TEST(ImageStage1, PixelsAndPalettesConvertCodedDataStays) {
  WpGmBlock b;
  std::vector<BYTE> pixels(4 * 4 * 3, 100);
  std::vector<BYTE> expected(pixels.size());
  cil_CST_Conv_sBGR(b.block.whitePointGamma, pixels.data(), expected.data(), 16);
  // Guards the comparison below: if the table changed nothing, an unconverted image would pass
  // too.
  ASSERT_NE(expected, pixels);
  ImageCompRequest rgb;
  rgb.width = rgb.height = 4;
  rgb.bitsPerPixel = 24;
  rgb.colorModel = kColorModelRgb;
  rgb.byteCount = static_cast<DWORD>(pixels.size());
  ColorObject object;
  object.image = &rgb;
  object.data = pixels.data();
  ASSERT_TRUE(ColorConv_DrawImageStage1Convert(&b.block, object));
  EXPECT_EQ(pixels, expected);

  // Both entries hold the same value as the pixels above, so the first three bytes of expected
  // serve as the answer here as well.
  BYTE palette[6] = {100, 100, 100, 100, 100, 100};
  ImageCompRequest indexed;
  indexed.width = indexed.height = 4;
  indexed.bitsPerPixel = 1;
  indexed.colorModel = kColorModelIndexed;
  indexed.palette = palette;
  indexed.paletteBytes = 6;
  std::vector<BYTE> bits(2, 0x5A);
  ColorObject paletted;
  paletted.image = &indexed;
  paletted.data = bits.data();
  ASSERT_TRUE(ColorConv_DrawImageStage1Convert(&b.block, paletted));
  EXPECT_EQ(std::vector<BYTE>(palette, palette + 3), std::vector<BYTE>(expected.begin(), expected.begin() + 3));
  // The bits are indexes into the palette, so converting them would pick other colours.
  EXPECT_EQ(bits, std::vector<BYTE>(2, 0x5A));

  std::vector<BYTE> coded(48, 100);
  ColorObject jpeg;
  jpeg.image = &rgb;
  jpeg.data = coded.data();
  jpeg.compression = kCompMethodJpeg;
  // The return value is false for coded data, and the request is the one that was converted above,
  // so only the compression field makes the difference.
  EXPECT_FALSE(ColorConv_DrawImageStage1Convert(&b.block, jpeg));
  EXPECT_EQ(coded, std::vector<BYTE>(48, 100));
}

}  // namespace

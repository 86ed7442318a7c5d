// Which method an image gets, from the request, the image and the raster operation.
#include <gtest/gtest.h>

#include "test_images.h"
#include "winnt4.0/spool/compress/image_comp.h"

namespace {

// Runs ImageComp_GetCompressMethod over a table of requests and _ImageComp_ConvertGrayImage over a
// four-byte image. Each table row overrides a 64 by 64 request, and its expected method also fixes
// the return value: 1 when the image gets no method, 0 when it gets one. The gray conversions run
// in sequence on the same data and palette, so their order matters to the expected values.
struct ChoiceCase {
  const char* what;
  DWORD bits;
  BYTE model;
  BYTE requested;
  DWORD ropCode;
  DWORD byteCount;
  BYTE expected;
};

TEST(ImageCompMethod, ChoiceTable) {
  const ChoiceCase cases[] = {
      {"rgb below 1024 bytes", 24, kColorModelRgb, kCompMethodAlla, 0xCC, 1023, kCompMethodNone},
      {"rgb of 1024 bytes", 24, kColorModelRgb, kCompMethodAlla, 0xCC, 1024, kCompMethodAlla},
      {"gray palette to alla", 8, kColorModelGrayPalette, kCompMethodAlla, 0xCC, 4096, kCompMethodAlla},
      {"indexed 8 bits to alla", 8, kColorModelIndexed, kCompMethodAlla, 0xCC, 4096, kCompMethodAlla},
      {"jpeg for rgb source copy", 24, kColorModelRgb, kCompMethodJpeg, 0xCC, 4096, kCompMethodJpeg},
      {"jpeg for gray palette", 8, kColorModelGrayPalette, kCompMethodJpeg, 0xCC, 4096, kCompMethodJpeg},
      {"jpeg under another rop falls to alla", 24, kColorModelRgb, kCompMethodJpeg, 0x88, 4096, kCompMethodAlla},
      {"indexed 8 bits never jpeg", 8, kColorModelIndexed, kCompMethodJpeg, 0xCC, 4096, kCompMethodAlla},
      {"bi-level alla request falls to mmr", 1, kColorModelIndexed, kCompMethodAlla, 0xCC, 4096, kCompMethodMmr},
      {"bi-level jpeg request falls to mmr", 1, kColorModelGrayPalette, kCompMethodJpeg, 0xCC, 4096, kCompMethodMmr},
      {"mmr requested", 1, kColorModelIndexed, kCompMethodMmr, 0xCC, 4096, kCompMethodMmr},
      {"delta row requested", 1, kColorModelIndexed, kCompMethodDeltaRow, 0xCC, 4096, kCompMethodDeltaRow},
      {"bi-level gray model 3 has no coder", 1, kColorModelGray, kCompMethodMmr, 0xCC, 4096, kCompMethodNone},
      {"mmr requested for rgb", 24, kColorModelRgb, kCompMethodMmr, 0xCC, 4096, kCompMethodNone},
      {"raw requested", 24, kColorModelRgb, kCompMethodNone, 0xCC, 4096, kCompMethodNone},
      {"unknown request", 24, kColorModelRgb, 5, 0xCC, 4096, kCompMethodNone},
  };
  for (const ChoiceCase& c : cases) {
    ImageCompRequest r = RequestFor(64, 64, c.bits, c.model, c.requested);
    // RequestFor has already set source copy and a byte count taken from the dimensions. Both are
    // replaced, so a row can test the 1024-byte limit without an image of that size.
    r.ropCode = c.ropCode;
    r.byteCount = c.byteCount;
    BYTE method = 0;
    EXPECT_EQ(ImageComp_GetCompressMethod(r, nullptr, &method), c.expected == kCompMethodNone ? 1u : 0u) << c.what;
    EXPECT_EQ(method, c.expected) << c.what;
  }
  // This image has 64 x 3 x 64 = 12288 bytes, far above the limit, so only the cleared flag can be
  // what refuses it.
  ImageCompRequest noImage = RequestFor(64, 64, 24, kColorModelRgb, kCompMethodAlla);
  noImage.imageFlag = 0;
  BYTE method = 0;
  EXPECT_EQ(ImageComp_GetCompressMethod(noImage, nullptr, &method), 1u);
  ImageCompRequest otherRopKind = RequestFor(64, 64, 24, kColorModelRgb, kCompMethodJpeg);
  // The code is still source copy and only the kind differs: JPEG needs both to match, otherwise
  // the request falls to ALLA.
  otherRopKind.ropKind = 1;
  ImageComp_GetCompressMethod(otherRopKind, nullptr, &method);
  EXPECT_EQ(method, kCompMethodAlla);
}

TEST(ImageCompMethod, GrayConversions) {
  BYTE palette[3] = {0, 100, 255};
  std::vector<BYTE> data = {2, 1, 0, 7};  // 7 lies beyond the palette and stays
  ImageCompRequest r;
  r.palette = palette;
  // The palette's length bounds the lookup: indices 0 to 2 are replaced, and the 7 is kept as it
  // is.
  r.paletteBytes = 3;
  r.byteCount = 4;
  _ImageComp_ConvertGrayImage(kGrayThroughPalette, r, data.data());
  EXPECT_EQ(data, (std::vector<BYTE>{255, 100, 0, 7}));
  _ImageComp_ConvertGrayImage(kGrayInvertData, r, data.data());
  // This step does not look at the palette, so the byte that had no entry is inverted too: 255 - 7
  // = 248.
  EXPECT_EQ(data, (std::vector<BYTE>{0, 155, 255, 248}));
  _ImageComp_ConvertGrayImage(kGrayInvertPalette, r, data.data());
  // The last conversion rewrites the caller's palette in place, so the array cannot be const.
  EXPECT_EQ(std::vector<BYTE>(palette, palette + 3), (std::vector<BYTE>{255, 155, 0}));
}

}  // namespace

#include "winnt4.0/spool/pixel/alla/alla_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device_image_codecs.h"
#include "test_rasters.h"

namespace {

using pixeltest::MakeRaster;
using pixeltest::Raster;

// Packs a string of '0' and '1' (spaces ignored) into bytes; its length must be whole bytes.
std::vector<uint8_t> Bits(const std::string& text) {
  std::vector<uint8_t> out;
  int count = 0;
  uint8_t byte = 0;
  for (char c : text) {
    if (c == ' ') continue;
    byte = static_cast<uint8_t>(byte << 1 | (c == '1'));
    if (++count % 8 == 0) out.push_back(byte), byte = 0;
  }
  EXPECT_EQ(count % 8, 0) << "bit string of " << count << " bits";
  return out;
}

// Pads a bit string with 1 bits to whole bytes, as the end-of-image marker is padded.
std::string Padded(const std::string& bits) {
  const size_t n = static_cast<size_t>(std::count_if(bits.begin(), bits.end(), [](char c) { return c != ' '; }));
  return bits + std::string((8 - n % 8) % 8, '1');
}

std::string Binary(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += (v >> i) & 1 ? '1' : '0';
  return s;
}

struct Coded {
  std::vector<uint8_t> data;
  std::vector<LONG> rowResults;  // what each row call returned
};

// Codes packed rows of width pixels (bits per pixel / 8 bytes each) with ample room per call.
Coded Encode(const std::vector<uint8_t>& pixels, int width, int height, int bpp) {
  Coded c;
  AllaEncoder* enc = allaEncInit(width, height, bpp);
  EXPECT_NE(enc, nullptr);
  if (enc == nullptr) return c;
  const size_t rowBytes = static_cast<size_t>(width) * (bpp / 8);
  std::vector<BYTE> out(rowBytes * 3 + 64);
  for (int y = 0; y < height; ++y) {
    const LONG n = allaEncLine(enc, pixels.data() + rowBytes * y, out.data(), static_cast<DWORD>(out.size()));
    c.rowResults.push_back(n);
    if (n > 0) c.data.insert(c.data.end(), out.begin(), out.begin() + n);
  }
  const LONG n = allaEncTerminate(enc, out.data(), static_cast<DWORD>(out.size()));
  EXPECT_GT(n, 0);
  if (n > 0) c.data.insert(c.data.end(), out.begin(), out.begin() + n);
  return c;
}

TEST(AllaEncoder, WorkedExamplesAreBitExact) {
  // All white, 10 x 10 x 24 bits: one run at position 1 (symbol 1 = "0") of 100, coded at closing.
  {
    const Coded c = Encode(std::vector<uint8_t>(10 * 10 * 3, 0xFF), 10, 10, 24);
    EXPECT_EQ(c.data, Bits("0 111101 000010  11111 111  111"));
    EXPECT_EQ(c.rowResults, std::vector<LONG>(10, 0));
  }
  // All white, 200 x 100: 20000 pixels in pieces of 17057, the further piece with symbol 1.
  {
    const Coded c = Encode(std::vector<uint8_t>(200 * 100 * 3, 0xFF), 200, 100, 24);
    const std::string bits = "0 111111" + Binary(16383, 14) + "0 111111" + Binary(2943 - 674, 14) + "11111 111";
    EXPECT_EQ(c.data, Bits(Padded(bits)));
  }
  // 8 bits, values 1..8 over a fill row: eight literals +1, then the switch to table 1.
  {
    const Coded c = Encode({1, 2, 3, 4, 5, 6, 7, 8}, 8, 1, 8);
    EXPECT_EQ(c.rowResults, std::vector<LONG>{5});
    EXPECT_EQ(c.data, Bits("10001 10001 10001 10001 10001 10001 10001 10001  111110  11111 111  11"));
  }
  // A difference of +200 folds to magnitude 56, negative.
  {
    const Coded c = Encode({200}, 1, 1, 8);
    EXPECT_EQ(c.data, Bits("10 1110 1 01000  11111 111  1111"));
  }
  // Exactly 17057 equal pixels then a mismatch: one full piece, adjust 0, so the literal follows.
  {
    std::vector<uint8_t> row(17058, 0);
    row.back() = 5;
    const Coded c = Encode(row, 17058, 1, 8);
    const std::string bits = "0 111111" + Binary(16383, 14) + "10 100 0 01" + "11111 111";
    EXPECT_EQ(c.data, Bits(Padded(bits)));
  }
}

TEST(AllaEncoder, NextRowAfterTableSwitchUsesOneBitLiterals) {
  // Row 2 (9..16) predicts nothing from row 1 (1..8): its first literal starts "0" in table 1.
  const Coded c = Encode({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 8, 2, 8);
  ASSERT_GE(c.data.size(), 7u);
  // Row 1 left "111110" pending; row 2 begins "0" + diff +9 ("101 0 001"), then "0" + diff +1 ("001").
  EXPECT_EQ(c.data[5], 0b11111001);
  EXPECT_EQ(c.data[6], 0b01000100);
  const auto decoded = kvt::dump::DecodeAlla(c.data, 8, 2, 8, nullptr);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

struct RoundTripCase {
  Raster kind;
  int width, height, bpp;
};

class AllaRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(AllaRoundTrip, DecodesToTheSamePixels) {
  const RoundTripCase& p = GetParam();
  std::vector<uint8_t> pixels;
  if (p.bpp == 32) {
    // Four bytes per pixel: the photo's three channels plus a varying fourth byte.
    const auto bgr = MakeRaster(p.kind, p.width, p.height, 3);
    for (size_t i = 0; i < bgr.size(); i += 3) pixels.insert(pixels.end(), {bgr[i], bgr[i + 1], bgr[i + 2], uint8_t(i / 3 % 7)});
  } else {
    pixels = MakeRaster(p.kind, p.width, p.height, p.bpp / 8);
  }
  const Coded c = Encode(pixels, p.width, p.height, p.bpp);
  const auto decoded = kvt::dump::DecodeAlla(c.data, p.width, p.height, p.bpp, nullptr);
  ASSERT_TRUE(decoded) << "stream did not decode";
  EXPECT_TRUE(*decoded == pixels);
  if (p.kind != Raster::kPhoto) {
    EXPECT_LT(c.data.size(), pixels.size() / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, AllaRoundTrip,
    testing::Values(RoundTripCase{Raster::kText, 301, 97, 8}, RoundTripCase{Raster::kText, 301, 97, 24},
                    RoundTripCase{Raster::kLineArt, 257, 130, 8}, RoundTripCase{Raster::kLineArt, 257, 130, 24},
                    RoundTripCase{Raster::kPhoto, 123, 77, 8}, RoundTripCase{Raster::kPhoto, 123, 77, 24},
                    RoundTripCase{Raster::kPhoto, 64, 9, 32}, RoundTripCase{Raster::kLineArt, 1, 50, 8},
                    RoundTripCase{Raster::kText, 3, 40, 24}, RoundTripCase{Raster::kLineArt, 9000, 5, 8}),
    [](const testing::TestParamInfo<RoundTripCase>& i) {
      return std::string(pixeltest::RasterName(i.param.kind)) + "_" + std::to_string(i.param.width) + "x" +
             std::to_string(i.param.height) + "_" + std::to_string(i.param.bpp);
    });

TEST(AllaEncoder, LongRunsAcrossRowsAndMixedRowsRoundTrip) {
  // White rows (a run pending over rows and cut into pieces), then a noisy row, then white again.
  const int width = 5000, height = 12;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 0xFF);
  pixeltest::Lcg rng{7};
  for (size_t i = 6 * width * 3; i < 7 * static_cast<size_t>(width) * 3; ++i) pixels[i] = static_cast<uint8_t>(rng.Next() >> 24);
  pixels[3 * width * 3 + 2] = 0;  // one dark pixel at the start of row 3
  const Coded c = Encode(pixels, width, height, 24);
  const auto decoded = kvt::dump::DecodeAlla(c.data, width, height, 24, nullptr);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(*decoded == pixels);
}

TEST(AllaEncoder, RefusesBadShapesAndRowsBeyondTheHeight) {
  EXPECT_EQ(allaEncInit(10, 10, 16), nullptr);
  EXPECT_EQ(allaEncInit(0, 10, 8), nullptr);
  EXPECT_EQ(allaEncInit(65516, 1, 8), nullptr);  // the internal row plus 20 would exceed 0xFFFF
  EXPECT_EQ(allaEncInit(16379, 1, 24), nullptr);
  for (auto [w, bpp] : {std::pair{65515, 8}, std::pair{16378, 24}}) {
    AllaEncoder* enc = allaEncInit(w, 1, bpp);
    ASSERT_NE(enc, nullptr);
    std::vector<BYTE> row(static_cast<size_t>(w) * bpp / 8, 7), out(row.size() * 2);
    EXPECT_GE(allaEncLine(enc, row.data(), out.data(), static_cast<DWORD>(out.size())), 0);
    EXPECT_EQ(allaEncLine(enc, row.data(), out.data(), static_cast<DWORD>(out.size())), -1);  // height reached
    EXPECT_GT(allaEncTerminate(enc, out.data(), static_cast<DWORD>(out.size())), 0);
  }
}

TEST(AllaEncoder, OutputOneByteShortFailsAndRefusesFurtherRows) {
  const auto pixels = MakeRaster(Raster::kPhoto, 40, 3, 3);
  std::vector<BYTE> out(1000);
  AllaEncoder* probe = allaEncInit(40, 3, 24);
  const LONG need = allaEncLine(probe, pixels.data(), out.data(), 1000);
  ASSERT_GT(need, 0);
  EXPECT_EQ(allaEncLine(probe, pixels.data() + 120, out.data(), 1000) >= 0, true);
  allaEncTerminate(probe, out.data(), 1000);

  AllaEncoder* enc = allaEncInit(40, 3, 24);
  EXPECT_EQ(allaEncLine(enc, pixels.data(), out.data(), static_cast<DWORD>(need - 1)), -1);
  EXPECT_EQ(allaEncLine(enc, pixels.data() + 120, out.data(), 1000), -1);
  EXPECT_EQ(allaEncTerminate(enc, out.data(), 1000), -1);
  // Closing without an output buffer still frees the encoder (checked under the address sanitizer).
  EXPECT_EQ(allaEncTerminate(allaEncInit(4, 1, 8), nullptr, 0), -1);
}

}  // namespace

namespace {

TEST(AllaEncoder, RandomFewValueImagesRoundTrip) {
  // Few distinct values make every context kind, long and short runs, and table switches likely.
  pixeltest::Lcg rng{99};
  for (int iteration = 0; iteration < 300; ++iteration) {
    const int bpp = iteration % 3 == 0 ? 8 : iteration % 3 == 1 ? 24 : 32;
    const int width = 1 + static_cast<int>(rng.Next() >> 26), height = 1 + static_cast<int>(rng.Next() >> 28);
    const uint32_t values = 1 + (rng.Next() >> 29);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * (bpp / 8));
    for (uint8_t& b : pixels) b = static_cast<uint8_t>((rng.Next() >> 24) % values * 37);
    // Repeat some rows and shifted rows so the previous-row contexts match.
    for (int y = 1; y < height; ++y)
      if (rng.Next() >> 31) {
        const size_t row = static_cast<size_t>(width) * (bpp / 8);
        std::copy(pixels.begin() + (y - 1) * row, pixels.begin() + y * row - (bpp / 8), pixels.begin() + y * row + (bpp / 8));
      }
    const Coded c = Encode(pixels, width, height, bpp);
    const auto decoded = kvt::dump::DecodeAlla(c.data, width, height, bpp, nullptr);
    ASSERT_TRUE(decoded && *decoded == pixels) << "iteration " << iteration << ": " << width << "x" << height << "x" << bpp;
  }
}

}  // namespace

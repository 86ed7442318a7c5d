// Bitmap glyph blocks recompressed by delta rows: the coded rows decode back to the glyph, the
// header carries the new size and the compressed flag; other glyphs and refusals stay untouched.
#include <gtest/gtest.h>

#include "platform/win/test_hooks.h"
#include "device_image_codecs.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/compress/compress_library.h"
#include "winnt4.0/spool/compress/glyph_compress.h"

namespace {

constexpr uint32_t kBitmapFlag = 1u << 22;
constexpr uint32_t kCompressedFlag = 1u << 25;

uint32_t Big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// A glyph block: header with the flags, rows, width and bytes per row, then the bitmap.
std::vector<uint8_t> GlyphBlock(uint32_t flags, int rows, int width, const std::vector<uint8_t>& bitmap) {
  const uint32_t size = static_cast<uint32_t>(18 + bitmap.size());
  const uint32_t word = flags | size;
  std::vector<uint8_t> block{static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                             static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  block.resize(12, 0x11);  // the two f32 values, left alone
  block.insert(block.end(), {static_cast<uint8_t>(rows >> 8), static_cast<uint8_t>(rows),
                             static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width),
                             static_cast<uint8_t>((width + 7) / 8), 0});
  block.insert(block.end(), bitmap.begin(), bitmap.end());
  return block;
}

// A letter-like bitmap: long runs of equal rows, which delta rows code in a few bytes.
std::vector<uint8_t> Stem(int rows, int bytesPerRow) {
  std::vector<uint8_t> bitmap(static_cast<size_t>(rows) * bytesPerRow, 0);
  for (int y = 0; y < rows; ++y) bitmap[static_cast<size_t>(y) * bytesPerRow + 1] = y < rows / 2 ? 0x3C : 0xFF;
  return bitmap;
}

class GlyphCompressTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("qvcmp"));
    library_ = Compress_LoadCompress32(u"qvcmp.dll");
    ASSERT_NE(library_, nullptr);
  }
  void TearDown() override {
    Compress_FreeCompress32(library_);
    SandboxTest::TearDown();
  }
  CompressLibrary* library_ = nullptr;
};

TEST_F(GlyphCompressTest, BitmapGlyphBecomesDeltaRowsWithItsNewSize) {
  const int rows = 40, width = 24, bytesPerRow = 3;
  const auto bitmap = Stem(rows, bytesPerRow);
  auto block = GlyphBlock(kBitmapFlag | (1u << 30), rows, width, bitmap);
  DWORD length = 0;
  ASSERT_TRUE(Glyph_CompressBitmap(library_, block.data(), static_cast<DWORD>(block.size()), &length));
  const uint32_t flags = Big32(block.data());
  EXPECT_EQ(length % 4, 0u);
  EXPECT_LT(length, 18 + bitmap.size());
  EXPECT_EQ(flags & 0x3FFFF, length);
  EXPECT_EQ(flags & ~0x3FFFFu, kBitmapFlag | kCompressedFlag | (1u << 30));
  // The coded size itself, from the library, to leave the word padding out of the decoding.
  LONG codedSize = 0;
  ASSERT_EQ(Compress_InitBitmap32(library_, 2, width, rows, bytesPerRow), 0);
  ASSERT_EQ(Compress_CompressBitmap32(library_, bitmap.data(), rows, &codedSize), 0);
  Compress_FinishBitmap32(library_);
  EXPECT_EQ(length, (static_cast<DWORD>(codedSize) + 18 + 3) & ~3u);
  const std::vector<uint8_t> coded(block.begin() + 18, block.begin() + 18 + codedSize);
  const auto decoded = kvt::dump::DecodeDeltaRows(coded, rows, bytesPerRow, nullptr);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, bitmap);
}

TEST_F(GlyphCompressTest, OtherGlyphsAndUnusableBlocksStayAsTheyWere) {
  const auto bitmap = Stem(40, 3);
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    bool withLibrary;
  };
  auto shortBlock = GlyphBlock(kBitmapFlag, 40, 24, bitmap);
  shortBlock.resize(60);  // the bitmap runs past the block
  const Case cases[] = {
      {"outline glyph", GlyphBlock(0, 40, 24, bitmap), true},
      {"no library", GlyphBlock(kBitmapFlag, 40, 24, bitmap), false},
      {"bitmap larger than the block", shortBlock, true},
      {"no rows", GlyphBlock(kBitmapFlag, 0, 24, {}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = c.block;
    DWORD length = 77;
    EXPECT_FALSE(Glyph_CompressBitmap(c.withLibrary ? library_ : nullptr, block.data(), static_cast<DWORD>(block.size()),
                                      &length));
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(length, 77u);
  }
}

}  // namespace

/*
 * Checks raster operations by working out the expected pixels independently. The main test fills
 * two canvases with random device values, blits one onto the other and compares each pixel with a
 * boolean formula at each depth. The others cover conversion between monochrome and colour by the
 * DC colours, and copies that overlap, stretch, mirror or reach far outside the surface.
 * Comparisons use device values: table indices up to 8 bits, packed colours above.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using kvt::testgdi::DibCanvas;

// The formula takes the device values of pattern, source and destination. Its result may have bits
// set above the depth, which the test masks off.
struct RopCase {
  const char* name;
  DWORD rop;
  std::function<DWORD(DWORD p, DWORD s, DWORD d)> formula;
};

const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
    {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
    {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
    {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
    {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
    {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
    {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return 0xFFFFFFFFu; }},
    {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return 0u; }},
};

// Distinct colours for a colour table of 2^bits entries.
std::vector<DWORD> DistinctTable(int bits) {
  // The index itself is the red byte, so no two entries match: entry 1 is 0x01FE25. Deeper
  // surfaces have no table.
  if (bits > 8) return {};
  std::vector<DWORD> table;
  for (DWORD i = 0; i < (1u << bits); ++i) table.push_back(i << 16 | (255 - i) << 8 | ((i * 37) & 0xFF));
  return table;
}

// The value bits that count: 16-bit pixels hold three five-bit channels, and at 32 bits the top
// byte is ignored. Four bits give 15.
DWORD Mask(int bits) { return bits == 16 ? 0x7FFF : bits >= 24 ? 0xFFFFFF : (1u << bits) - 1; }

// The brush colour and the device value it must have on the surface.
std::pair<COLORREF, DWORD> PatternOf(int bits, const std::vector<DWORD>& table) {
  if (bits <= 8) {
    // Gives index 1, 14 or 254 for 1, 4 or 8 bits. The extra 1 keeps the one-bit case off index 0,
    // where PATINVERT would change nothing.
    const DWORD index = (1u << bits) - 2 + (bits == 1 ? 1 : 0);
    const DWORD c = table[index];
    return {RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), index};
  }
  // Multiples of 8 lose nothing when cut to five bits: 168 becomes 21. The packed value is 0x54BE.
  if (bits == 16) return {RGB(8 * 21, 8 * 5, 8 * 30), 21u << 10 | 5u << 5 | 30u};
  return {RGB(0x12, 0x9A, 0xF3), 0x129AF3u};
}

TEST(RasterOpsTest, EveryOperationFollowsItsBooleanFormulaAtEveryDepth) {
  // An odd side makes rows end inside a byte at 1 and 4 bits.
  constexpr int kSide = 9;
  // The fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    const std::vector<DWORD> table = DistinctTable(bits);
    const auto [brushColor, p] = PatternOf(bits, table);
    for (const RopCase& c : kRops) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
      // Both canvases share one table, so no colours are converted and the indices are combined
      // directly.
      DibCanvas dest(kSide, kSide, bits, table), source(kSide, kSide, bits, table);
      std::vector<DWORD> before(kSide * kSide), from(kSide * kSide);
      for (int i = 0; i < kSide * kSide; ++i) {
        before[i] = random() & Mask(bits);
        from[i] = random() & Mask(bits);
        dest.SetValue(i % kSide, i / kSide, before[i]);
        source.SetValue(i % kSide, i / kSide, from[i]);
      }
      HBRUSH brush = CreateSolidBrush(brushColor);
      HGDIOBJ old = SelectObject(dest.dc(), brush);
      ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, kSide, kSide, source.dc(), 0, 0, c.rop));
      SelectObject(dest.dc(), old);
      DeleteObject(brush);
      for (int i = 0; i < kSide * kSide; ++i) {
        // The mask removes the high bits that inversion sets: at 4 bits NOTSRCCOPY of 5 gives
        // 0xFFFFFFFA, which is cut to 0xA.
        ASSERT_EQ(dest.Value(i % kSide, i / kSide), c.formula(p, from[i], before[i]) & Mask(bits)) << "pixel " << i;
      }
    }
  }
}

TEST(RasterOpsTest, MonochromeAndColourMeetByTheContextColours) {
  DibCanvas color(4, 1, 32), mono(4, 1, 1, {0x000000, 0xFFFFFF});
  const DWORD picture[4] = {0x102030, 0xFFFFFF, 0x00FF00, 0x102030};
  for (int x = 0; x < 4; ++x) color.SetValue(x, 0, picture[x]);
  // Colour to monochrome: the source context's background colour becomes 1, every other colour 0.
  SetBkColor(color.dc(), RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 4, 1, color.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ((std::vector<DWORD>{mono.Value(0, 0), mono.Value(1, 0), mono.Value(2, 0), mono.Value(3, 0)}),
            (std::vector<DWORD>{1, 0, 0, 1}));
  // Monochrome to colour: 0 takes the target's text colour, 1 its background colour.
  SetTextColor(color.dc(), RGB(0xAA, 0, 0));
  SetBkColor(color.dc(), RGB(0, 0, 0xBB));
  ASSERT_TRUE(BitBlt(color.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY));
  // Pixel 0 was 1 in the monochrome picture and takes the background colour; pixel 1 was 0 and
  // takes the text colour.
  EXPECT_EQ(color.Value(0, 0), 0x0000BBu);
  EXPECT_EQ(color.Value(1, 0), 0xAA0000u);
  // A monochrome pattern brush draws the same way.
  const BYTE rows[2 * 8] = {0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0};
  // Each row takes two bytes, because CreateBitmap expects rows padded to 16 bits. 0x55 is
  // 01010101 with the leftmost pixel in the high bit, so even pixels take the text colour and odd
  // ones the background colour.
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(pattern);
  EXPECT_TRUE(DeleteObject(pattern));  // the brush keeps its own copy
  RECT all{0, 0, 4, 1};
  FillRect(color.dc(), &all, brush);
  EXPECT_EQ(color.Value(0, 0), 0xAA0000u);
  EXPECT_EQ(color.Value(1, 0), 0x0000BBu);
  DeleteObject(brush);
}

TEST(RasterOpsTest, StretchingAndOverlappingCopies) {
  DibCanvas canvas(6, 1, 32);
  for (int x = 0; x < 3; ++x) canvas.SetValue(x, 0, 0x10u * (x + 1));
  // A copy onto itself reads what the surface held before.
  ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY));
  // A plain left-to-right copy would read its own output and spread 0x10 over all three pixels.
  EXPECT_EQ((std::vector<DWORD>{canvas.Value(1, 0), canvas.Value(2, 0), canvas.Value(3, 0)}),
            (std::vector<DWORD>{0x10, 0x20, 0x30}));
  DibCanvas wide(6, 1, 32);
  ASSERT_TRUE(StretchBlt(wide.dc(), 0, 0, 6, 1, canvas.dc(), 1, 0, 3, 1, SRCCOPY));
  // Each of the three source pixels fills two: 10 10 20 20 30 30 in hex.
  EXPECT_EQ((std::vector<DWORD>{wide.Value(0, 0), wide.Value(1, 0), wide.Value(4, 0), wide.Value(5, 0)}),
            (std::vector<DWORD>{0x10, 0x10, 0x30, 0x30}));
  // A negative width mirrors.
  ASSERT_TRUE(StretchBlt(wide.dc(), 2, 0, -3, 1, canvas.dc(), 1, 0, 3, 1, SRCCOPY));
  // The drawing starts at x = 2 and runs left, so the first source pixel, 0x10, ends up at 2 and
  // the last at 0.
  EXPECT_EQ((std::vector<DWORD>{wide.Value(0, 0), wide.Value(1, 0), wide.Value(2, 0)}),
            (std::vector<DWORD>{0x30, 0x20, 0x10}));
  // Sizes far past the surface draw only what is on it, from where the source has pixels.
  ASSERT_TRUE(BitBlt(wide.dc(), 0, 0, INT32_MAX, INT32_MAX, canvas.dc(), 0, 0, SRCCOPY));
  // This pixel was 0x20 after the mirrored copy, so 0x10 shows that the oversized copy did draw.
  EXPECT_EQ(wide.Value(1, 0), 0x10u);
  // INT32_MIN has no positive counterpart in 32 bits, so negating such a width would overflow.
  ASSERT_TRUE(StretchBlt(wide.dc(), 5, 0, INT32_MIN, 1, canvas.dc(), 0, 0, INT32_MIN, 1, SRCCOPY));
  ASSERT_TRUE(PatBlt(wide.dc(), INT32_MIN / 2, 0, INT32_MAX, 1, BLACKNESS));
  EXPECT_EQ(wide.Value(5, 0), 0u);
}

}  // namespace

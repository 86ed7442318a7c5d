/*
 * Checks the two ways a KFM font block is read: setKvtFontInfo with kfm_getCharWidth, which look
 * widths up in the block itself, and ConvertKfmToNtm, which builds engine metrics, a width table
 * and kerning pairs from it. A test sets the KfmFixture fields it cares about, calls Build for the
 * bytes and hands them on. The reader starts kKfmBase bytes into the buffer and takes the length
 * left from there, while the conversion takes the buffer from its start.
 */
#include <gtest/gtest.h>

#include "kfm_fixture.h"
#include "winnt4.0/render/devfont/device_fonts.h"

namespace kvt::render {
namespace {

using test::KfmFixture;

// Distinct values let a wrong index show: with 32 as the first character, code c has width 100 + c
// - 32, so 65 gives 133 and 126 gives 194.
std::vector<int16_t> Ramp(int n) {
  std::vector<int16_t> w;
  for (int i = 0; i < n; ++i) w.push_back(static_cast<int16_t>(100 + i));
  return w;
}

// Codes 32 to 126 come from the ramp, double-byte codes from the single entries or the ranges:
// 0x8233 lies within 0x8200-0x82FF and gets 500. A code that none of them holds gives -1, like
// 0x8141 between two single entries.
TEST(KfmReader, WidthsFromTheTableAndTheWideExtension) {
  KfmFixture f;
  f.widths = Ramp(95);
  f.singles = {{0x8140, 1000}, {0x8150, 900}, {0x889F, 1001}};
  f.ranges = {{0x8200, 0x82FF, 500}};
  const std::vector<uint8_t> kfm = f.Build();
  KfmFontInfo info{};
  ASSERT_EQ(setKvtFontInfo(kfm.data() + kKfmBase, &info, static_cast<DWORD>(kfm.size() - kKfmBase)), 0);
  EXPECT_EQ(info.deviceFontId, 0x0101);
  EXPECT_STREQ(info.faceName, "Ormix Sans");
  struct Case { WORD code; LONG width; };
  const Case cases[] = {{32, 100}, {126, 194}, {0x8140, 1000}, {0x889F, 1001}, {0x8150, 900},
                        {0x8233, 500}, {0x8141, -1}, {31, -1}, {200, -1}};
  for (const Case& c : cases) EXPECT_EQ(kfm_getCharWidth(&info, c.code), c.width) << "code " << c.code;
  EXPECT_EQ(setKvtFontInfo(nullptr, &info, 0), -1);
}

// Opening a damaged block still returns 0, so that result does not prove the block complete. A
// read past the end shows later, as a value of 0 with readOk cleared; -1 stays reserved for a code
// the font does not have.
TEST(KfmReader, ReadsPastTheBlockGiveZeroAndClearTheOkFlag) {
  KfmFixture f;
  f.widths = Ramp(95);
  std::vector<uint8_t> kfm = f.Build();
  // A width table offset that points past the block, and a block cut inside the name.
  kfm[63] = 0xF0;
  kfm[64] = 0xFF;
  KfmFontInfo info{};
  ASSERT_EQ(setKvtFontInfo(kfm.data() + kKfmBase, &info, static_cast<DWORD>(kfm.size() - kKfmBase)), 0);
  EXPECT_EQ(kfm_getCharWidth(&info, 65), 0);
  EXPECT_EQ(info.readOk, 0u);
  // The 90 bytes count from the start of the buffer, so the length given to the reader is 90 -
  // kKfmBase.
  const std::vector<uint8_t> cut(kfm.begin(), kfm.begin() + 90);
  ASSERT_EQ(setKvtFontInfo(cut.data() + kKfmBase, &info, 90 - kKfmBase), 0);
  EXPECT_STREQ(info.faceName, "") << "a name that runs past the block is not read";
  EXPECT_EQ(ConvertKfmToNtm(cut.data(), 60), nullptr) << "shorter than its header";
}

// The low digit of the pitch and family byte changes its coding: the block has 0 for fixed and 1
// for variable pitch, the engine 1 and 2, so 0x21 becomes 0x22 and 0x30 becomes 0x31.
TEST(KfmMetrics, EngineMetricsFromTheBlock) {
  struct Case {
    const char* name;
    uint16_t weight;
    uint16_t average;
    uint8_t pitchFamily;
    USHORT expectedWeight;
    FWORD expectedAverage;
    BYTE expectedPitchFamily;
  };
  const Case cases[] = {
      {"weight 0", 0, 500, 0x21, 400, 500, 0x22},
      {"weight above 1000", 1200, 500, 0x21, 400, 500, 0x22},
      {"average from the widths", 700, 0, 0x30, 700, 147, 0x31},  // (100 + 194) / 2 rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KfmFixture f;
    f.weight = c.weight;
    f.average = c.average;
    f.pitchFamily = c.pitchFamily;
    f.widths = Ramp(95);
    f.kerning = {{65, 86, -80}};
    const std::vector<uint8_t> kfm = f.Build();
    auto ntfm = ConvertKfmToNtm(kfm.data(), static_cast<DWORD>(kfm.size()));
    ASSERT_NE(ntfm, nullptr);
    const IFIMETRICS* ifi = ntfm->Ifi();
    EXPECT_EQ(ifi->usWinWeight, c.expectedWeight);
    EXPECT_EQ(ifi->fwdAveCharWidth, c.expectedAverage);
    EXPECT_EQ(ifi->jWinPitchAndFamily, c.expectedPitchFamily);
    EXPECT_EQ(std::u16string(IfiFaceName(ifi)), u"Ormix Sans");
    EXPECT_EQ(ifi->fwdWinDescender, 117 - 905 + 1000);
    EXPECT_EQ(ntfm->deviceFontId, 0x0101u);
    EXPECT_EQ(ntfm->widths[65], 133) << "own width";
    EXPECT_EQ(ntfm->widths[10], 100) << "below the first character: the default character's width";
    ASSERT_EQ(ntfm->kerningPairs.size(), 2u) << "one pair and the ending entry";
    EXPECT_EQ(ntfm->kerningPairs[0].fwdKern, -80);
    EXPECT_EQ(ifi->cKerningPairs, 1u);
    // dpFontSim is an offset from the start of the metrics; the 72 bytes from there must end
    // exactly where the buffer ends.
    EXPECT_EQ(static_cast<size_t>(ifi->dpFontSim) + 72, ntfm->metrics.size());
  }
}

// The metrics read the id text as a number the C library way; the width reader wants hexadecimal digits only.
TEST(KfmMetrics, DeviceFontIdText) {
  // Read the C way, a leading blank or 0x is accepted and "12G" stops at the G with 0x12, where
  // the reader answers 0xFFFF. Nine digits overflow to 0xFFFFFFFF in the metrics, while the reader
  // keeps the low 16 bits, 0x6789.
  struct Case {
    const char* text;
    DWORD metricsId;
    WORD readerId;
  };
  const Case cases[] = {
      {"01a0", 0x01A0, 0x01A0}, {" 1A0", 0x01A0, 0xFFFF}, {"0x2B", 0x2B, 0xFFFF}, {"12G", 0x12, 0xFFFF},
      {"0x", 0, 0xFFFF},        {"", 0, 0},               {"123456789", 0xFFFFFFFF, 0x6789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KfmFixture f;
    f.fontId = c.text;
    const std::vector<uint8_t> kfm = f.Build();
    auto ntfm = ConvertKfmToNtm(kfm.data(), static_cast<DWORD>(kfm.size()));
    ASSERT_NE(ntfm, nullptr);
    EXPECT_EQ(ntfm->deviceFontId, c.metricsId);
    EXPECT_EQ(ntfm->info.deviceFontId, c.readerId);
  }
}

// The fixture's widths stay empty here, so the table is filled from the maximum: 1000 / 2 = 500
// for a single-byte character of a Shift-JIS font.
TEST(KfmMetrics, WithoutAWidthTableEveryCharacterHasTheMaximumHalvedForDoubleByteSets) {
  KfmFixture f;
  f.charSet = kCharSetShiftJis;
  f.maximum = 1000;
  const std::vector<uint8_t> kfm = f.Build();
  auto ntfm = ConvertKfmToNtm(kfm.data(), static_cast<DWORD>(kfm.size()));
  ASSERT_NE(ntfm, nullptr);
  EXPECT_EQ(ntfm->widths[65], 500);
  EXPECT_EQ(ntfm->Ifi()->wcDefaultChar, 0xFF65);
  EXPECT_EQ(DeviceCharWidth(*ntfm, 65), ntfm->Ifi()->fwdAveCharWidth) << "no table: the average width";
}

// The block names kerning characters by byte, the engine by Unicode. Half-width kana map in a row
// from 0xA1 to U+FF61, so 0xB1 gives U+FF71. A lead byte means nothing without its trail byte,
// hence 0x82 passes through unchanged.
TEST(KfmMetrics, KerningBytesReadThroughTheCodePageOfTheFontsCharacterSet) {
  struct Case {
    const char* name;
    BYTE charSet;
    int first, second;
    WCHAR wideFirst, wideSecond;
  };
  const Case cases[] = {
      {"ANSI", 0, 0x80, 'V', 0x20AC, u'V'},
      {"symbol reads as ANSI", 2, 0x8C, 'A', 0x0152, u'A'},
      {"Shift-JIS half-width kana", kCharSetShiftJis, 0xB1, 0xDF, 0xFF71, 0xFF9F},
      {"Shift-JIS lead byte alone keeps its value", kCharSetShiftJis, 0x82, 'A', 0x82, u'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KfmFixture f;
    f.charSet = c.charSet;
    f.kerning = {{c.first, c.second, -40}};
    const std::vector<uint8_t> kfm = f.Build();
    auto ntfm = ConvertKfmToNtm(kfm.data(), static_cast<DWORD>(kfm.size()));
    ASSERT_NE(ntfm, nullptr);
    ASSERT_EQ(ntfm->kerningPairs.size(), 2u);
    EXPECT_EQ(ntfm->kerningPairs[0].wcFirst, c.wideFirst);
    EXPECT_EQ(ntfm->kerningPairs[0].wcSecond, c.wideSecond);
    EXPECT_EQ(ntfm->kerningPairs[0].fwdKern, -40);
  }
}

}  // namespace
}  // namespace kvt::render

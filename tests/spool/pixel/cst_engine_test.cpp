/*
 * Tests the colour conversion engine from several sides: fixed values for its curves, lcms2 as an
 * independent judge of profile parsing and conversion, and a plain per-pixel calculation that the
 * engine's folded tables must match byte for byte. Each conversion test builds a parameter set
 * from a white point and gamma or from profile bytes, then runs packed B, G, R pixels through
 * Convert. Damaged, unsupported and missing profiles are checked by their return codes. ParamSet
 * disposes of the parameters when a test leaves its scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "icc_test_profiles.h"
#include "test_rasters.h"
#include "platform/win/path_map.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/pixel/color/cst_convert.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"
#include "winnt4.0/spool/pixel/color/cst_tables.h"
#include "winnt4.0/spool/pixel/color/icc_profile.h"

namespace {

using icctest::Bytes;
using icctest::Curve;
using icctest::Lut;

// The pixel count is the byte count divided by 3, so bgr must hold whole pixels.
std::vector<BYTE> Convert(const CstParam& set, const std::vector<BYTE>& bgr) {
  std::vector<BYTE> out(bgr.size());
  cil_CST_Conv_sBGR(&set, bgr.data(), out.data(), static_cast<DWORD>(bgr.size() / 3));
  return out;
}

// Every neutral 0..255, then a 9-step cube of colours.
std::vector<BYTE> TestColours() {
  std::vector<BYTE> v;
  // The neutrals must come first: CompareWithLcms takes the first 256 * 3 bytes as neutrals and
  // the rest as colours.
  for (int i = 0; i < 256; ++i) v.insert(v.end(), {BYTE(i), BYTE(i), BYTE(i)});
  // The steps run 0, 32, ... 224, 256, and the last is clamped to 255, which gives 729 colours
  // that include pure white and the saturated corners.
  for (int b = 0; b <= 256; b += 32)
    for (int g = 0; g <= 256; g += 32)
      for (int r = 0; r <= 256; r += 32) v.insert(v.end(), {BYTE(std::min(b, 255)), BYTE(std::min(g, 255)), BYTE(std::min(r, 255))});
  return v;
}

// The largest channel difference between the engine and lcms2's transform to sRGB: over neutrals in
// 8-bit steps; over colours in linear light (0-1), since the engine adapts the profile white to D65
// with its own adaptation primaries where lcms2 uses Bradford, which moves saturated colours a little
// and shows most in the steep dark end of the sRGB curve.
struct Difference {
  // In 8-bit steps.
  int neutral = 0;
  // In linear light, from 0 to 1.
  double color = 0;
};

// Undoes the sRGB curve for one channel: 188 gives about 0.503, so half of full light sits far
// above the middle byte value.
double Linear(BYTE v) {
  const double e = v / 255.0;
  return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

// Sends the same pixels through an lcms2 transform and through the engine, and keeps the worst
// difference of each group. Both sides use B, G, R bytes, so the buffers compare index by index.
Difference CompareWithLcms(cmsHPROFILE profile, const CstParam& set) {
  icctest::Profile srgb(cmsCreate_sRGBProfile());
  cmsHTRANSFORM t = cmsCreateTransform(profile, TYPE_BGR_8, srgb.h, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  const std::vector<BYTE> in = TestColours();
  std::vector<BYTE> expected(in.size());
  cmsDoTransform(t, in.data(), expected.data(), static_cast<cmsUInt32Number>(in.size() / 3));
  cmsDeleteTransform(t);
  const std::vector<BYTE> got = Convert(set, in);
  Difference d;
  for (size_t i = 0; i < in.size(); ++i) {
    if (i < 256 * 3)
      d.neutral = std::max(d.neutral, std::abs(int(got[i]) - int(expected[i])));
    else
      d.color = std::max(d.color, std::fabs(Linear(got[i]) - Linear(expected[i])));
  }
  return d;
}

// Owns one CstParam for a scope. It starts as kCstUnusable so that the destructor can run even
// when creation failed or was never called.
struct ParamSet {
  CstParam set{};
  ParamSet() { set.kind = kCstUnusable; }
  ~ParamSet() { cil_Dispose_CST_Param(&set); }
};

TEST(CstTables, ValuesAtKnownPoints) {
  // 65535 * (128 / 255)^2.2, cut to a whole number.
  EXPECT_EQ(gamma22TRC()[128], 14386);
  EXPECT_EQ(gamma10TRC()[128], 128 * 257);
  EXPECT_EQ(gamma26TRC()[255], 65535);
  EXPECT_EQ(XYZ2sRGBTrc().size(), 4096u);
  // The index is linear light in 4096 steps, so 2048 is half of full light, which the sRGB curve
  // places at 188.
  EXPECT_EQ(XYZ2sRGBTrc()[2048], 188);
  EXPECT_EQ(XYZ2sRGBTrc()[4095], 255);
  EXPECT_EQ(XYZ2sRGBTrc()[0], 0);
}

TEST(CstWhitePointGamma, SixFiveHundredKelvinGammaOne) {
  ParamSet p;
  // The gamma is given in tenths, so 10 means 1.0 and 22 means 2.2.
  ASSERT_EQ(cil_Create_CST_Param_WpGm(&p.set, 6500, 10), 0);
  EXPECT_EQ(p.set.kind, kCstMatrix);
  EXPECT_EQ(p.set.whiteCorrection, 0);
  const std::vector<BYTE> out = Convert(p.set, {255, 255, 255, 0, 0, 0, 128, 128, 128});
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 6), (std::vector<BYTE>{255, 255, 255, 0, 0, 0}));
  // At gamma 1.0 the byte 128 is about half of full light, which comes out as 188 in sRGB.
  for (int i = 6; i < 9; ++i) EXPECT_NEAR(out[i], 188, 1);
}

TEST(CstWhitePointGamma, TintedWhitesAreCorrectedNearWhite) {
  for (LONG kelvin : {5000, 9300}) {
    ParamSet p;
    ASSERT_EQ(cil_Create_CST_Param_WpGm(&p.set, kelvin, 22), 0);
    EXPECT_EQ(p.set.whiteCorrection, 1);
    // Corner 7 is the one where all three inputs are at the top of the cell, so full output here
    // is what makes white come out as 255.
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(p.set.whiteOut[7][ch], 0xFFFF);
    // White stays white; mid gray keeps the tint of the temperature (9300 K bluish, 5000 K reddish).
    const std::vector<BYTE> out = Convert(p.set, {255, 255, 255, 128, 128, 128});
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 3), (std::vector<BYTE>{255, 255, 255}));
    if (kelvin == 9300) {
      // Pixels are stored B, G, R: index 3 is the blue of the second pixel and index 5 its red.
      EXPECT_GT(out[3], out[5]);
    } else {
      EXPECT_LT(out[3], out[5]);
    }
  }
}

TEST(CstWhitePointGamma, WhiteCorrectionBlendsTheTopCellTowardsWhite) {
  // Gamma 1.0: gray v is linear v x 257, so 240 (61680) is the first gray inside the corrected cell.
  ParamSet p;
  ASSERT_EQ(cil_Create_CST_Param_WpGm(&p.set, 9300, 10), 0);
  // A plain CstParam rather than a ParamSet, so the copy is not disposed of and p stays the one
  // owner. The checks below rely on the cleared flag taking effect without new pixel tables.
  CstParam uncorrected = p.set;
  uncorrected.whiteCorrection = 0;
  std::vector<BYTE> grays;
  // Twenty grays, so pixel 4 is 240. Gray 239 gives 61423, below the cell's limit of 0xEFFF
  // (61439).
  for (int v = 236; v <= 255; ++v) grays.insert(grays.end(), {BYTE(v), BYTE(v), BYTE(v)});
  const std::vector<BYTE> out = Convert(p.set, grays), raw = Convert(uncorrected, grays);
  for (int ch = 0; ch < 3; ++ch) {
    for (size_t i = 0; i < 4 * 3; i += 3) EXPECT_EQ(out[i + ch], raw[i + ch]);  // 236-239: the matrix alone
    EXPECT_NEAR(out[4 * 3 + ch], raw[4 * 3 + ch], 2);                         // 240: next to the cell's low corner
    // The blend must not make a lighter gray come out darker in any channel.
    for (size_t i = 4 * 3; i + 3 < out.size(); i += 3) EXPECT_LE(out[i + ch], out[i + 3 + ch]);
    EXPECT_EQ(out[out.size() - 3 + ch], 255);
  }
  EXPECT_LT(raw[raw.size() - 1], 255);  // without the correction white keeps the tint (red below 255)
  // Off-gray pixels in the cell use the other tetrahedra and stay between the corners' outputs.
  const std::vector<BYTE> mixed = Convert(p.set, {255, 245, 250, 241, 255, 248, 250, 241, 255});
  // The lower bound is the smallest channel that the uncorrected matrix gives for gray 240, the
  // first gray inside the cell.
  for (BYTE v : mixed) EXPECT_GE(v, std::min({raw[4 * 3], raw[4 * 3 + 1], raw[4 * 3 + 2]}));
}

TEST(CstWhitePointGamma, RefusesOtherValues) {
  // The pairs cover a bad temperature, a bad gamma, both bad, and a gamma just past 26.
  for (auto [wp, gm] : {std::pair{6000, 22}, std::pair{6500, 20}, std::pair{0, 0}, std::pair{9300, 27}}) {
    ParamSet p;
    // Starts from a usable kind, so the check below proves that the failing call itself resets it.
    p.set.kind = kCstMatrix;
    EXPECT_EQ(cil_Create_CST_Param_WpGm(&p.set, wp, gm), -1);
    EXPECT_EQ(p.set.kind, kCstUnusable);
    const std::vector<BYTE> in = {1, 2, 3};
    EXPECT_EQ(Convert(p.set, in), in);  // unusable parameters copy
  }
  EXPECT_EQ(cil_Create_CST_Param_WpGm(nullptr, 6500, 22), -1);
}

TEST(IccProfileParse, TagsEqualWhatLcmsReads) {
  for (Curve curve : {Curve::kGamma22, Curve::kTabulated, Curve::kIdentity}) {
    const std::vector<uint8_t> bytes = Bytes(icctest::MatrixMonitor(curve).h);
    // lcms2 reads the same bytes back.
    const icctest::Profile prof(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    IccProfileInfo info;
    ASSERT_EQ(ParseIccProfile(bytes.data(), bytes.size(), &info), 0);
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature trcs[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int ch = 0; ch < 3; ++ch) {
      // cmsReadTag returns memory that belongs to the profile, so prof must stay open while these
      // pointers are in use.
      const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(prof.h, colorants[ch]));
      ASSERT_TRUE(info.hasColorant[ch]);
      // Profiles store these numbers in steps of 1/65536, about 0.000015, so the tolerance leaves
      // room for rounding on both sides.
      EXPECT_NEAR(info.colorant[ch][0], xyz->X, 1e-4);
      EXPECT_NEAR(info.colorant[ch][1], xyz->Y, 1e-4);
      EXPECT_NEAR(info.colorant[ch][2], xyz->Z, 1e-4);
      const auto* tc = static_cast<const cmsToneCurve*>(cmsReadTag(prof.h, trcs[ch]));
      ASSERT_TRUE(info.hasTrc[ch]);
      // lcms2 evaluates a long table with its own 16-bit interpolation: a few units apart at the steep end.
      const int tolerance = curve == Curve::kTabulated ? 4 : 1;
      // Multiplying by 257 spreads a byte over the full 16-bit range: 255 * 257 = 65535.
      for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(info.trc[ch][i], cmsEvalToneCurve16(tc, static_cast<cmsUInt16Number>(i * 257)), tolerance) << "entry " << i;
    }
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(prof.h, cmsSigMediaWhitePointTag));
    ASSERT_TRUE(info.hasWhite);
    EXPECT_NEAR(info.white[0], white->X, 1e-4);
    EXPECT_NEAR(info.white[2], white->Z, 1e-4);
  }
}

TEST(IccProfileParse, OneEntryCurveIsAGamma) {
  const BYTE entry[2] = {0x02, 0x33};  // u8.8 2.19921875
  const Curve256 c = TrcTag2Trc(entry, 1);
  // A curve with one entry holds an exponent, not a sample: 0x0233 / 256 = 563 / 256. The expected
  // value is cut, not rounded.
  EXPECT_EQ(c[128], static_cast<WORD>(65535.0 * std::pow(128.0 / 255.0, 0x233 / 256.0)));
  EXPECT_EQ(c[255], 65535);
  // No entries at all means the identity curve, and the null pointer must not be read.
  const Curve256 identity = TrcTag2Trc(nullptr, 0);
  EXPECT_EQ(identity[100], 100 * 257);
  const BYTE two[4] = {0x00, 0x00, 0xFF, 0xFF};  // two entries interpolate linearly
  // 51 / 255 is one fifth of the way from 0 to 65535, which is 13107 = 51 * 257.
  EXPECT_EQ(TrcTag2Trc(two, 2)[51], 51 * 257);
}

TEST(IccProfileParse, LutTablesEqualWhatLcmsWrote) {
  for (Lut lut : {Lut::kLut8, Lut::kLut16}) {
    for (bool lab : {true, false}) {
      if (lut == Lut::kLut8 && !lab) continue;  // 8-bit tables carry no XYZ encoding
      const int points = 5;
      const icctest::Profile prof = icctest::TableScanner(lut, lab, points);
      const std::vector<uint8_t> bytes = Bytes(prof.h);
      IccProfileInfo info;
      ASSERT_EQ(ParseIccProfile(bytes.data(), bytes.size(), &info), 0);
      ASSERT_TRUE(info.hasLut);
      EXPECT_EQ(info.lut.gridPoints, points);
      // Red and blue are sampled in steps of 2 and 3 while green visits every grid point, which
      // still exercises all three strides of the table.
      for (int r = 0; r < points; r += 2)
        for (int g = 0; g < points; ++g)
          for (int b = 0; b < points; b += 3) {
            uint16_t expected[3];
            icctest::ScannerGridValue(lab, lut, points, r, g, b, expected);
            for (int ch = 0; ch < 3; ++ch) {
              // Red varies slowest and blue fastest, with three outputs per grid point: r 2, g 1,
              // b 3 on 5 points starts at ((2 * 5 + 1) * 5 + 3) * 3 = 174.
              const WORD got = info.lut.clut[((size_t(r) * points + g) * points + b) * 3 + ch];
              // An 8-bit table value is kept in the high byte with a zero low byte, so the
              // expected 16-bit value is masked the same way.
              EXPECT_EQ(got, lut == Lut::kLut8 ? expected[ch] & 0xFF00 : expected[ch]) << r << g << b << " ch " << ch;
            }
          }
    }
  }
}

TEST(CstProfile, MatrixMonitorAgreesWithLcms) {
  for (Curve curve : {Curve::kGamma22, Curve::kTabulated}) {
    const icctest::Profile prof = icctest::MatrixMonitor(curve);
    const std::vector<uint8_t> bytes = Bytes(prof.h);
    ParamSet p;
    ASSERT_EQ(cil_Create_CST_Param_ProfData(&p.set, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(p.set.kind, kCstMatrix);
    const Difference d = CompareWithLcms(prof.h, p.set);
    // Neutrals barely depend on the choice of adaptation primaries, so they are held to one step
    // while colours get a wider tolerance.
    EXPECT_LE(d.neutral, 1);
    EXPECT_LE(d.color, 0.06);
  }
}

TEST(CstProfile, TableScannersAgreeWithLcms) {
  struct Case {
    Lut lut;
    bool lab;
    int points;
    // In the units of Difference: 8-bit steps for neutrals, linear light for colours.
    int neutral;  // tolerances
    double color;
  };
  const Case cases[] = {
      {Lut::kLut16, true, 17, 2, 0.06},
      {Lut::kLut16, false, 9, 2, 0.06},
      {Lut::kLut8, true, 9, 3, 0.08},  // 8-bit grid values, and inputs that reach 255/256 of the grid
  };
  for (const Case& c : cases) {
    const icctest::Profile prof = icctest::TableScanner(c.lut, c.lab, c.points);
    const std::vector<uint8_t> bytes = Bytes(prof.h);
    ParamSet p;
    ASSERT_EQ(cil_Create_CST_Param_ProfData(&p.set, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(p.set.kind, kCstTable);
    const Difference d = CompareWithLcms(prof.h, p.set);
    EXPECT_LE(d.neutral, c.neutral) << "lut" << (c.lut == Lut::kLut8 ? 8 : 16) << (c.lab ? " Lab" : " XYZ");
    EXPECT_LE(d.color, c.color) << "lut" << (c.lut == Lut::kLut8 ? 8 : 16) << (c.lab ? " Lab" : " XYZ");
  }
}

// Finds the tag table entry of a signature in profile bytes; its offset in the bytes.
size_t TagEntry(const std::vector<uint8_t>& bytes, const char* sig) {
  // The tag count is a big-endian number after the 128-byte header. The entries follow at byte
  // 132, 12 bytes each: signature, offset, size.
  const uint32_t count = (uint32_t(bytes[128]) << 24) | (uint32_t(bytes[129]) << 16) | (uint32_t(bytes[130]) << 8) | bytes[131];
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&bytes[132 + 12 * i], sig, 4) == 0) return 132 + 12 * i;
  ADD_FAILURE() << "no tag " << sig;
  return 0;
}

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(CstProfile, RefusesBrokenAndUnsupportedProfiles) {
  const std::vector<uint8_t> monitor = Bytes(icctest::MatrixMonitor(Curve::kGamma22).h);
  const std::vector<uint8_t> scanner = Bytes(icctest::TableScanner(Lut::kLut16, true, 5).h);
  // The offset field follows the 4-byte signature in the tag entry, so this is where the A2B0
  // table itself starts. The edits below address its header fields from here.
  const size_t a2b0 = Be32(scanner, TagEntry(scanner, "A2B0") + 4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int expected;
  };
  std::vector<Case> cases;
  // Copies a valid profile and lets edit damage the copy, so each case differs from a good file in
  // one respect and its return code can be tied to that.
  auto variant = [&](const char* what, const std::vector<uint8_t>& base, int expected, auto edit) {
    std::vector<uint8_t> b = base;
    edit(b);
    cases.push_back({what, b, expected});
  };
  // Shorter than the 128-byte header.
  variant("truncated to 100 bytes", monitor, -3, [](auto& b) { b.resize(100); });
  // Keeps the header and the whole tag table, but every tag now points past the end.
  variant("truncated after the tag table", monitor, -3, [](auto& b) { b.resize(132 + 12 * Be32(b, 128)); });
  // Byte 36 starts the signature "acsp" that marks a profile.
  variant("not acsp", monitor, -5, [](auto& b) { b[36] = 'x'; });
  // Byte 12 holds the device class, and byte 20 in the next cases holds the connection space.
  variant("printer class", monitor, -6, [](auto& b) { std::memcpy(&b[12], "prtr", 4); });
  variant("monitor with Lab", monitor, -6, [](auto& b) { std::memcpy(&b[20], "Lab ", 4); });
  variant("scanner with CMYK connection", monitor, -7, [](auto& b) { std::memcpy(&b[12], "scnr", 4), std::memcpy(&b[20], "CMYK", 4); });
  variant("huge tag count", monitor, -3, [](auto& b) { PutBe32(b, 128, 0x10000000); });
  // Moves the start of the tag to 4 bytes before the end of the file, too little room for an XYZ
  // tag.
  variant("tag beyond the file", monitor, -3, [&](auto& b) { PutBe32(b, TagEntry(b, "rXYZ") + 4, static_cast<uint32_t>(b.size() - 4)); });
  // Renaming the entry hides the tag while the file layout stays intact.
  variant("no white point", monitor, -7, [&](auto& b) { std::memcpy(&b[TagEntry(b, "wtpt")], "xxxx", 4); });
  // The entry count of a curve lies 8 bytes into the tag, after its type and a reserved field.
  variant("curve count beyond the tag", monitor, -7, [&](auto& b) { PutBe32(b, Be32(b, TagEntry(b, "gTRC") + 4) + 8, 0x7FFFFFFF); });
  // 200 points on each of three axes would need 200 * 200 * 200 * 3 values, far more than the tag
  // holds.
  variant("grid beyond the tag", scanner, -3, [&](auto& b) { b[a2b0 + 10] = 200; });
  // One point leaves no interval to interpolate over.
  variant("one grid point", scanner, -7, [&](auto& b) { b[a2b0 + 10] = 1; });
  variant("four outputs", scanner, -7, [&](auto& b) { b[a2b0 + 9] = 4; });
  // In a 16-bit table, bytes 48 and 49 hold the number of entries in each input curve.
  variant("no input entries", scanner, -7, [&](auto& b) { b[a2b0 + 48] = 0, b[a2b0 + 49] = 0; });
  for (const Case& c : cases) {
    // A fresh set for each case, so no result can come from an earlier one.
    ParamSet p;
    EXPECT_EQ(cil_Create_CST_Param_ProfData(&p.set, c.bytes.data(), c.bytes.size()), c.expected) << c.what;
    EXPECT_EQ(p.set.kind, kCstUnusable) << c.what;
  }
  // A version 4 monitor profile keeps its curves as "para": a curve of another type is refused.
  const std::vector<uint8_t> v4 = Bytes(icctest::MatrixMonitor(Curve::kGamma22, true).h);
  ParamSet p;
  EXPECT_EQ(cil_Create_CST_Param_ProfData(&p.set, v4.data(), v4.size()), -7);
  EXPECT_EQ(cil_Create_CST_Param_ProfData(nullptr, monitor.data(), monitor.size()), -1);
}

// The conversion of one pixel written straight from the set's curves, matrix, white cell and 3-D
// table: the pixel tables the engine folds from them must give exactly these bytes.
void ReferencePixel(const CstParam& set, const BYTE* bgr, BYTE* out) {
  // Input bytes are B, G, R but the curves are ordered R, G, B, hence the reversed indexes. From
  // here on axis 0 is red.
  const int64_t lin[3] = {set.curve[0][bgr[2]], set.curve[1][bgr[1]], set.curve[2][bgr[0]]};
  // The top 4 bits of a linear value choose one of 16 cells, and the low 12 bits are the position
  // inside it: 61680 (0xF0F0) is cell 15, fraction 240.
  const int64_t f[3] = {lin[0] & 0xFFF, lin[1] & 0xFFF, lin[2] & 0xFFF};
  // Tetrahedral interpolation: the corners from 0 to 7 in the order of falling fractions.
  auto tetra = [&](auto corner, int64_t rgb[3]) {
    int axis[3] = {0, 1, 2};
    // A stable sort keeps equal fractions in axis order. The order among ties does not change the
    // result, because the corner between them gets weight 0.
    std::stable_sort(axis, axis + 3, [&](int a, int b) { return f[a] > f[b]; });
    for (int ch = 0; ch < 3; ++ch) {
      int vertex = 0;
      // The four weights add up to 4096. With fractions 1000, 3000, 2000 they are 1096 for corner
      // 0 and 1000 each for corners 2, 3 and 7.
      int64_t sum = (4096 - f[axis[0]]) * corner(0, ch);
      for (int k = 0; k < 3; ++k) {
        // Steps to the next corner along the axis with the next largest fraction: bit 4 is red, 2
        // green, 1 blue. After three steps the corner is 7.
        vertex |= 4 >> axis[k];
        sum += (f[axis[k]] - (k < 2 ? f[axis[k + 1]] : 0)) * corner(vertex, ch);
      }
      // The weights carry 12 bits and the corners 16, so shifting by 16 leaves a 12-bit index for
      // the sRGB curve: 65535 * 4096 gives 4095.
      rgb[ch] = std::clamp<int64_t>(sum >> 16, 0, 4095);
    }
  };
  int64_t rgb[3];
  if (set.kind == kCstTable) {
    // The table has 17 points per axis, one more than the 16 cells, so the upper corners of cell
    // 15 still exist.
    const size_t stride[3] = {17 * 17 * 3, 17 * 3, 3};
    const WORD* cell = set.dlut + (lin[0] >> 12) * stride[0] + (lin[1] >> 12) * stride[1] + (lin[2] >> 12) * stride[2];
    tetra([&](int v, int ch) -> int64_t { return cell[(v & 4 ? stride[0] : 0) + (v & 2 ? stride[1] : 0) + (v & 1 ? stride[2] : 0) + ch]; }, rgb);
  } else if (set.whiteCorrection != 0 && lin[0] > 0xEFFF && lin[1] > 0xEFFF && lin[2] > 0xEFFF) {
    // This branch needs all three inputs above 0xEFFF, that is, in the top cell of each axis. The
    // corrected corners then replace the matrix.
    tetra([&](int v, int ch) -> int64_t { return set.whiteOut[v][ch]; }, rgb);
  } else {
    for (int row = 0; row < 3; ++row) {
      int64_t sum = 0;
      // Matrix entries have 16 fractional bits, where 65536 is 1.0. Dropping 2 before the product
      // is part of the arithmetic to be matched, since it loses the low bits of each coefficient.
      for (int col = 0; col < 3; ++col) sum += int64_t{set.matrix[row][col] >> 2} * lin[col];
      // A coefficient of 1.0 on full input gives 16384 * 65535 >> 18 = 4095. Negative sums clamp
      // to 0 and overshoots to 4095.
      rgb[row] = std::clamp<int64_t>(sum >> 18, 0, 4095);
    }
  }
  // Results are computed in R, G, B order and stored as B, G, R.
  for (int ch = 0; ch < 3; ++ch) out[2 - ch] = XYZ2sRGBTrc()[rgb[ch]];
}

TEST(CstConvert, PixelTablesGiveTheSetsOwnArithmetic) {
  std::vector<std::vector<uint8_t>> profiles;
  for (Curve curve : {Curve::kGamma22, Curve::kTabulated, Curve::kIdentity})
    profiles.push_back(Bytes(icctest::MatrixMonitor(curve).h));
  profiles.push_back(Bytes(icctest::TableScanner(Lut::kLut16, true, 17).h));
  profiles.push_back(Bytes(icctest::TableScanner(Lut::kLut16, false, 9).h));
  profiles.push_back(Bytes(icctest::TableScanner(Lut::kLut8, true, 9).h));
  // Matrices that send outputs far beyond 0..4095: up to the widest spread the packed sums hold, and
  // beyond it (wider than four times white, or all far below black), with and without the white
  // correction.
  struct Wide {
    LONG kelvin;
    double row[3];    // output R's coefficients; G and B take them rotated
    WORD curveFloor;  // the least linear value of every input
    // Whether matrixPacked must be set once the pixel tables are rebuilt.
    bool packed;
  };
  // The two packed rows span 2.0 + 1.9 and 1.95 + 1.95, 3.9 times white each. The next two span
  // 4.5 and 9.0. The last spans about 2.5 but lies wholly between -5.0 and -2.5.
  const Wide wide[] = {{6500, {2.0, -1.9, 0.0}, 0, true},      {9300, {1.95, -1.95, 0.0}, 0, true},
                       {6500, {2.5, -2.0, 0.0}, 0, false},     {5000, {-2.5, 4.0, 2.5}, 0, false},
                       {6500, {-4.0, -1.0, 0.0}, 0x8000, false}};
  // Sized once for the profiles, the 15 white point and gamma pairs and the wide matrices. If the
  // vector grew, it would copy the sets and run the destructor on originals whose pointers the
  // copies still hold.
  std::vector<ParamSet> sets(profiles.size() + 15 + std::size(wide));
  for (size_t i = 0; i < profiles.size(); ++i)
    ASSERT_EQ(cil_Create_CST_Param_ProfData(&sets[i].set, profiles[i].data(), profiles[i].size()), 0);
  size_t next = profiles.size();
  for (LONG kelvin : {5000, 6500, 9300})
    for (LONG gamma : {10, 14, 18, 22, 26}) ASSERT_EQ(cil_Create_CST_Param_WpGm(&sets[next++].set, kelvin, gamma), 0);
  for (const Wide& w : wide) {
    ParamSet& p = sets[next++];
    ASSERT_EQ(cil_Create_CST_Param_WpGm(&p.set, w.kelvin, 22), 0);
    // Each row is the one above it shifted right by one, so row[0] always falls on the diagonal:
    // output G takes row[2], row[0], row[1].
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) p.set.matrix[row][col] = static_cast<LONG>(w.row[(col + 3 - row) % 3] * 65536);
    for (auto& curve : p.set.curve) std::for_each(curve, curve + 256, [&](WORD& v) { v = std::max(v, w.curveFloor); });
    // The pixel tables are folded from the matrix and curves, so they must be rebuilt after either
    // is changed by hand. Otherwise Convert would still use the old numbers.
    MakeCstPixelTables(&p.set);
    ASSERT_EQ(p.set.pixel.matrixPacked, w.packed) << w.row[0] << ", " << w.row[1] << ", " << w.row[2];
  }
  // Every channel value in every position, the colours of a photo and the corner near white.
  std::vector<BYTE> in = TestColours();
  const std::vector<uint8_t> photo = pixeltest::MakeRaster(pixeltest::Raster::kPhoto, 64, 64, 3);
  in.insert(in.end(), photo.begin(), photo.end());
  for (int b = 0; b < 256; b += 5)
    for (int g = 0; g < 256; g += 3) in.insert(in.end(), {BYTE(b), BYTE(g), BYTE(255 - (b + g) % 256)});
  // All 4096 combinations of 240 to 255, so that the white cell is crossed in many orders of the
  // fractions.
  for (int v = 0; v < 16 * 16 * 16; ++v) in.insert(in.end(), {BYTE(240 + v % 16), BYTE(240 + v / 16 % 16), BYTE(240 + v / 256)});
  for (const ParamSet& p : sets) {
    const std::vector<BYTE> out = Convert(p.set, in);
    for (size_t i = 0; i < in.size(); i += 3) {
      BYTE expected[3];
      ReferencePixel(p.set, &in[i], expected);
      ASSERT_EQ(std::vector<BYTE>(out.begin() + i, out.begin() + i + 3), std::vector<BYTE>(expected, expected + 3))
          << "kind " << p.set.kind << ", pixel " << i / 3 << " (" << int(in[i]) << ", " << int(in[i + 1]) << ", " << int(in[i + 2]) << ")";
    }
  }
}

TEST(CstProfile, ScannerWithOnlyMatrixTagsUsesTheMatrix) {
  std::vector<uint8_t> b = Bytes(icctest::MatrixMonitor(Curve::kGamma22).h);
  // Changes only the device class. The file still has no A2B0 table, so the scanner must fall back
  // on the matrix and curves.
  std::memcpy(&b[12], "scnr", 4);
  ParamSet p;
  ASSERT_EQ(cil_Create_CST_Param_ProfData(&p.set, b.data(), b.size()), 0);
  EXPECT_EQ(p.set.kind, kCstMatrix);
  EXPECT_EQ(p.set.dlut, nullptr);
}

}  // namespace

namespace {

class CstProfileFile : public kvt::test::SandboxTest {
 protected:
  // Writes bytes as c:\profiles\<name> and returns the request that names it.
  CstProfileRequest Put(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = std::string("c:\\profiles\\") + name;
    // Each char is widened to one UTF-16 unit, which is right for ASCII names only.
    WriteHostFile(kvt::HostPath(std::u16string(path.begin(), path.end())), std::string(bytes.begin(), bytes.end()));
    CstProfileRequest r{};
    // The extra byte copies the terminating zero; the path including it must fit in profilePath.
    std::memcpy(r.profilePath, path.c_str(), path.size() + 1);
    return r;
  }
};

TEST_F(CstProfileFile, ReadsTheFileTheRequestNames) {
  const std::vector<uint8_t> scanner = Bytes(icctest::TableScanner(Lut::kLut16, true, 9).h);
  ParamSet p;
  const CstProfileRequest good = Put("scan.icc", scanner);
  ASSERT_EQ(cil_Create_CST_Param_Prof(&p.set, &good), 0);
  EXPECT_EQ(p.set.kind, kCstTable);
  ParamSet q;
  // The first 1000 bytes keep the header, but the tables they refer to are cut off.
  const CstProfileRequest shortFile = Put("short.icc", std::vector<uint8_t>(scanner.begin(), scanner.begin() + 1000));
  EXPECT_EQ(cil_Create_CST_Param_Prof(&q.set, &shortFile), -3);
  CstProfileRequest missing{};
  // 20 characters and the terminating zero.
  std::memcpy(missing.profilePath, "c:\\profiles\\none.icc", 21);
  EXPECT_EQ(cil_Create_CST_Param_Prof(&q.set, &missing), -2);
  CstProfileRequest unterminated;
  // Fills the whole field, so no terminating zero exists. The call must notice this and answer as
  // for a file that cannot be opened.
  std::memset(unterminated.profilePath, 'a', sizeof unterminated.profilePath);
  EXPECT_EQ(cil_Create_CST_Param_Prof(&q.set, &unterminated), -2);
  EXPECT_EQ(cil_Create_CST_Param_Prof(nullptr, &good), -1);
}

}  // namespace

namespace {

TEST(CstProfile, DamagedProfilesNeverReadOutsideTheirBytes) {
  // Random byte damage in the header, the tag table and the tags: any answer but a crash (the
  // address sanitizer watches the reads).
  const std::vector<uint8_t> originals[] = {Bytes(icctest::MatrixMonitor(Curve::kTabulated).h),
                                            Bytes(icctest::TableScanner(Lut::kLut16, false, 5).h),
                                            Bytes(icctest::TableScanner(Lut::kLut8, true, 3).h)};
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
  pixeltest::Lcg rng{2024};
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::vector<uint8_t> b = originals[iteration % 3];
    // The top two bits give 0 to 3, so one to four bytes are hit.
    const int hits = 1 + static_cast<int>(rng.Next() >> 30);
    for (int h = 0; h < hits; ++h) {
      // Half the damage lands in the first 300 bytes, where the header, tag table and tag heads are.
      const size_t at = (rng.Next() >> 31) ? (rng.Next() >> 8) % std::min<size_t>(300, b.size()) : (rng.Next() >> 8) % b.size();
      b[at] = static_cast<uint8_t>(rng.Next() >> 24);
    }
    // About half of the profiles are also cut at a random length, which may be 0.
    if (rng.Next() >> 31) b.resize((rng.Next() >> 8) % b.size());
    ParamSet p;
    const int rc = cil_Create_CST_Param_ProfData(&p.set, b.data(), b.size());
    // -1 and -2 are left out because the set pointer is valid and no file is opened.
    ASSERT_TRUE(rc == 0 || rc == -3 || rc == -5 || rc == -6 || rc == -7 || rc == -8) << rc;
    // A damaged profile can still be accepted. Converting with it checks that the tables built
    // from such values also keep every lookup within bounds.
    if (rc == 0) {
      const std::vector<BYTE> in = TestColours();
      Convert(p.set, in);
    }
  }
}

}  // namespace

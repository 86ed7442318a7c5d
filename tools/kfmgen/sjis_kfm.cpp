/*
 * Measures a FreeType face and lays the result out as a little-endian KFM block. BuildShiftJisKfm
 * first sorts the widths of the code page's characters into a single-byte table and runs of
 * double-byte codes, then appends header, metrics, tables and names to a Block. Offsets of later
 * sections are written as zero and patched when their section begins, so appends and patches must
 * stay in step.
 */
#include "sjis_kfm.h"

#include <cstdio>

#include "cp932_chars.h"

namespace kfmgen {
namespace {

constexpr long kUnitsPerEm = 1000;
constexpr uint32_t kBase = 6;  // offsets inside the block count from here
constexpr uint32_t kHeaderSize = 87;
constexpr uint8_t kFirst = 0x20, kLast = 0xDF;  // ASCII and half-width katakana
constexpr uint8_t kCharSetShiftJis = 128;
constexpr uint8_t kModernFixedPitch = 0x30;
constexpr uint8_t kDefaultByte = 0xA5;  // the half-width middle dot

class Block {
 public:
  void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) { u8(v), u8(v >> 8); }
  void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void text(const std::string& s) {
    for (char c : s) u8(static_cast<uint8_t>(c));
    u8(0);
  }
  // Overwrites four bytes that must already be there. The position counts from the start of the
  // block, unlike the offsets from here(), which count from kBase.
  void patch32(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // Needs at least kBase bytes in the block, or the unsigned subtraction wraps.
  uint32_t here() const { return static_cast<uint32_t>(bytes_.size()) - kBase; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Adding half the divisor rounds to the nearest unit: 1366 units of 2048 give 1367024 / 2048 =
// 667, where plain division would give 666.
long Scaled(long units, long unitsPerEm) { return (units * kUnitsPerEm + unitsPerEm / 2) / unitsPerEm; }

// The advance of a character in 1/1000 em, 0 when the face has no glyph for it.
uint16_t WidthOf(FT_Face face, char16_t c) {
  const FT_UInt glyph = FT_Get_Char_Index(face, c);
  // Glyph 0 stands for a missing character. Without scaling, the advance comes in font units,
  // which is what Scaled expects.
  if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
  return static_cast<uint16_t>(Scaled(face->glyph->advance.x, face->units_per_EM));
}

// The top of a character's outline in 1/1000 em, or the fallback when the face lacks it.
int16_t TopOf(FT_Face face, char c, long fallback) {
  const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
  if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return static_cast<int16_t>(fallback);
  return static_cast<int16_t>(Scaled(face->glyph->metrics.horiBearingY, face->units_per_EM));
}

struct WidthRange {
  uint16_t low, high, width;
};

}  // namespace

std::vector<uint8_t> BuildShiftJisKfm(FT_Face face, const ShiftJisFont& font, std::string* error) {
  const std::vector<Cp932Char> chars = Cp932Characters();
  // Scaled divides by the units per em, so zero has to be turned away before anything is measured.
  if (chars.empty() || face->units_per_EM == 0) {
    *error = chars.empty() ? "no CP932 conversion" : "the face has no units per em";
    return {};
  }
  uint16_t widths[kLast - kFirst + 1] = {};
  std::vector<WidthRange> ranges;
  long sum = 0, count = 0, maximum = 0;
  for (const Cp932Char& c : chars) {
    const uint16_t w = WidthOf(face, c.ch);
    maximum = w > maximum ? w : maximum;
    // Double-byte codes start at 0x8140, so this test separates them from the single bytes. Bytes
    // 0x7F to 0xA0 are not in the list and keep width 0.
    if (c.code <= kLast) {
      widths[c.code - kFirst] = w;
      // Missing glyphs are not counted, so they do not pull the average down. The maximum above
      // also takes in the double-byte characters.
      sum += w, count += w != 0;
    } else if (w != 0) {
      // Because the codes ascend, only the last run can grow. Codes 0x817E and 0x8180 never share
      // one, as 0x7F is no trail byte, and a missing glyph also ends a run.
      if (!ranges.empty() && ranges.back().high + 1 == c.code && ranges.back().width == w) ranges.back().high = c.code;
      else ranges.push_back({c.code, c.code, w});
    }
  }
  const long ascent = Scaled(face->ascender, face->units_per_EM);
  const long internal = Scaled(face->ascender - face->descender, face->units_per_EM) - kUnitsPerEm;
  const long average = count != 0 ? (sum + count / 2) / count : maximum / 2;

  Block b;
  b.u16(0x100);  // version
  b.u32(0);      // size, patched below
  b.u16(0x81);   // vector device font
  b.u16(10);     // point size
  b.u16(600), b.u16(600);
  b.u16(static_cast<uint32_t>(ascent)), b.u16(static_cast<uint32_t>(internal)), b.u16(0);
  b.u8(0), b.u8(0), b.u8(0);  // italic, underline, strike-out
  b.u16(400);
  b.u8(kCharSetShiftJis);
  b.u16(0), b.u16(1000);  // pixel width and height
  b.u8(kModernFixedPitch);
  b.u16(static_cast<uint32_t>(average)), b.u16(static_cast<uint32_t>(maximum));
  // The last two are stored relative to the first character: 0xA5 - 0x20 = 0x85, and 0 for the
  // space.
  b.u8(kFirst), b.u8(kLast), b.u8(kDefaultByte - kFirst), b.u8(' ' - kFirst);
  b.u16(0);  // width bytes
  b.u32(0);  // device name
  // Adding kBase back turns the offset into the absolute position that patch32 takes.
  const uint32_t faceField = b.here() + kBase;
  b.u32(0), b.u32(0), b.u32(0), b.u16(30);
  const uint32_t extendedField = b.here() + kBase;
  b.u32(0), b.u32(0), b.u32(0), b.u32(0), b.u32(0);
  const uint32_t driverInfoField = b.here() + kBase;
  b.u32(0), b.u32(0);
  // Catches a header field added, dropped or resized without the rest being adjusted.
  if (b.bytes().size() != kHeaderSize) {
    *error = "header size";
    return {};
  }
  b.patch32(extendedField, b.here());
  // The fallbacks are shares of the ascent: 880 gives 770 for the capitals and 550 for the small
  // letters.
  const int16_t cap = TopOf(face, 'H', ascent * 7 / 8), xHeight = TopOf(face, 'x', ascent * 5 / 8);
  const auto descent = static_cast<int16_t>(Scaled(-face->descender, face->units_per_EM));
  const int16_t extended[26] = {52,   10,  0,   1000, 1,   32767, 1000, cap, xHeight, cap, descent, 0, -350,
                                140,  600, 600, 100,  50,  0,     0,    0,   0,       300, 50,      0, 0};
  for (int16_t v : extended) b.u16(static_cast<uint16_t>(v));
  b.patch32(extendedField + 4, b.here());  // width table
  for (uint16_t w : widths) b.u16(w);
  b.patch32(faceField, b.here());
  b.text(font.face);
  b.text(font.face);
  b.patch32(driverInfoField, b.here());
  char id[8];
  std::snprintf(id, sizeof id, "%04X", font.deviceId);
  b.text(id);
  // Wide-width extension: the range-width table, no areas, no single widths.
  const uint32_t extension = b.here();
  b.patch32(driverInfoField + 4, extension);
  for (int i = 0; i < 18; ++i) b.u8(0);
  const uint32_t rangeTable = b.here();
  b.u16(static_cast<uint32_t>(ranges.size()));
  for (const WidthRange& r : ranges) b.u16(r.low), b.u16(r.high), b.u16(r.width);
  const uint32_t areaTable = b.here();
  b.u32(0), b.u16(0);
  const uint32_t singleTable = b.here();
  b.u16(0);
  // The three offsets fill bytes 6 to 17 of the 18 zero bytes reserved above.
  b.patch32(kBase + extension + 6, rangeTable);
  b.patch32(kBase + extension + 10, areaTable);
  b.patch32(kBase + extension + 14, singleTable);
  if (b.here() > 0xFFFF) {
    *error = "the block outgrows the 16-bit offsets the width reader takes";
    return {};
  }
  // The size covers the whole block, including the first kBase bytes, so it is set after the last
  // append.
  b.patch32(2, static_cast<uint32_t>(b.bytes().size()));
  return b.bytes();
}

}  // namespace kfmgen

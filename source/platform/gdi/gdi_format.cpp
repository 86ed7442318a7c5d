/*
 * Converts between colours, carried as 0x00RRGGBB, and the values a bitmap stores at each depth. A
 * bitmap keeps one DWORD per pixel whatever its depth; the packed row layout comes in when LoadDib
 * and StoreDib move pixels from and to a DIB section's bytes. Up to 8 bits a value is an index
 * into the bitmap's colour table, so a colour is matched by searching that table; above that its
 * bits are rearranged. The 8-bit system palette is built once, on first use, and then shared.
 */
#include "platform/gdi/gdi_format.h"

#include <array>

namespace kvt::gdi {
namespace {

// These fill indexes 0-9 and kStaticHigh fills 246-255, facing each other from both ends: black at
// 0 meets white at 255, dark red at 1 meets cyan at 254.
constexpr std::array<DWORD, 10> kStaticLow = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                              0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
constexpr std::array<DWORD, 10> kStaticHigh = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                               0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// The 16 colours of a 4-bit display.
constexpr std::array<DWORD, 16> kVga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::vector<DWORD> BuildSystemPalette() {
  std::vector<DWORD> table(256, 0);
  for (size_t i = 0; i < kStaticLow.size(); ++i) table[i] = kStaticLow[i];
  for (size_t i = 0; i < kStaticHigh.size(); ++i) table[246 + i] = kStaticHigh[i];
  // Indexes 20-235: the 6 x 6 x 6 cube; cube entry k and 215 - k are inverses, as are 20 + k and 235 - k.
  // The cube's corners are static colours already: their places take grey pairs, so that every colour
  // has one index (black 0, white 255) and a colour-to-monochrome test by index holds.
  BYTE cornerGrey = 2;
  for (DWORD k = 0; k < 216; ++k) {
    const DWORD r = k / 36, g = k / 6 % 6, b = k % 6;
    const bool corner = (r == 0 || r == 5) && (g == 0 || g == 5) && (b == 0 || b == 5);
    // The corners below 108 are k = 0, 5, 30 and 35; they take greys 2, 14, 26 and 38, and each
    // fills the opposite corner's place too: k = 35 puts 38 at index 55 and 217 at index 200.
    // Corners from 108 up match neither branch, since a write there would undo that.
    if (corner && k < 108) {
      table[20 + k] = Rgb(cornerGrey, cornerGrey, cornerGrey);
      table[235 - k] = Rgb(255 - cornerGrey, 255 - cornerGrey, 255 - cornerGrey);
      cornerGrey = static_cast<BYTE>(cornerGrey + 12);
    } else if (!corner) {
      table[20 + k] = Rgb(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51));
    }
  }
  // Indexes 10-19 and their inverses 245-236: greys between the cube's levels.
  for (DWORD j = 0; j < 10; ++j) {
    // Runs from 8 to 116, with inverses from 247 down to 139. None of these equals a corner grey
    // or a cube grey, which is a multiple of 51.
    const BYTE v = static_cast<BYTE>(8 + j * 12);
    table[10 + j] = Rgb(v, v, v);
    table[245 - j] = Rgb(255 - v, 255 - v, 255 - v);
  }
  return table;
}

// The squared distance over three channels is at most 3 * 255 * 255 = 195075, which fits an int
// and stays below the starting value in NearestIndex.
int Distance(DWORD a, DWORD b) {
  const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

DWORD ValueMask(const Bitmap& bitmap) {
  switch (bitmap.bitsPixel) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: return bitmap.rgb555 ? 0x7FFF : 0xFFFF;
    default: return 0xFFFFFF;
  }
}

bool IsIndexed(WORD bitsPixel) { return bitsPixel <= 8; }

const std::vector<DWORD>& SystemPalette() {
  static const std::vector<DWORD> table = BuildSystemPalette();
  return table;
}

std::vector<DWORD> DeviceColorTable(WORD bitsPixel) {
  switch (bitsPixel) {
    case 1: return {0x000000, 0xFFFFFF};
    case 4: return {kVga.begin(), kVga.end()};
    case 8: return SystemPalette();
    default: return {};
  }
}

// The strict comparison keeps the lowest index among equal distances, and an exact match ends the
// search. An empty table gives 0.
DWORD NearestIndex(const std::vector<DWORD>& table, DWORD rgb) {
  DWORD best = 0;
  int bestDistance = 1 << 30;
  for (DWORD i = 0; i < table.size(); ++i) {
    const int d = Distance(table[i], rgb);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

DWORD ColorOfValue(const Bitmap& bitmap, DWORD value) {
  // An index beyond the colour table reads as black.
  if (IsIndexed(bitmap.bitsPixel)) return value < bitmap.colors.size() ? bitmap.colors[value] : 0;
  if (bitmap.bitsPixel == 16) {
    if (bitmap.rgb555) return RgbOf555(value);
    const DWORD r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
    // Each channel's top bits are repeated below it so that the full range is reached: a red of 31
    // becomes 255, not 248, and 16 becomes 132.
    return Rgb(static_cast<BYTE>(r << 3 | r >> 2), static_cast<BYTE>(g << 2 | g >> 4), static_cast<BYTE>(b << 3 | b >> 2));
  }
  return value & 0xFFFFFF;
}

DWORD ValueOfColor(const Bitmap& bitmap, DWORD rgb) {
  if (IsIndexed(bitmap.bitsPixel)) return NearestIndex(bitmap.colors, rgb);
  if (bitmap.bitsPixel == 16) {
    if (bitmap.rgb555) return Value555Of(rgb);
    // Keeps the top 5, 6 and 5 bits without rounding: 0xFF8040 gives 31, 32 and 8, packed as
    // 0xFC08.
    return ((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F);
  }
  return rgb & 0xFFFFFF;
}

bool SizeFits(LONG width, LONG height) {
  constexpr LONG kLargestSide = 32768;
  constexpr long long kMostPixels = 64LL << 20;
  // 32768 x 2048 is exactly the limit and passes; one more row is refused.
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
         static_cast<long long>(width) * height <= kMostPixels;
}

// The size is not checked here, so callers need SizeFits first: a negative side would turn into a
// huge count.
Bitmap MakeBitmap(LONG width, LONG height, WORD bitsPixel) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bitsPixel = bitsPixel;
  bitmap.pixels.assign(static_cast<size_t>(width) * height, 0);
  bitmap.colors = DeviceColorTable(bitsPixel);
  return bitmap;
}

DWORD ResolveColor(const DcState& state, COLORREF color) {
  // A high byte of 1 marks a palette index in the low 16 bits: 0x0100000D is entry 13, red in the
  // default palette. A missing palette or entry gives black. With another high byte that byte is
  // dropped and the rest is read as a plain colour.
  if ((color >> 24) == 0x01) {
    const Palette* palette = FindPalette(state.palette);
    const WORD index = static_cast<WORD>(color & 0xFFFF);
    if (palette == nullptr || index >= palette->entries.size()) return 0;
    const PALETTEENTRY& e = palette->entries[index];
    return Rgb(e.peRed, e.peGreen, e.peBlue);
  }
  return RgbOfColorRef(color & 0xFFFFFF);
}

// The leftmost pixel sits in the highest bits: at 1 bit, pixel 10 is bit 5 of byte 1. Wider pixels
// have their low byte first, so 24 and 32 bits read blue, green, red; the fourth byte at 32 bits
// is ignored.
DWORD PackedValue(const BYTE* row, LONG x, WORD bitCount) {
  switch (bitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
    case 8: return row[x];
    case 16: return static_cast<DWORD>(row[x * 2] | row[x * 2 + 1] << 8);
    case 24: return Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default: return Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
  }
}

// The inverse of PackedValue. Below 8 bits the byte is shared, so the neighbouring pixels are
// masked and kept; at 32 bits the fourth byte is set to 0.
void PutPackedValue(BYTE* row, LONG x, WORD bitCount, DWORD v) {
  switch (bitCount) {
    case 1: row[x / 8] = static_cast<BYTE>((row[x / 8] & ~(0x80 >> (x % 8))) | (v & 1) << (7 - x % 8)); break;
    case 4:
      row[x / 2] = static_cast<BYTE>(x % 2 == 0 ? (row[x / 2] & 0x0F) | (v & 0xF) << 4 : (row[x / 2] & 0xF0) | (v & 0xF));
      break;
    case 8: row[x] = static_cast<BYTE>(v); break;
    case 16:
      row[x * 2] = static_cast<BYTE>(v);
      row[x * 2 + 1] = static_cast<BYTE>(v >> 8);
      break;
    case 24:
      row[x * 3] = static_cast<BYTE>(v);
      row[x * 3 + 1] = static_cast<BYTE>(v >> 8);
      row[x * 3 + 2] = static_cast<BYTE>(v >> 16);
      break;
    default:
      row[x * 4] = static_cast<BYTE>(v);
      row[x * 4 + 1] = static_cast<BYTE>(v >> 8);
      row[x * 4 + 2] = static_cast<BYTE>(v >> 16);
      row[x * 4 + 3] = 0;
      break;
  }
}

DWORD RgbOf555(DWORD v) {
  const DWORD r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
  return Rgb(static_cast<BYTE>(r << 3 | r >> 2), static_cast<BYTE>(g << 3 | g >> 2), static_cast<BYTE>(b << 3 | b >> 2));
}

// 0xFF8040 gives 31, 16 and 8, packed as 0x7E08; bit 15 stays clear.
DWORD Value555Of(DWORD rgb) { return ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F); }

// Overwrites the pixel values with what the DIB's memory holds now, so changes not yet written by
// StoreDib are lost. Does nothing for a bitmap without such memory.
void LoadDib(Bitmap& bitmap) {
  if (!bitmap.dibBits) return;
  for (LONG y = 0; y < bitmap.height; ++y) {
    // Row 0 is the top one here, but a bottom-up DIB stores it last: with 3 rows, y = 0 is stored
    // row 2.
    const LONG stored = bitmap.dibTopDown ? y : bitmap.height - 1 - y;
    const BYTE* row = bitmap.dibBits.get() + static_cast<size_t>(stored) * bitmap.dibStride;
    DWORD* out = &bitmap.pixels[static_cast<size_t>(y) * bitmap.width];
    for (LONG x = 0; x < bitmap.width; ++x) out[x] = PackedValue(row, x, bitmap.bitsPixel);
  }
}

void StoreDib(Bitmap& bitmap) {
  if (!bitmap.dibBits) return;
  for (LONG y = 0; y < bitmap.height; ++y) {
    const LONG stored = bitmap.dibTopDown ? y : bitmap.height - 1 - y;
    BYTE* row = bitmap.dibBits.get() + static_cast<size_t>(stored) * bitmap.dibStride;
    const DWORD* in = &bitmap.pixels[static_cast<size_t>(y) * bitmap.width];
    for (LONG x = 0; x < bitmap.width; ++x) PutPackedValue(row, x, bitmap.bitsPixel, in[x]);
  }
}

// Ten pixels at 24 bits are 240 bits, rounded up to 8 words of 32 bits: 32 bytes.
size_t DibStride(LONG width, WORD bitCount) { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }

}  // namespace kvt::gdi

/*
 * Turns an ALLA bit stream back into packed pixels, reading bits from the most significant end of
 * each byte. The main loop takes one symbol at a time: a literal codes a pixel as per-channel
 * differences from its left neighbour, a run copies pixels predicted from already decoded ones,
 * and an escape switches the symbol table or ends the image. Literals and runs both advance
 * through finishPixel, which emits a finished row and swaps the two row buffers.
 */
#include "alla_decoder.h"

#include <algorithm>
#include <cstring>

namespace {

// ReadRun adds the extra bits to the start of a group: bits 111 101 give group 12, and the 6 bits
// 000010 after them give 98 + 2 = 100.
constexpr uint32_t kRunStart[] = {1, 1, 2, 3, 4, 6, 10, 26, 34, 42, 50, 66, 98, 162, 674, 17058};
constexpr int kRunExtra[] = {0, 0, 0, 0, 1, 2, 4, 3, 3, 3, 4, 5, 6, 9, 14};
constexpr int kDiffStart[] = {0, 1, -1, 2, 4, 8, 16, 48, 80};
constexpr int kDiffExtra[] = {0, 0, 0, 1, 2, 3, 5, 5, 6};
// The longest run one code can hold, 674 + 16383; a longer run arrives as several pieces.
constexpr uint32_t kMaxPiece = 17057;

class BitReader {
 public:
  explicit BitReader(const std::vector<uint8_t>& d) : data_(d) {}
  bool Bit(int* b) {
    if (pos_ >= data_.size() * 8) return false;
    *b = (data_[pos_ / 8] >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return true;
  }
  bool Bits(int n, uint32_t* v) {
    *v = 0;
    for (int i = 0; i < n; ++i) {
      int b;
      if (!Bit(&b)) return false;
      *v = (*v << 1) | static_cast<uint32_t>(b);
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

enum { kLiteral = 0, kEscape = 6 };

// Symbols: table 0 has run 1 = "0", literal = "10"; table 1 the other way round; then 110, 111xx.
bool ReadSymbol(BitReader& r, int table, int* sym) {
  int b;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = table == 0 ? 1 : kLiteral, true;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = table == 0 ? kLiteral : 1, true;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = 2, true;
  uint32_t v;
  if (!r.Bits(2, &v)) return false;
  *sym = 3 + static_cast<int>(v);
  return true;
}

bool ReadRun(BitReader& r, uint32_t* n) {
  uint32_t p;
  if (!r.Bits(2, &p)) return false;
  if (p == 0) return *n = 1, true;
  int b;
  if (!r.Bit(&b)) return false;
  int g = static_cast<int>(p << 1 | static_cast<uint32_t>(b));
  if (g == 7) {
    uint32_t q;
    if (!r.Bits(3, &q)) return false;
    g = 7 + static_cast<int>(q);
  }
  uint32_t extra;
  if (!r.Bits(kRunExtra[g], &extra)) return false;
  *n = kRunStart[g] + extra;
  return true;
}

bool ReadDiff(BitReader& r, int* d) {
  uint32_t p;
  if (!r.Bits(3, &p)) return false;
  int g = static_cast<int>(p);
  if (g == 7) {
    int b;
    if (!r.Bit(&b)) return false;
    g = 7 + b;
  }
  if (g < 3) return *d = kDiffStart[g], true;
  int sign;
  uint32_t extra;
  if (!r.Bit(&sign) || !r.Bits(kDiffExtra[g], &extra)) return false;
  // Bits 101 0 001 give group 5, positive, 8 + 1 = 9.
  const int m = kDiffStart[g] + static_cast<int>(extra);
  *d = sign ? -m : m;
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> AllaDecode(const std::vector<uint8_t>& data, int width, int height, int bitsPerPixel) {
  const int inBytes = bitsPerPixel / 8;
  const int step = bitsPerPixel == 8 ? 1 : 4;
  const uint8_t fill = bitsPerPixel == 8 ? 0 : 0xFF;
  const size_t rowLen = static_cast<size_t>(width) * step;
  // The margins are never written, so predictions outside the row read the fill value: back to
  // column -8 at one byte per pixel, and up to column width + 1 at four.
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(8 + rowLen + 12, fill), std::vector<uint8_t>(8 + rowLen + 12, fill)};
  uint8_t* prev = rows[0].data() + 8;
  uint8_t* cur = rows[1].data() + 8;
  std::vector<uint8_t> image;
  int recency[5] = {0, 2, 1, 3, 4};
  int adjust = 0, table = 0, x = 0, rowsDone = 0;
  BitReader r(data);

  auto pixel = [&](int col) { return cur + static_cast<ptrdiff_t>(col) * step; };
  // Predictions of the five context kinds at column col; kind 0 repeats the pixel left of segStart.
  auto context = [&](int kind, int col, int segStart) -> const uint8_t* {
    switch (kind) {
      case 0: return pixel(segStart - 1);
      case 1: return prev + static_cast<ptrdiff_t>(col - 1) * step;
      case 2: return prev + static_cast<ptrdiff_t>(col) * step;
      case 3: return prev + static_cast<ptrdiff_t>(col + 1) * step;
      default: return step == 1 ? cur + col - 8 : prev + static_cast<ptrdiff_t>(col + 2) * step;
    }
  };
  auto finishPixel = [&]() {
    if (++x < width) return;
    for (int i = 0; i < width; ++i) image.insert(image.end(), pixel(i), pixel(i) + inBytes);
    ++rowsDone;
    std::swap(prev, cur);
    x = 0;
  };

  for (;;) {
    int sym;
    if (!ReadSymbol(r, table, &sym)) return std::nullopt;
    if (sym == kEscape) {
      int b;
      if (!r.Bit(&b)) return std::nullopt;
      if (b == 0) {
        table ^= 1;
        continue;
      }
      uint32_t rest;
      // The end marker is accepted only at a row start with the full height decoded.
      if (!r.Bits(2, &rest) || rest != 3 || x != 0 || rowsDone != height) return std::nullopt;
      int pad;
      while (r.Bit(&pad))
        if (pad != 1) return std::nullopt;
      return image;
    }
    if (rowsDone == height) return std::nullopt;
    if (sym == kLiteral) {
      for (int c = 0; c < inBytes; ++c) {
        int d;
        if (!ReadDiff(r, &d)) return std::nullopt;
        // The sum wraps modulo 256: from 0, a difference of -56 gives 200.
        pixel(x)[c] = static_cast<uint8_t>(pixel(x - 1)[c] + d);
      }
      adjust = 0;
      finishPixel();
      continue;
    }
    const int position = sym + adjust;
    if (position > 5) return std::nullopt;
    const int kind = recency[position - 1];
    uint32_t n;
    if (!ReadRun(r, &n)) return std::nullopt;
    // Moves the kind just used to the front, so recently used kinds get the short symbols.
    std::rotate(recency, recency + position - 1, recency + position);
    // After a run shorter than a full piece, the next symbol skips the front kind, so symbol 1
    // means position 2. A full piece leaves symbol 1 free to continue the same kind.
    adjust = n % kMaxPiece != 0 ? 1 : 0;
    int segStart = x;
    for (uint32_t i = 0; i < n; ++i) {
      if (rowsDone == height) return std::nullopt;
      std::memmove(pixel(x), context(kind, x, segStart), static_cast<size_t>(step));
      finishPixel();
      // In a new row the pixels left of the old segStart are not decoded yet, so kind 0 must
      // repeat the margin pixel instead.
      if (x == 0) segStart = 0;
    }
  }
}

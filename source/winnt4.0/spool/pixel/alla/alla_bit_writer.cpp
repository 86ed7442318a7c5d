#include "winnt4.0/spool/pixel/alla/alla_bit_writer.h"

#include <iterator>

namespace {

struct Code {
  DWORD bits;
  DWORD length;
};

// Symbol codes by table; only the literal and run-1 codes differ between the tables.
constexpr Code kSymbolCodes[2][7] = {
    {{0b10, 2}, {0b0, 1}, {0b110, 3}, {0b11100, 5}, {0b11101, 5}, {0b11110, 5}, {0b11111, 5}},
    {{0b0, 1}, {0b10, 2}, {0b110, 3}, {0b11100, 5}, {0b11101, 5}, {0b11110, 5}, {0b11111, 5}},
};

// First run length of each group, and the extra bits that select a length inside it.
constexpr DWORD runGroupTab[] = {1, 1, 2, 3, 4, 6, 10, 26, 34, 42, 50, 66, 98, 162, 674, 17058};
constexpr DWORD runAddBitTab[] = {0, 0, 0, 0, 1, 2, 4, 3, 3, 3, 4, 5, 6, 9, 14};
constexpr int kFirstRunGroup = 2;
constexpr int kFirstLongRunGroup = 7;  // groups from here on have a 6-bit prefix
constexpr DWORD kLongRunPrefixBias = 49;
static_assert(std::size(runAddBitTab) + 1 == std::size(runGroupTab));

// Difference groups: first magnitude (signed bytes; 255 is -1), extra bits, and the group's prefix.
constexpr signed char diffGroupTab[] = {0, 1, -1, 2, 4, 8, 16, 48, 80};
constexpr DWORD diffAddBitTab[] = {0, 0, 0, 1, 2, 3, 5, 5, 6};
constexpr Code kDiffPrefix[] = {{0b000, 3}, {0b001, 3}, {0b010, 3}, {0b011, 3}, {0b100, 3},
                                {0b101, 3}, {0b110, 3}, {0b1110, 4}, {0b1111, 4}};
constexpr int kFirstSignedGroup = 3;  // groups below carry their sign in the prefix
static_assert(std::size(diffGroupTab) == std::size(diffAddBitTab) && std::size(kDiffPrefix) == std::size(diffAddBitTab));

}  // namespace

void QomoHuffEncReset(AllaBitWriter* w, BYTE* out, DWORD capacity) {
  w->out = out;
  w->capacity = out == nullptr ? 0 : capacity;
  w->written = 0;
  w->overflow = false;
}

void putCode(AllaBitWriter* w, int symbol) {
  const Code& c = kSymbolCodes[w->table][symbol];
  putBitsX(w, c.bits, c.length);
}

void putRun(AllaBitWriter* w, DWORD n) {
  if (n == 1) {
    putBitsX(w, 0b00, 2);
    return;
  }
  int g = kFirstRunGroup;
  while (n >= runGroupTab[g + 1]) ++g;
  if (g < kFirstLongRunGroup)
    putBitsX(w, static_cast<DWORD>(g), 3);
  else
    putBitsX(w, static_cast<DWORD>(g) + kLongRunPrefixBias, 6);
  putBitsX(w, n - runGroupTab[g], runAddBitTab[g]);
}

namespace {

// The whole code of each difference -255..255 (index d + 255): the group's prefix, then for the
// signed groups the sign bit and the extra bits.
struct DiffCodes {
  Code codes[511];
  constexpr DiffCodes() : codes() {
    for (int d = -255; d <= 255; ++d) {
      int m = d < 0 ? -d : d;
      bool negative = d < 0;
      if (m > 128) {
        m = 256 - m;
        negative = !negative;
      }
      int g = 0;
      if (m == 1)
        g = negative ? 2 : 1;
      else if (m > 1)
        for (g = kFirstSignedGroup; g + 1 < static_cast<int>(std::size(diffGroupTab)) && m >= diffGroupTab[g + 1];) ++g;
      Code code = kDiffPrefix[g];
      if (g >= kFirstSignedGroup) {
        const DWORD extra = diffAddBitTab[g];
        code.bits = (((code.bits << 1) | (negative ? 1 : 0)) << extra) | static_cast<DWORD>(m - diffGroupTab[g]);
        code.length += 1 + extra;
      }
      codes[d + 255] = code;
    }
  }
};
constexpr DiffCodes kDiffCodes;

}  // namespace

void encodeDiff(AllaBitWriter* w, int d) {
  const Code& code = kDiffCodes.codes[d + 255];
  putBitsX(w, code.bits, code.length);
}

void encodeLiteral(AllaBitWriter* w, const BYTE* pixel, const BYTE* left, DWORD components) {
  // The codes of a pixel (at most 2 + 4 x 11 bits) are joined and appended at once.
  const Code& literal = kSymbolCodes[w->table][kAllaLiteral];
  uint64_t joined = literal.bits;
  DWORD length = literal.length;
  for (DWORD i = 0; i < components; ++i) {
    const Code& code = kDiffCodes.codes[pixel[i] - left[i] + 255];
    joined = (joined << code.length) | code.bits;
    length += code.length;
  }
  if (w->pendingCount + length > 64) flushBytes(w);
  w->pending = (w->pending << length) | joined;
  w->pendingCount += length;
}

void encodeDHT(AllaBitWriter* w) {
  w->table ^= 1;
  putCode(w, kAllaEscape);
  putBitsX(w, 0, 1);
}

void encodeEOI(AllaBitWriter* w) {
  putCode(w, kAllaEscape);
  putBitsX(w, 0b111, 3);
  const DWORD partial = w->pendingCount % 8;
  if (partial > 0) putBitsX(w, (1u << (8 - partial)) - 1, 8 - partial);
  flushBytes(w);
}

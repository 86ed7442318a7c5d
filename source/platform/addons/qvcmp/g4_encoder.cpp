#include "platform/addons/qvcmp/g4_encoder.h"

#include <cstring>

#include "platform/addons/qvcmp/bit_sink.h"

namespace {

struct Code {
  uint16_t bits;
  uint8_t length;
};

// Terminating codes of runs 0-63.
constexpr Code kWhiteTerminating[64] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4},
    {0x13, 5}, {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6},
    {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7},
    {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8},
    {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8},
    {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8}};

constexpr Code kBlackTerminating[64] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12}};

// Make-up codes of runs 64, 128, ... 1728.
constexpr Code kWhiteMakeup[27] = {
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8}, {0x65, 8}, {0x68, 8},
    {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9}, {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9},
    {0xD8, 9}, {0xD9, 9}, {0xDA, 9}, {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9}};

constexpr Code kBlackMakeup[27] = {
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
    {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
    {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
    {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13}};

// Make-up codes shared by both colours for runs 1792, 1856, ... 2560.
constexpr Code kExtendedMakeup[13] = {{0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12},
                                      {0x14, 12}, {0x15, 12}, {0x16, 12}, {0x17, 12}, {0x1C, 12},
                                      {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};

constexpr Code kPass = {0x1, 4};
constexpr Code kHorizontal = {0x1, 3};
// Vertical codes by b1 - a1 + 3: VR3, VR2, VR1, V0, VL1, VL2, VL3.
constexpr Code kVertical[7] = {{0x03, 7}, {0x03, 6}, {0x03, 3}, {0x1, 1}, {0x02, 3}, {0x02, 6}, {0x02, 7}};
constexpr Code kEol = {0x001, 12};

void PutCode(BitSink& sink, Code code) { sink.Put(code.bits, code.length); }

const Code& MakeupCode(int run, bool black) {
  if (run >= 1792) return kExtendedMakeup[(run - 1792) / 64];
  return black ? kBlackMakeup[run / 64 - 1] : kWhiteMakeup[run / 64 - 1];
}

void PutRun(BitSink& sink, int run, bool black) {
  while (run >= 2560 + 64) {
    PutCode(sink, kExtendedMakeup[12]);
    run -= 2560;
  }
  if (run >= 64) {
    PutCode(sink, MakeupCode(run, black));
    run %= 64;
  }
  PutCode(sink, black ? kBlackTerminating[run] : kWhiteTerminating[run]);
}

// The changing elements of a row: the positions whose colour differs from the pixel before them (an
// imaginary white pixel stands before the row), left to right, so the first makes black; then the
// width twice, where the coder's searches stop. A row is read 64 pixels at a time.
class Changes {
 public:
  explicit Changes(int width) : width_(width) { positions_.reserve(static_cast<size_t>(width) + 2); }

  void Read(const uint8_t* bits) {
    positions_.clear();
    const int bytes = (width_ + 7) / 8;
    uint64_t before = 0;  // the last pixel of the previous word, in the top bit
    for (int at = 0; at < bytes; at += 8) {
      uint64_t word = 0;
      if (bytes - at >= 8) {
        std::memcpy(&word, bits + at, 8);
        word = __builtin_bswap64(word);  // the first pixel in the top bit
      } else {
        for (int i = 0; at + i < bytes; ++i) word |= static_cast<uint64_t>(bits[at + i]) << (56 - 8 * i);
      }
      const int x0 = at * 8;
      // A set bit marks a pixel unlike its left neighbour; pixels past the width do not count.
      uint64_t changes = word ^ (word >> 1 | before);
      if (width_ - x0 < 64) changes &= ~(~uint64_t{0} >> (width_ - x0));
      while (changes != 0) {
        const int offset = __builtin_clzll(changes);
        positions_.push_back(x0 + offset);
        changes ^= (uint64_t{1} << 63) >> offset;
      }
      before = word << 63;
    }
    positions_.push_back(width_);
    positions_.push_back(width_);
  }

  // The all-white row above the first.
  void Clear() { positions_.assign(2, width_); }

  int operator[](size_t i) const { return positions_[i]; }
  // The index of the first change after x (x inside the row), searched from `from` on.
  size_t FirstAfter(int x, size_t from) const {
    while (positions_[from] <= x) ++from;
    return from;
  }

 private:
  int width_;
  std::vector<int> positions_;
};

// Codes a row against the one above it. a0 moves only to the right, so each list is walked once; the
// colour at a0 is the parity of the changes up to it (odd: black).
void EncodeRow(BitSink& sink, const Changes& line, const Changes& reference, int width) {
  int a0 = 0;
  bool black = false;  // the colour at a0; the row starts on the imaginary white pixel
  size_t i = 0, j = 0;  // the first change after a0 in the row and in the row above
  for (;;) {
    const int a1 = line[i];
    // b1: the first change above a0 to the other colour than a0's; every other change flips colour,
    // and change j makes black when j is even.
    const size_t b1Index = ((j & 1) == 0) != black ? j : j + 1;
    const int b1 = reference[b1Index];
    const int b2 = b1 < width ? reference[b1Index + 1] : width;
    if (b2 < a1) {
      PutCode(sink, kPass);
      a0 = b2;
    } else if (const int d = b1 - a1; d >= -3 && d <= 3) {
      PutCode(sink, kVertical[d + 3]);
      a0 = a1;
    } else {
      const int a2 = a1 < width ? line[i + 1] : width;
      PutCode(sink, kHorizontal);
      PutRun(sink, a1 - a0, black);
      PutRun(sink, a2 - a1, !black);
      a0 = a2;
    }
    if (a0 >= width) break;
    i = line.FirstAfter(a0, i);
    j = reference.FirstAfter(a0, j);
    black = (i & 1) != 0;
  }
}

}  // namespace

std::vector<uint8_t> G4Encode(const uint8_t* bitmap, int width, int lines, int bytesPerLine) {
  BitSink sink;
  Changes rows[2] = {Changes(width), Changes(width)};
  rows[1].Clear();
  for (int y = 0; y < lines; ++y) {
    Changes& line = rows[y & 1];
    line.Read(bitmap + static_cast<size_t>(y) * bytesPerLine);
    EncodeRow(sink, line, rows[(y & 1) ^ 1], width);
  }
  PutCode(sink, kEol);
  PutCode(sink, kEol);
  sink.Flush();
  return std::move(sink.bytes());
}

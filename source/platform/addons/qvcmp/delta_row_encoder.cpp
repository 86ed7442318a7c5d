/*
 * Codes a bitmap row by row, appending to the caller's vector. EncodeRow finds the stretches that
 * differ from the row above and PutCommand writes them in pieces; a row's commands are collected
 * separately first, because their total length must precede them.
 */
#include "platform/addons/qvcmp/delta_row_encoder.h"

namespace {

constexpr size_t kMaxReplacement = 8;
constexpr size_t kOffsetInCommand = 31;  // 31 in the command byte: more offset bytes follow

// One command: replaces `count` bytes of `row` at `position`, `offset` bytes after the previous one.
void PutCommand(std::vector<uint8_t>& out, size_t offset, const uint8_t* bytes, size_t count) {
  // The top three bits hold count - 1, the low five the offset: 3 bytes at offset 5 give 0x45.
  out.push_back(static_cast<uint8_t>(((count - 1) << 5) | (offset < kOffsetInCommand ? offset : kOffsetInCommand)));
  if (offset >= kOffsetInCommand) {
    // Offset 300 leaves 269, written as 255 and 14; offset 31 leaves 0, which is still written.
    size_t rest = offset - kOffsetInCommand;
    while (rest >= 255) {
      out.push_back(255);
      rest -= 255;
    }
    out.push_back(static_cast<uint8_t>(rest));  // a byte below 255 (0 too) ends the offset
  }
  out.insert(out.end(), bytes, bytes + count);
}

void EncodeRow(const uint8_t* row, const uint8_t* seed, size_t length, std::vector<uint8_t>& out) {
  size_t position = 0;  // first byte after the previous replacement
  size_t x = 0;
  while (x < length) {
    if (row[x] == seed[x]) {
      ++x;
      continue;
    }
    size_t end = x;
    while (end < length && row[end] != seed[end]) ++end;
    // A stretch of 10 bytes becomes a command of 8 and one of 2, the second at offset 0.
    for (size_t start = x; start < end;) {
      const size_t count = end - start < kMaxReplacement ? end - start : kMaxReplacement;
      PutCommand(out, start - position, row + start, count);
      start += count;
      position = start;
    }
    x = end;
  }
}

}  // namespace

bool DeltaRowEncode(const uint8_t* bitmap, int lines, int bytesPerLine, std::vector<uint8_t>& out) {
  const size_t length = static_cast<size_t>(bytesPerLine);
  const std::vector<uint8_t> zeros(length, 0);
  const uint8_t* seed = zeros.data();
  std::vector<uint8_t> coded;
  for (int y = 0; y < lines; ++y) {
    const uint8_t* row = bitmap + static_cast<size_t>(y) * length;
    coded.clear();
    EncodeRow(row, seed, length, coded);
    // Rows coded before the failing one are already in out.
    if (coded.size() > 0xFFFF) return false;
    out.push_back(static_cast<uint8_t>(coded.size() >> 8));
    out.push_back(static_cast<uint8_t>(coded.size()));
    out.insert(out.end(), coded.begin(), coded.end());
    // Points into the bitmap itself, so the bitmap must stay unchanged during coding.
    seed = row;
  }
  return true;
}

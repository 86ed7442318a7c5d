// Little-endian byte output for the model compiler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Appends numbers, raw bytes and padded text to one growing buffer, every number passing through
// u8 with its low byte first. The patch methods overwrite bytes already written, so a caller first
// writes a placeholder and fills it in once the value is known.
class ByteWriter {
 public:
  void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void raw(const uint8_t* b, size_t n) { bytes_.insert(bytes_.end(), b, b + n); }
  // Fixed-width ANSI field, NUL-padded (the text is cut at width).
  void fixedText(const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) u8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
  // Does not grow the buffer: at + 1 must lie below size().
  void patchU16(size_t at, uint32_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void patchU32(size_t at, uint32_t v) {
    patchU16(at, v & 0xFFFF);
    patchU16(at + 2, v >> 16);
  }
  size_t size() const { return bytes_.size(); }
  // The live buffer, not a copy, so a caller may move it out when done.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Splits a KVT command stream into its commands, and reads payload values little- or big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"

namespace kvt::dump {

struct KvtParsedCommand {
  size_t offset;  // of the header in the stream
  uint16_t code;
  const stream::KvtCommandInfo* info;  // null for an unknown code
  const uint8_t* payload;
  uint32_t length;
};

struct KvtIssue {
  size_t offset;
  std::string message;
};

// True when the data starts with a command the stream knows: it is read as a KVT stream, however
// damaged later.
bool StartsAsKvtStream(const uint8_t* data, size_t size);

// Splits the stream; a truncated header or payload ends the split with an issue.
std::vector<KvtParsedCommand> SplitStream(const uint8_t* data, size_t size, std::vector<KvtIssue>& issues);

// Bounds-checked payload reads: values past the payload's end read as 0 (the checker reports them).
class PayloadView {
 public:
  PayloadView(const uint8_t* p, uint32_t n) : p_(p), n_(n) {}
  uint32_t size() const { return n_; }
  bool has(uint64_t offset, uint64_t count) const { return offset + count <= n_; }
  uint8_t u8(uint64_t at) const { return has(at, 1) ? p_[at] : 0; }
  uint16_t u16(uint64_t at) const { return has(at, 2) ? uint16_t(p_[at] | p_[at + 1] << 8) : 0; }
  int16_t i16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(uint64_t at) const {
    return has(at, 4) ? uint32_t(p_[at] | p_[at + 1] << 8 | p_[at + 2] << 16 | uint32_t(p_[at + 3]) << 24) : 0;
  }
  float f32(uint64_t at) const;
  uint32_t be32(uint64_t at) const {
    return has(at, 4) ? uint32_t(uint32_t(p_[at]) << 24 | p_[at + 1] << 16 | p_[at + 2] << 8 | p_[at + 3]) : 0;
  }
  uint16_t be16(uint64_t at) const { return has(at, 2) ? uint16_t(p_[at] << 8 | p_[at + 1]) : 0; }
  float bef32(uint64_t at) const;
  const uint8_t* data() const { return p_; }

 private:
  const uint8_t* p_;
  uint32_t n_;
};

// The two code bytes as text: letters as themselves, other bytes in hex ("A I", "FF D6").
std::string CodeText(uint16_t code);

}  // namespace kvt::dump

// Builds KVT command streams for kvtspool's tests: each command is its two code bytes, the u32
// little-endian payload length and the payload.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kvt::test {

class KvtStream {
 public:
  KvtStream& Command(uint8_t first, uint8_t second, const std::vector<uint8_t>& payload = {}) {
    return Raw(first, second, static_cast<uint32_t>(payload.size()), payload);
  }
  // A header whose length need not match the payload that follows (damaged streams).
  KvtStream& Raw(uint8_t first, uint8_t second, uint32_t length, const std::vector<uint8_t>& payload) {
    bytes_.push_back(first);
    bytes_.push_back(second);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(length >> (8 * i)));
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    return *this;
  }
  KvtStream& Bytes(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // FF F6 enable and FF F4 open with a document name.
  KvtStream& OpenJob(const std::u16string& name = u"doc") {
    Command(0xFF, 0xF6);
    std::vector<uint8_t> text;
    for (char16_t c : name + u'\0') {
      text.push_back(static_cast<uint8_t>(c));
      text.push_back(static_cast<uint8_t>(c >> 8));
    }
    return Command(0xFF, 0xF4, text);
  }
  // FF F3 close and FF F5 disable.
  KvtStream& CloseJob() { return Command(0xFF, 0xF3).Command(0xFF, 0xF5); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Little-endian payload pieces.
inline void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Writes a little-endian value of `bytes` bytes into a record at an offset.
inline void SetAt(std::vector<uint8_t>& record, size_t at, uint32_t value, size_t bytes = 4) {
  for (size_t i = 0; i < bytes; ++i) record.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}
inline void PutF32(std::vector<uint8_t>& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutU32(out, bits);
}
// The big-endian bytes of a float, as device objects carry it.
inline std::vector<uint8_t> BigF32(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits)};
}

// FF ED for a page of the given paper size (0 x 0: the paper's own): colour mode 2, bin 1, paper 3.
inline std::vector<uint8_t> StartPagePayload(float width, float length) {
  std::vector<uint8_t> payload{2, 1, 3};
  PutF32(payload, width);
  PutF32(payload, length);
  PutU32(payload, 0);
  return payload;
}

// BP with n points (x = i, y = -i), 6 + 4n bytes.
inline std::vector<uint8_t> LineToPayload(uint16_t points) {
  std::vector<uint8_t> payload;
  PutU16(payload, points);
  PutU32(payload, 6);
  for (uint16_t i = 0; i < points; ++i) {
    PutU16(payload, i);
    PutU16(payload, static_cast<uint16_t>(-i));
  }
  return payload;
}

}  // namespace kvt::test

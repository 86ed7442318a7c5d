// Little-endian words inside a byte buffer; callers check the bounds first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvt::phone {

inline uint16_t GetU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace kvt::phone

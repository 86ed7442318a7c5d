// A growing byte buffer written most significant bit first, as fax codes are laid out in a TIFF
// strip of fill order 1.
#pragma once

#include <cstdint>
#include <vector>

class BitSink {
 public:
  // Appends the low `length` bits of `code`, highest first (length at most 24).
  void Put(uint32_t code, int length);
  // Pads the last byte with zero bits.
  void Flush();
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

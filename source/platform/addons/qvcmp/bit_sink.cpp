/*
 * Gathers codes in an accumulator and moves whole bytes out from its top.
 */
#include "platform/addons/qvcmp/bit_sink.h"

void BitSink::Put(uint32_t code, int length) {
  // At most 7 bits wait between calls, so 24 more still fit in 32.
  pending_ = (pending_ << length) | (code & ((1u << length) - 1));
  pendingBits_ += length;
  while (pendingBits_ >= 8) {
    pendingBits_ -= 8;
    bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
  }
  pending_ &= (1u << pendingBits_) - 1;
}

void BitSink::Flush() {
  if (pendingBits_ > 0) Put(0, 8 - pendingBits_);
}

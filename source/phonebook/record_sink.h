// Appends records to a new phone-book file after its index regions, in large writes.
#pragma once

#include <cstdint>
#include <vector>

#include "phonebook/file_system.h"
#include "phonebook/telfile/tel_format.h"

namespace kvt::phone {

class RecordSink {
 public:
  explicit RecordSink(File& file) : file_(file) {}

  // Queues a record; offset receives where it will lie in the file. False when it would not fit
  // in the 32-bit offsets of the index or a write failed.
  bool Append(const std::vector<uint8_t>& record, uint32_t& offset);
  // Writes what is queued.
  bool Flush();

 private:
  static constexpr size_t kChunk = 1 << 16;
  File& file_;
  std::vector<uint8_t> pending_;
  uint64_t next_ = kRecordsOffset0200;
  uint64_t pendingAt_ = kRecordsOffset0200;
};

}  // namespace kvt::phone

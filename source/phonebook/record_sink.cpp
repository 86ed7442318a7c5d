/*
 * Gathers records in memory and writes them once 65536 bytes are waiting, so the owner must call
 * Flush after the last Append.
 */
#include "phonebook/record_sink.h"

#include <limits>

namespace kvt::phone {

bool RecordSink::Append(const std::vector<uint8_t>& record, uint32_t& offset) {
  // Checked before queuing, so a refused record changes nothing.
  if (next_ + record.size() > std::numeric_limits<uint32_t>::max()) return false;
  offset = static_cast<uint32_t>(next_);
  pending_.insert(pending_.end(), record.begin(), record.end());
  next_ += record.size();
  return pending_.size() < kChunk || Flush();
}

bool RecordSink::Flush() {
  if (pending_.empty()) return true;
  if (!file_.WriteAt(pendingAt_, pending_.data(), pending_.size())) return false;
  // next_ equals pendingAt_ plus the queued bytes; after a write the two meet.
  pendingAt_ = next_;
  pending_.clear();
  return true;
}

}  // namespace kvt::phone

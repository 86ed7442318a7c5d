// Checks a KVT stream: framing, payload layouts, bracket pairing, the page-storing state machine and,
// for a whole job, the command order.
#pragma once

#include <cstdint>
#include <vector>

#include "stream_reader.h"

namespace kvt::dump {

enum class KvtCheckScope {
  WholeJob,  // the stream of one or more whole jobs, from FF F6 to FF F5
  Fragment,  // a piece of a job: order rules that need the job's start are left out
};

std::vector<KvtIssue> CheckStream(const uint8_t* data, size_t size, KvtCheckScope scope);

}  // namespace kvt::dump

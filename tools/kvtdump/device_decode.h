// Decodes and checks device output, the bytes kvtspool writes into a print job: the ZOLT header,
// the two version lines, every device object from 'E''A' to 'E''B', and the ZOLT tail with its
// job-information comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "stream_reader.h"

namespace kvt::dump {

// Device output begins with the universal exit ESC "%-12345X"; a KVT stream never does.
bool IsDeviceOutput(const uint8_t* data, size_t size);

// Writes the decoded output to `out` (nothing when null) and returns what is wrong with it.
std::vector<KvtIssue> DecodeDeviceOutput(const uint8_t* data, size_t size, std::ostream* out);

}  // namespace kvt::dump

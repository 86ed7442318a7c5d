// Decodes a KVT stream into readable text: every command with its fields, records as structures,
// the devmode and printer data item by item (passwords masked), glyphs as text art, and images
// into PNM files.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kvt::dump {

struct KvtDumpOptions {
  std::string imagePrefix;  // images go to <prefix>-<offset>.pbm/.ppm; empty: no image files
  std::string streamPath;   // the file decoded, which no image replaces
};

// Answers the image files that could not be written, each with the reason.
std::vector<std::string> DumpStream(std::ostream& out, const uint8_t* data, size_t size, const KvtDumpOptions& options);

// The item listing of a devmode or printer data with the values of password items masked.
void PrintItemsMasked(std::ostream& out, void* devmode, uint32_t devmodeSize, void* printerData);

}  // namespace kvt::dump

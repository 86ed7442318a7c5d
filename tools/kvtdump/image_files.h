// Images of the stream written as PNM files for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvt::dump {

// 1-bit rows of (w + 7) / 8 bytes, 1 = black. "" when written, else what kept the file from being written.
std::string WritePbm(const std::string& path, uint32_t w, uint32_t h, const uint8_t* rows);
// Colour triples in stream order, w x h. "" or the reason, as WritePbm.
std::string WritePpm(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb);

}  // namespace kvt::dump

// A decoder of the ALLA bit stream, written for the tests from the format alone, so that the
// encoder's output can be checked by decoding it back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Decodes width x height pixels of 1, 3 or 4 bytes (bits per pixel 8, 24, 32), packed rows.
// Empty when the stream is malformed, ends early, or does not end with the end-of-image marker.
std::optional<std::vector<uint8_t>> AllaDecode(const std::vector<uint8_t>& data, int width, int height, int bitsPerPixel);

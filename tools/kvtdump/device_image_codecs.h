// Decoders of the coded image data that kvtspool sends: ALLA (method 8), JPEG (4), MMR as ITU-T T.6
// (7) and delta rows as PCL mode 3 (6). Each answers the packed pixel rows, or nullopt with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvt::dump {

using Pixels = std::optional<std::vector<uint8_t>>;

// width x height pixels of 1, 3 or 4 bytes (8, 24 or 32 bits per pixel); nullopt when the data is
// malformed, ends early or does not end with the end-of-image marker.
Pixels DecodeAlla(const std::vector<uint8_t>& coded, int width, int height, int bitsPerPixel, std::string* error);
// Rows of (width + 7) / 8 bytes, a set bit black. scratchPath: a file the decoder may write.
Pixels DecodeMmr(const std::vector<uint8_t>& coded, int width, int height, const std::string& scratchPath,
                 std::string* error);
Pixels DecodeDeltaRows(const std::vector<uint8_t>& coded, int lines, int bytesPerLine, std::string* error);
// The JPEG stream's pixels; its size must be width x height.
Pixels DecodeJpegImage(const std::vector<uint8_t>& coded, int width, int height, std::string* error);

}  // namespace kvt::dump

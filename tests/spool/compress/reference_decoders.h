// Independent decoders of the coded images: MMR through libtiff (the coded bytes as the one strip of
// a group 4 TIFF), delta rows from the public PCL mode-3 description, JPEG through libjpeg.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rows of (width + 7) / 8 bytes, a set bit black; nullopt when libtiff refuses the data.
std::optional<std::vector<uint8_t>> DecodeG4WithLibtiff(const std::vector<uint8_t>& coded, int width, int height,
                                                        const std::string& scratchPath);
// Rows of bytesPerLine bytes; nullopt on data that overruns a row or ends early.
std::optional<std::vector<uint8_t>> DecodeDeltaRows(const std::vector<uint8_t>& coded, int lines, int bytesPerLine);
// Width, height, components and pixels of a JPEG stream.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<uint8_t> pixels;
};
std::optional<DecodedJpeg> DecodeJpeg(const std::vector<uint8_t>& coded);

// An independent JPEG decoder for the tests: the stream's own size and components through libjpeg.
// MMR, delta rows and ALLA are read back with kvtdump's decoders (device_image_codecs.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Width, height, components and pixels of a JPEG stream.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<uint8_t> pixels;
};
std::optional<DecodedJpeg> DecodeJpeg(const std::vector<uint8_t>& coded);

// The draw-image objects (CQ, Cq) of kvtspool's device output read back: the fields the emitter
// writes most significant byte first, the palette and the image data, and the data decoded by its
// compression method into packed pixel rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_image_codecs.h"

namespace kvt::dump {

struct DeviceImage {
  std::vector<double> placement;  // x, y and the six matrix values
  int width = 0;
  int height = 0;
  std::vector<uint8_t> mask;
  uint8_t space = 0;  // colour model as sent (15: the page's palette)
  std::vector<uint8_t> palette;
  uint8_t bits = 0;
  uint8_t method = 0;  // 1 raw, 4 JPEG, 6 delta rows, 7 MMR, 8 ALLA
  std::vector<uint8_t> data;
};

// Reads the image object at `at` (its code bytes first); nullopt when it is not one or runs past
// the end.
std::optional<DeviceImage> ReadDeviceImage(const uint8_t* output, size_t size, size_t at);

// The pixels of the image data: raw data as it is; ALLA, JPEG, MMR and delta rows decoded. MMR uses
// scratchPath as a work file.
Pixels DecodeDeviceImage(const DeviceImage& image, const std::string& scratchPath, std::string* error);

}  // namespace kvt::dump

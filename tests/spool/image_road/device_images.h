// The draw-image objects (CQ, Cq) of kvtspool's device output, found by their placement and read back:
// the fields the emitter writes in big-endian order and the image data that follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DeviceImage {
  int width = 0;
  int height = 0;
  uint8_t space = 0;  // colour model as sent
  uint8_t bits = 0;
  uint8_t method = 0;  // compression method
  std::vector<uint8_t> palette;
  std::vector<uint8_t> data;
};

// The CQ object (Cq in the float form) whose x and y are the given values; nullopt when there is
// none or it is cut short.
std::optional<DeviceImage> FindDeviceImage(const std::vector<uint8_t>& output, int16_t x, int16_t y,
                                           bool floatForm = false);

// The pixels of a device image: raw data as it is, ALLA and MMR decoded (MMR into bit rows with a
// set bit black), JPEG into its components. Empty when the data does not decode.
std::optional<std::vector<uint8_t>> DecodeDeviceImage(const DeviceImage& image, const std::string& scratchPath);

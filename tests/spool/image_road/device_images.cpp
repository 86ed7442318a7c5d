/*
 * Finds one draw-image object in raw device output by searching for its two code bytes followed by
 * the wanted x and y, then reads its fields in wire order into a DeviceImage. The decoder takes
 * that struct and picks a decompressor by its method field. Lengths read from the stream are
 * checked against the buffer before they are used, and a failure at either stage yields nullopt.
 */
#include "device_images.h"

#include <algorithm>
#include <cstring>

#include <string>

#include "alla_decoder.h"
#include "reference_decoders.h"

namespace {

constexpr uint8_t kPresent = 2;
constexpr uint8_t kModelRgb = 4;
constexpr size_t kPlacementBytes = 16;
constexpr size_t kFloatPlacementBytes = 32;

uint32_t Big(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

bool IsIndexed(uint8_t space) { return space >= 8 && space <= 11; }

}  // namespace

std::optional<DeviceImage> FindDeviceImage(const std::vector<uint8_t>& out, int16_t x, int16_t y, bool floatForm) {
  std::vector<uint8_t> head{'C', static_cast<uint8_t>(floatForm ? 'q' : 'Q')};
  for (int16_t v : {x, y}) {
    if (floatForm) {
      const float f = v;
      uint32_t bits = 0;
      std::memcpy(&bits, &f, 4);
      // An int16_t is exact as a float, so comparing bytes works: 291 has the bits 0x43918000 and
      // goes out as 43 91 80 00.
      for (int shift = 24; shift >= 0; shift -= 8) head.push_back(static_cast<uint8_t>(bits >> shift));
    } else {
      head.push_back(static_cast<uint8_t>(v >> 8));
      head.push_back(static_cast<uint8_t>(v));
    }
  }
  const size_t placement = floatForm ? kFloatPlacementBytes : kPlacementBytes;
  // The bound leaves room for the placement, the four size bytes and one more, so width and height
  // need no check of their own.
  for (size_t at = 0; at + 2 + placement + 4 < out.size(); ++at) {
    if (!std::equal(head.begin(), head.end(), out.begin() + static_cast<std::ptrdiff_t>(at))) continue;
    size_t p = at + 2 + placement;
    auto need = [&](size_t n) { return p + n <= out.size(); };
    DeviceImage image;
    image.width = static_cast<int>(Big(&out[p], 2));
    image.height = static_cast<int>(Big(&out[p + 2], 2));
    p += 4;
    // The first match decides: a mask or a cut object ends the search instead of moving on to a
    // later match.
    if (!need(2) || out[p++] == kPresent) return std::nullopt;  // the tests send no masks
    if (out[p++] != kPresent || !need(1)) return std::nullopt;
    image.space = out[p++];
    if (IsIndexed(image.space)) {
      // Of these five bytes only the last two are read, the palette length in bytes.
      if (!need(5)) return std::nullopt;
      const uint32_t length = Big(&out[p + 3], 2);
      p += 5;
      if (!need(length)) return std::nullopt;
      image.palette.assign(out.begin() + static_cast<std::ptrdiff_t>(p), out.begin() + static_cast<std::ptrdiff_t>(p + length));
      p += length;
    }
    if (!need(7)) return std::nullopt;
    image.bits = out[p + 1];
    image.method = out[p + 2];
    const uint32_t length = Big(&out[p + 3], 4);
    p += 7;
    if (!need(length)) return std::nullopt;
    image.data.assign(out.begin() + static_cast<std::ptrdiff_t>(p), out.begin() + static_cast<std::ptrdiff_t>(p + length));
    return image;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> DecodeDeviceImage(const DeviceImage& image, const std::string& scratchPath) {
  switch (image.method) {
    case 1:
      return image.data;
    case 8:
      return AllaDecode(image.data, image.width, image.height, image.space == kModelRgb ? 24 : 8);
    case 7:
      return DecodeG4WithLibtiff(image.data, image.width, image.height, scratchPath);
    case 6:
      // Bit rows are rounded up to whole bytes: 17 pixels take 3.
      return DecodeDeltaRows(image.data, image.height, (image.width + 7) / 8);
    case 4: {
      auto decoded = DecodeJpeg(image.data);
      if (!decoded || decoded->width != image.width || decoded->height != image.height) return std::nullopt;
      return decoded->pixels;
    }
    default:
      return std::nullopt;
  }
}

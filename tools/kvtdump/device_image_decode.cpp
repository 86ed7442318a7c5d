/*
 * Reads an image object out of device output and sends its data to the decoder for its compression
 * method. Parsing follows the stored order: placement, size, optional mask header, optional data
 * header with palette, then mask bytes and data bytes. The reader does not check bounds when it
 * takes bytes, so each read has to be preceded by a check that enough remain.
 */
#include "device_image_decode.h"

#include <cstring>

namespace kvt::dump {
namespace {

constexpr uint8_t kPresent = 2;
constexpr uint8_t kModelRgb = 4;
constexpr uint8_t kModelJpeg = 5;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  // Compares by subtraction, so a huge n cannot wrap around as at_ + n could.
  bool Has(size_t n) const { return at_ <= size_ && n <= size_ - at_; }
  uint32_t Big(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | data_[at_++];
    return value;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_;
};

// These spaces carry a palette between the space byte and the rest of the data header.
bool IsIndexed(uint8_t space) { return space >= 8 && space <= 11; }

}  // namespace

std::optional<DeviceImage> ReadDeviceImage(const uint8_t* output, size_t size, size_t at) {
  Reader r(output, size, at);
  if (!r.Has(2)) return std::nullopt;
  const uint32_t code = r.Big(2);
  const bool floatForm = code == ('C' << 8 | 'q');
  if (code != ('C' << 8 | 'Q') && !floatForm) return std::nullopt;
  DeviceImage image;
  // Eight placement values of four or two bytes, then six bytes: width, height and the two
  // presence flags.
  if (!r.Has(floatForm ? 32 + 6 : 16 + 6)) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (floatForm) {
      const uint32_t bits = r.Big(4);
      float value = 0;
      // The bits are put together big-endian first, so copying them gives the right float whatever
      // the byte order of the host.
      std::memcpy(&value, &bits, 4);
      image.placement.push_back(value);
    } else {
      // The cast restores the sign: 0xFFFF becomes -1.
      image.placement.push_back(static_cast<int16_t>(r.Big(2)));
    }
  }
  image.width = static_cast<int>(r.Big(2));
  image.height = static_cast<int>(r.Big(2));
  uint32_t maskLength = 0;
  if (r.Big(1) == kPresent) {
    if (!r.Has(5)) return std::nullopt;
    r.Big(1);
    maskLength = r.Big(4);
  }
  // Checked again because a mask header uses up five bytes that the first check did not count.
  if (!r.Has(1)) return std::nullopt;
  uint32_t dataLength = 0;
  if (r.Big(1) == kPresent) {
    if (!r.Has(1)) return std::nullopt;
    image.space = static_cast<uint8_t>(r.Big(1));
    if (IsIndexed(image.space)) {
      if (!r.Has(5)) return std::nullopt;
      r.Big(3);
      const uint32_t paletteBytes = r.Big(2);
      if (!r.Has(paletteBytes)) return std::nullopt;
      image.palette = r.Bytes(paletteBytes);
    }
    if (!r.Has(7)) return std::nullopt;
    r.Big(1);
    image.bits = static_cast<uint8_t>(r.Big(1));
    image.method = static_cast<uint8_t>(r.Big(1));
    dataLength = r.Big(4);
  }
  // Both lengths are known before either block begins, and the mask comes first. An absent part
  // has length 0 and gives an empty vector.
  if (!r.Has(maskLength)) return std::nullopt;
  image.mask = r.Bytes(maskLength);
  if (!r.Has(dataLength)) return std::nullopt;
  image.data = r.Bytes(dataLength);
  return image;
}

Pixels DecodeDeviceImage(const DeviceImage& image, const std::string& scratchPath, std::string* error) {
  switch (image.method) {
    case 1:
      return image.data;
    case 8:
      // Only kModelRgb is decoded with three bytes per pixel; other spaces use one.
      return DecodeAlla(image.data, image.width, image.height, image.space == kModelRgb ? 24 : 8, error);
    case 7:
      return DecodeMmr(image.data, image.width, image.height, scratchPath, error);
    case 6:
      // Rows hold one bit per pixel, rounded up to whole bytes: width 10 takes 2.
      return DecodeDeltaRows(image.data, image.height, (image.width + 7) / 8, error);
    case 4:
      if (image.space != kModelJpeg && error != nullptr) *error = "JPEG data in another colour model";
      return image.space == kModelJpeg ? DecodeJpegImage(image.data, image.width, image.height, error) : std::nullopt;
    default:
      if (error != nullptr) *error = "unknown compression method " + std::to_string(image.method);
      return std::nullopt;
  }
}

}  // namespace kvt::dump

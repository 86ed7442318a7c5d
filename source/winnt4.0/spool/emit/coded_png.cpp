#include "winnt4.0/spool/emit/coded_png.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/compress/image_comp.h"

namespace {

constexpr BYTE kCodedPngPresent = 2;

// Deflate codes at most 258 bytes in two bits: no compressed data inflates to more than 1032 times
// its own length.
constexpr uint64_t kDeflateLargestRatio = 1032;
// Where the PNG's header (the first chunk, which the reader has checked) gives bits and colour type.
constexpr size_t kBitDepthAt = 24;
constexpr size_t kColourTypeAt = 25;
// Samples a pixel by PNG colour type: gray, -, colour, palette index, gray and alpha, -, colour and alpha.
constexpr BYTE kSamplesByColourType[7] = {1, 0, 3, 1, 2, 0, 4};

// A page without a layout from the job is taken as A3 at 600 dots per inch.
constexpr WORD kFallbackPaperWidth = 2970;  // tenths of a millimetre
constexpr WORD kFallbackPaperLength = 4200;
constexpr WORD kFallbackResolution = 600;
constexpr uint64_t kTenthsPerInch = 254;
constexpr uint64_t kDeviceBytesPerPixel = 3;

uint64_t PagePixels(uint64_t width, uint64_t length, uint64_t resolutionX, uint64_t resolutionY) {
  return (width * resolutionX + kTenthsPerInch - 1) / kTenthsPerInch *
         ((length * resolutionY + kTenthsPerInch - 1) / kTenthsPerInch);
}

// The most bytes an image of the job may take: its larger paper at its resolution, in the device's
// deepest pixels.
uint64_t LargestPageImage(const SplJobContext* context) {
  const kvt::stream::LayoutInfo& l = context->layoutInfo;
  uint64_t pixels = std::max(PagePixels(l.inputPaper.width, l.inputPaper.length, l.resolutionX, l.resolutionY),
                             PagePixels(l.outputPaper.width, l.outputPaper.length, l.resolutionX, l.resolutionY));
  if (pixels == 0)
    pixels = PagePixels(kFallbackPaperWidth, kFallbackPaperLength, kFallbackResolution, kFallbackResolution);
  return pixels * kDeviceBytesPerPixel;
}

// The fewest bytes the PNG's rows inflate to (a filter byte a row and the packed samples, interlaced
// or not).
uint64_t SmallestInflatedRows(const BYTE* png, uint64_t width, uint64_t height) {
  const BYTE type = png[kColourTypeAt];
  const uint64_t samples = type < sizeof(kSamplesByColourType) ? kSamplesByColourType[type] : 1;
  return height + width * height * png[kBitDepthAt] * samples / 8;
}

}  // namespace

bool IsCodedPng(const ImageLayout& layout, const BYTE* p) {
  return layout.code == kvt::stream::KvtImageF && p[layout.imageMarker] == kCodedPngPresent &&
         p[layout.bitsPerPixel + 1] == kCodedPng;
}

KvtObject* DecodeCodedPng(SplJobContext* context, const ImageLayout& layout, const KvtObject* coded) {
  const BYTE* p = coded->Payload();
  const DWORD width = KvtU16(p + layout.width);
  const DWORD height = KvtU16(p + layout.width + 2);
  const BYTE* png = p + KvtU32(p + layout.imageOffset);
  const DWORD pngLength = KvtU32(p + layout.imageLength);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, pngLength)) return nullptr;
  image.format = PNG_FORMAT_BGR;
  const uint64_t bytes = uint64_t{width} * kDeviceBytesPerPixel * height;
  // The pixels are made before they are decoded: their size must be one the PNG's data can fill and
  // its page can carry.
  if (image.width != width || image.height != height ||
      SmallestInflatedRows(png, width, height) > kDeflateLargestRatio * pngLength ||
      bytes > LargestPageImage(context)) {
    png_image_free(&image);
    return nullptr;
  }
  // The mask, when there is one, keeps its place in front of the image.
  const DWORD mask = p[layout.maskMarker] == kCodedPngPresent ? KvtU32(p + layout.maskLength) : 0;
  if (layout.fixed + mask + bytes > 0xFFFFFFFFull) {
    png_image_free(&image);
    return nullptr;
  }
  KvtObject* plain = KVTAllocObj(context, static_cast<DWORD>(layout.fixed + mask + bytes), coded->code, coded->emitter);
  if (plain == nullptr) {
    png_image_free(&image);
    return nullptr;
  }
  BYTE* q = plain->Payload();
  std::memcpy(q, p, layout.fixed);
  if (mask != 0) std::memcpy(q + layout.fixed, p + KvtU32(p + layout.maskOffset), mask);
  if (!png_image_finish_read(&image, nullptr, q + layout.fixed + mask, 0, nullptr)) {
    png_image_free(&image);
    KVTFreeObj(context, plain);
    return nullptr;
  }
  q[layout.space] = kColorModelRgb;
  q[layout.bitsPerIndex] = 0;
  KvtPutU16(q + layout.entries, 0);
  KvtPutU16(q + layout.paletteLength, 0);
  KvtPutU32(q + layout.paletteOffset, 0);
  q[layout.bitsPerPixel] = 8;
  q[layout.bitsPerPixel + 1] = kCompMethodNone;
  KvtPutU32(q + layout.imageLength, static_cast<DWORD>(bytes));
  KvtPutU32(q + layout.imageOffset, layout.fixed + mask);
  return plain;
}

#include "winnt4.0/spool/emit/coded_png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/compress/image_comp.h"

namespace {

constexpr BYTE kPresent = 2;

}  // namespace

bool IsCodedPng(const ImageLayout& layout, const BYTE* p) {
  return layout.code == kvt::stream::KvtImageF && p[layout.imageMarker] == kPresent &&
         p[layout.bitsPerPixel + 1] == kCodedPng;
}

KvtObject* DecodeCodedPng(SplJobContext* context, const ImageLayout& layout, const KvtObject* coded) {
  const BYTE* p = coded->Payload();
  const DWORD width = KvtU16(p + layout.width);
  const DWORD height = KvtU16(p + layout.width + 2);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, p + KvtU32(p + layout.imageOffset), KvtU32(p + layout.imageLength)))
    return nullptr;
  image.format = PNG_FORMAT_BGR;
  if (image.width != width || image.height != height) {
    png_image_free(&image);
    return nullptr;
  }
  const uint64_t bytes = uint64_t{width} * 3 * height;
  // The mask, when there is one, keeps its place in front of the image.
  const DWORD mask = p[layout.maskMarker] == kPresent ? KvtU32(p + layout.maskLength) : 0;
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

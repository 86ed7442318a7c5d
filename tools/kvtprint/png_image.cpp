#include "png_image.h"

#include <png.h>

#include <string_view>

#include "tool_files.h"

namespace kvt::print {
namespace {

constexpr png_uint_32 kMaxSide = 20000;

bool MayStartAsPng(std::string_view head) { return head.substr(0, 8) == "\x89PNG\r\n\x1A\n"; }

}  // namespace

engine::Owned<SURFOBJ> ReadPngBitmap(const std::string& path, std::string* error) {
  std::string bytes;  // read here, so that a folder or a missing file is named with the reason
  constexpr kvt::cli::InputLimit kLimit{"a PNG file", kvt::cli::kLargest32BitFile, MayStartAsPng};
  if (!kvt::cli::ReadInput(path, kLimit, &bytes, error)) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = "cannot read PNG " + path + ": " + image.message;
    return nullptr;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    *error = "PNG " + path + " is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return nullptr;
  }
  // Transparent pixels land on white paper.
  image.format = PNG_FORMAT_BGR;
  png_color white{255, 255, 255};
  engine::Owned<SURFOBJ> bitmap(
      engine::CreateBitmap(BMF_24BPP, static_cast<LONG>(image.width), static_cast<LONG>(image.height), false));
  if (!bitmap) {
    png_image_free(&image);
    *error = "no memory for PNG " + path;
    return nullptr;
  }
  // A negative stride stores the rows bottom-up from the start of the memory, as the bitmap holds them.
  if (!png_image_finish_read(&image, &white, bitmap->pvBits, bitmap->lDelta, nullptr)) {
    *error = "cannot decode PNG " + path + ": " + image.message;
    png_image_free(&image);
    return nullptr;
  }
  return bitmap;
}

engine::Owned<SURFOBJ> GeneratedBitmap(LONG width, LONG height) {
  engine::Owned<SURFOBJ> bitmap(engine::CreateBitmap(BMF_24BPP, width, height, false));
  if (!bitmap) return nullptr;
  for (LONG y = 0; y < height; ++y) {
    BYTE* row = engine::BitmapRow(bitmap.get(), y);
    for (LONG x = 0; x < width; ++x) {
      row[3 * x] = static_cast<BYTE>(255 * y / height);            // blue grows downwards
      row[3 * x + 1] = static_cast<BYTE>(128);                     // green
      row[3 * x + 2] = static_cast<BYTE>(255 * x / width);         // red grows to the right
    }
  }
  return bitmap;
}

}  // namespace kvt::print

// Surfaces as colour pictures for tests and tools, and as PNG files for people to look at.
#include "platform/gdi/gdi_canvas.h"
#include "platform/win/host_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

using namespace kvt::gdi;

namespace {

// Copies bitmaps and device-context surfaces into Picture values of 0x00RRGGBB pixels and turns
// such pictures into PNG files. The inspecting functions hold the table lock only while they find
// the object and copy its pixels, so encoding and file writing work on a copy with no lock held. A
// file is made by inspecting, encoding into a string in memory, then replacing the target in one
// step. Failure travels as an empty optional and ends as false.
kvt::test::Picture PictureOf(const Bitmap& bitmap) {
  kvt::test::Picture picture{bitmap.width, bitmap.height, bitmap.pixels};
  if (!IsIndexed(bitmap.bitsPixel) && bitmap.bitsPixel != 16) {
    // Direct colour: the value is the colour, as ColorOfValue answers it.
    for (DWORD& pixel : picture.pixels) pixel &= 0xFFFFFF;
    return picture;
  }
  for (DWORD& pixel : picture.pixels) pixel = ColorOfValue(bitmap, pixel);
  return picture;
}

// libpng's write callback: the io pointer is the string given to png_set_write_fn, so the file
// grows in memory, chunk by chunk.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

namespace kvt::test {

std::optional<Picture> InspectBitmap(HBITMAP handle) {
  Guard guard(Lock());
  Bitmap* bitmap = Find<Bitmap>(handle);
  if (bitmap == nullptr) return std::nullopt;
  // A DIB section's owner may have written straight to its memory, so the pixels are loaded from
  // there before the copy.
  LoadDib(*bitmap);
  return PictureOf(*bitmap);
}

std::optional<Picture> InspectDc(HDC dc) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return std::nullopt;
  return PictureOf(canvas.bitmap());
}

// Unlike InspectBitmap this skips the colour conversion: an 8-bit bitmap answers colour indexes
// and a 16-bit one its 5-6-5 words.
std::optional<std::vector<DWORD>> InspectDeviceValues(HBITMAP handle) {
  Guard guard(Lock());
  Bitmap* bitmap = Find<Bitmap>(handle);
  if (bitmap == nullptr) return std::nullopt;
  LoadDib(*bitmap);
  return bitmap->pixels;
}

std::optional<std::string> EncodePng(const Picture& picture, PngEffort effort) {
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  // A picture of at most 256 colours (every dialog) is written with a colour table, in the colours'
  // order: a third of the size.
  std::vector<DWORD> colours;
  DWORD last = 0;
  // The scan stops once 257 colours are found. The list is then incomplete, but that size alone
  // selects direct colour, which never looks anything up in it.
  for (size_t i = 0; i < picture.pixels.size() && colours.size() <= 256; ++i) {
    const DWORD c = picture.pixels[i];
    if (i > 0 && c == last) continue;  // lines of one colour are the rule
    last = c;
    const auto at = std::lower_bound(colours.begin(), colours.end(), c);
    if (at == colours.end() || *at != c) colours.insert(at, c);
  }
  const bool indexed = colours.size() <= 256;
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // kept across libpng's error jump
  // One scan line: a picture 100 pixels wide takes 100 bytes with a colour table and 300 without.
  std::vector<png_byte> row(static_cast<size_t>(picture.width) * (indexed ? 1 : 3));
  // setjmp answers 0 when first called. A libpng error jumps back here with another value, which
  // skips the block and leaves ok false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &bytes, AppendPngBytes, nullptr);
    if (effort == PngEffort::kQuick) {
      // Pictures of windows repeat mostly from row to row: one filter that takes the row above, and the
      // quickest compression level.
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
      png_set_compression_level(png, Z_BEST_SPEED);
    } else {
      png_set_compression_level(png, Z_BEST_COMPRESSION);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> table;
    for (DWORD c : colours) table.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    if (indexed) png_set_PLTE(png, info, table.data(), static_cast<int>(table.size()));
    png_write_info(png, info);
    for (LONG y = 0; y < picture.height; ++y) {
      for (LONG x = 0; x < picture.width; ++x) {
        const DWORD c = picture.At(x, y);
        if (indexed) {
          // The table is sorted and holds each colour of the picture, so the search position is
          // the palette index. With 000000, FF0000 and FFFFFF in the table, a pixel FF0000 becomes
          // 1.
          row[static_cast<size_t>(x)] = static_cast<png_byte>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
          continue;
        }
        // PNG wants red, green, blue in byte order: 0x00123456 is stored as 12, 34, 56.
        row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success, a libpng error or a failed creation alike, so the structures are
  // released on each of these ways.
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WritePngOfPicture(const Picture& picture, const std::string& path, PngEffort effort) {
  const std::optional<std::string> bytes = EncodePng(picture, effort);
  // The file is touched only after encoding succeeded, so a picture that cannot be encoded leaves
  // an existing file as it was.
  return bytes.has_value() && kvt::hostfile::ReplaceAtomically(path, *bytes);
}

bool WritePng(HBITMAP bitmap, const std::string& path) {
  auto picture = InspectBitmap(bitmap);
  return picture.has_value() && WritePngOfPicture(*picture, path);
}

bool WritePngOfDc(HDC dc, const std::string& path) {
  auto picture = InspectDc(dc);
  return picture.has_value() && WritePngOfPicture(*picture, path);
}

}  // namespace kvt::test

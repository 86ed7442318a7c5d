#include "reference_decoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <tiffio.h>

std::optional<std::vector<uint8_t>> DecodeG4WithLibtiff(const std::vector<uint8_t>& coded, int width, int height,
                                                        const std::string& scratchPath) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TIFF* out = TIFFOpen(scratchPath.c_str(), "w");
  if (out == nullptr) return std::nullopt;
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
  TIFFWriteRawStrip(out, 0, const_cast<uint8_t*>(coded.data()), static_cast<tmsize_t>(coded.size()));
  TIFFClose(out);

  TIFF* in = TIFFOpen(scratchPath.c_str(), "r");
  if (in == nullptr) return std::nullopt;
  const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
  std::vector<uint8_t> pixels(rowBytes * height);
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) ok = TIFFReadScanline(in, pixels.data() + rowBytes * y, y, 0) == 1;
  TIFFClose(in);
  if (!ok) return std::nullopt;
  return pixels;
}

std::optional<std::vector<uint8_t>> DecodeDeltaRows(const std::vector<uint8_t>& coded, int lines, int bytesPerLine) {
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> seed(bytesPerLine, 0);
  size_t at = 0;
  for (int y = 0; y < lines; ++y) {
    if (at + 2 > coded.size()) return std::nullopt;
    const size_t length = (static_cast<size_t>(coded[at]) << 8) | coded[at + 1];
    at += 2;
    const size_t end = at + length;
    if (end > coded.size()) return std::nullopt;
    // Each command: 3 bits count - 1, 5 bits offset (31: more offset bytes until one below 255).
    size_t position = 0;
    while (at < end) {
      const uint8_t command = coded[at++];
      const size_t count = (command >> 5) + 1;
      size_t offset = command & 0x1F;
      if (offset == 31) {
        uint8_t more = 255;
        while (more == 255) {
          if (at >= end) return std::nullopt;
          more = coded[at++];
          offset += more;
        }
      }
      position += offset;
      if (at + count > end || position + count > seed.size()) return std::nullopt;
      std::copy(coded.begin() + at, coded.begin() + at + count, seed.begin() + position);
      at += count;
      position += count;
    }
    pixels.insert(pixels.end(), seed.begin(), seed.end());
  }
  if (at != coded.size()) return std::nullopt;
  return pixels;
}

namespace {
struct ErrorJump {
  jpeg_error_mgr pub;
  jmp_buf resume;
};
void JumpBack(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->resume, 1); }
}  // namespace

std::optional<DecodedJpeg> DecodeJpeg(const std::vector<uint8_t>& coded) {
  jpeg_decompress_struct cinfo = {};
  ErrorJump errors = {};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JumpBack;
  DecodedJpeg* image = new DecodedJpeg;
  if (setjmp(errors.resume) != 0) {
    jpeg_destroy_decompress(&cinfo);
    delete image;
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, coded.data(), coded.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  image->width = static_cast<int>(cinfo.output_width);
  image->height = static_cast<int>(cinfo.output_height);
  image->components = cinfo.output_components;
  const size_t stride = static_cast<size_t>(image->width) * image->components;
  image->pixels.resize(stride * image->height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image->pixels.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  DecodedJpeg result = std::move(*image);
  delete image;
  return result;
}

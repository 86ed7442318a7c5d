/*
 * Decodes a JPEG stream held in memory into rows of interleaved samples, or gives nullopt when
 * libjpeg reports a fatal error. libjpeg does not expect error_exit to return, so the handler
 * jumps back into DecodeJpeg, which frees the decoder and the image.
 */
#include "reference_decoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {
// pub has to stay the first member: libjpeg hands back a pointer to it, and JumpBack casts that to
// the whole struct.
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
  // Allocated before setjmp and the pointer not changed afterwards, so its value is still valid
  // after a jump and the error branch can delete it.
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
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row.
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

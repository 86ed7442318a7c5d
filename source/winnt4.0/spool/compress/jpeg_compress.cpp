// The baseline JPEG coder on an image buffer (quality 83, optimised Huffman tables), streaming its
// output through the image temporary file.
#include "platform/win/win32.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_temp_file.h"
#include "winnt4.0/spool/compress/jpeg_destination.h"

namespace {

constexpr int kJpegQuality = 83;

// Runs the library under the error manager; false when it reported a fatal error. Nothing here has
// a destructor, so the jump back skips no clean-up.
bool EncodeRows(jpeg_compress_struct& cinfo, JpegErrorManager& errors, const ImageCompRequest& r, BYTE* data,
                DWORD rowBytes, DWORD* codedSize) {
  if (setjmp(errors.resume) != 0) return false;
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, r.tempFile);
  cinfo.image_width = static_cast<JDIMENSION>(r.width);
  cinfo.image_height = static_cast<JDIMENSION>(r.height);
  // Colour pixels go in their stored order; the device reads them back the same way.
  const bool colour = r.colorModel == kColorModelRgb;
  cinfo.input_components = colour ? 3 : 1;
  cinfo.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  cinfo.optimize_coding = TRUE;
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (LONG y = 0; y < r.height; ++y) {
    JSAMPROW row = data + static_cast<size_t>(y) * rowBytes;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  *codedSize = reinterpret_cast<JpegFileDestination*>(cinfo.dest)->byteCount;
  return true;
}

}  // namespace

DWORD _ImageComp_CompressByJPEG(ImageCompRequest& r, BYTE* data) {
  const DWORD rowBytes = ImageComp_RowBytes(r);
  if (data == nullptr || r.width < 1 || r.height < 1 || static_cast<uint64_t>(rowBytes) * r.height > r.byteCount) {
    return kCompBadArguments;
  }
  if (r.tempFile == nullptr || !r.tempFile->EnsureOpen()) return kCompTempFileFailed;
  jpeg_compress_struct cinfo = {};
  JpegErrorManager errors = {};
  cinfo.err = JpegInstallErrorManager(errors);
  DWORD codedSize = 0;
  const bool coded = EncodeRows(cinfo, errors, r, data, rowBytes, &codedSize);
  jpeg_destroy_compress(&cinfo);
  if (!coded) return kCompRefused;
  if (codedSize >= r.byteCount) return kCompNotSmaller;
  if (!r.tempFile->ReadAt(0, data, codedSize)) return kCompReadBackFailed;
  r.byteCount = codedSize;
  r.method = kCompMethodJpeg;
  r.colorModel = kColorModelJpeg;
  return kCompReplaced;
}

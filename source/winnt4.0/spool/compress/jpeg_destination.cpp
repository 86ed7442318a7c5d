/*
 * Connects the JPEG library to the image temporary file. Coded bytes collect in one block, which
 * is written out whenever it fills and once more, partly filled, at the end. Fatal library errors
 * and failed writes both leave through error_exit, which jumps to the caller's setjmp point, so
 * that point must be set before the library runs.
 */
#include "winnt4.0/spool/compress/jpeg_destination.h"

#include "winnt4.0/spool/compress/image_temp_file.h"

namespace {

JpegFileDestination* DestinationOf(j_compress_ptr cinfo) { return reinterpret_cast<JpegFileDestination*>(cinfo->dest); }

void FailWrite(j_compress_ptr cinfo) {
  cinfo->err->msg_code = kJpegWriteFailedCode;
  // Does not return under the installed manager, so the callers' offsets and counts do not advance
  // after a failed write.
  cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
}

void init_destination(j_compress_ptr cinfo) {
  JpegFileDestination* dest = DestinationOf(cinfo);
  // Memory from the image pool is released by the library itself, so nothing here frees it.
  dest->buffer = static_cast<JOCTET*>(
      cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBlockBytes));
  dest->byteCount = 0;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBlockBytes;
}

boolean empty_output_buffer(j_compress_ptr cinfo) {
  JpegFileDestination* dest = DestinationOf(cinfo);
  // The whole block is written without a look at free_in_buffer, which the library does not keep
  // current when it calls this.
  if (!dest->file->WriteAt(dest->offset, dest->buffer, kJpegBlockBytes)) FailWrite(cinfo);
  dest->offset += kJpegBlockBytes;
  dest->byteCount += kJpegBlockBytes;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBlockBytes;
  return TRUE;
}

void term_destination(j_compress_ptr cinfo) {
  JpegFileDestination* dest = DestinationOf(cinfo);
  // For 10000 coded bytes two blocks (8192) are already out, free_in_buffer is 2288 and 4096 -
  // 2288 = 1808 bytes remain.
  const DWORD pending = static_cast<DWORD>(kJpegBlockBytes - dest->pub.free_in_buffer);
  if (pending == 0) return;
  if (!dest->file->WriteAt(dest->offset, dest->buffer, pending)) FailWrite(cinfo);
  dest->offset += pending;
  dest->byteCount += pending;
}

void ReturnToCaller(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  manager->lastCode = cinfo->err->msg_code;
  longjmp(manager->resume, 1);
}

void StaySilent(j_common_ptr /*cinfo*/, int /*level*/) {}

}  // namespace

jpeg_error_mgr* JpegInstallErrorManager(JpegErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = ReturnToCaller;
  manager.pub.emit_message = StaySilent;
  manager.lastCode = 0;
  return &manager.pub;
}

void jpeg_stdio_dest(j_compress_ptr cinfo, ImageTempFile* file) {
  if (cinfo->dest == nullptr) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>(cinfo->mem->alloc_small(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegFileDestination)));
  }
  JpegFileDestination* dest = DestinationOf(cinfo);
  dest->pub.init_destination = init_destination;
  dest->pub.empty_output_buffer = empty_output_buffer;
  dest->pub.term_destination = term_destination;
  dest->file = file;
  // init_destination resets the count but not the offset, so this call is what makes an image
  // start at the beginning of the file.
  dest->offset = 0;
  dest->byteCount = 0;
  dest->buffer = nullptr;
}

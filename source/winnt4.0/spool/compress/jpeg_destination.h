// The JPEG library's plug-ins for the image coder: a destination manager that writes 4096-byte
// blocks into the image temporary file, and an error manager that returns control to the caller.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/win/types.h"

class ImageTempFile;

inline constexpr size_t kJpegBlockBytes = 4096;
inline constexpr int kJpegWriteFailedCode = 37;  // the library's JERR_FILE_WRITE

struct JpegErrorManager {
  jpeg_error_mgr pub;  // first: the library sees only this part
  jmp_buf resume;
  int lastCode;
};

// Installs the standard error routines, but a fatal error jumps back to `resume` instead of ending
// the process, and warnings stay silent.
jpeg_error_mgr* JpegInstallErrorManager(JpegErrorManager& manager);

struct JpegFileDestination {
  jpeg_destination_mgr pub;  // first: the library sees only this part
  ImageTempFile* file;
  DWORD offset;
  DWORD byteCount;  // bytes written so far
  JOCTET* buffer;
};

// Installs the destination on the compressor, created once per compressor in its permanent pool
// (an overload of the library's FILE* form for the image temporary file).
void jpeg_stdio_dest(j_compress_ptr cinfo, ImageTempFile* file);

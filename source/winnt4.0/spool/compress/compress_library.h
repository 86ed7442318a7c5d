// The job's binding of the outside bi-level compression library, loaded by bare name from the driver
// directory. Every call with a NULL record answers 1 (failure) without calling.
#pragma once

#include "platform/addons/qvcmp/qvcmp.h"
#include "platform/win/types.h"

struct CompressLibrary {
  HMODULE module = nullptr;
  QvcmpHandle handle = nullptr;
  PFN_qvcmp_LoadCompress loadCompress = nullptr;
  PFN_qvcmp_InitBitmap initBitmap = nullptr;
  PFN_qvcmp_CompressBitmap compressBitmap = nullptr;
  PFN_qvcmp_GetBitmap getBitmap = nullptr;
  PFN_qvcmp_FinishBitmap finishBitmap = nullptr;
  PFN_qvcmp_FreeCompress freeCompress = nullptr;
};

// Loads the library file `name` (a bare file name: anything with a path is refused), binds the six
// functions and opens a library handle; NULL when any of that fails (nothing stays loaded).
CompressLibrary* Compress_LoadCompress32(LPCWSTR name);
LONG Compress_InitBitmap32(CompressLibrary* library, LONG kind, LONG width, LONG lines, LONG bytesPerLine);
LONG Compress_CompressBitmap32(CompressLibrary* library, const BYTE* bitmap, LONG lines, LONG* codedSize);
LONG Compress_GetBitmap32(CompressLibrary* library, BYTE* out);
LONG Compress_FinishBitmap32(CompressLibrary* library);
// Closes the handle, frees the library and the record; the library's answer to the close.
LONG Compress_FreeCompress32(CompressLibrary* library);

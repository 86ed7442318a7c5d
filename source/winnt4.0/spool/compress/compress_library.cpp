/*
 * Binds an outside bi-level coder at run time and forwards calls through stored function pointers.
 * Compress_LoadCompress32 returns only records with all functions bound and an open handle, so the
 * wrappers test just the record. For each bitmap the order is init, compress, get, finish.
 */
#include "winnt4.0/spool/compress/compress_library.h"

#include <new>

#include "platform/win/win32.h"
#include "winnt4.0/spool/library/outside_library.h"

namespace {

constexpr LONG kFailed = 1;

}  // namespace

CompressLibrary* Compress_LoadCompress32(LPCWSTR name) {
  if (!spool::IsBareFileName(name)) return nullptr;
  auto* library = new (std::nothrow) CompressLibrary;
  if (library == nullptr) return nullptr;
  library->module = LoadLibraryW(name);
  HMODULE m = library->module;
  // The chain tests the module first and stops at the first export that cannot be bound.
  const bool bound = m != nullptr && spool::BindExport(m, "qvcmp_LoadCompress", library->loadCompress) &&
                     spool::BindExport(m, "qvcmp_InitBitmap", library->initBitmap) &&
                     spool::BindExport(m, "qvcmp_CompressBitmap", library->compressBitmap) &&
                     spool::BindExport(m, "qvcmp_GetBitmap", library->getBitmap) &&
                     spool::BindExport(m, "qvcmp_FinishBitmap", library->finishBitmap) &&
                     spool::BindExport(m, "qvcmp_FreeCompress", library->freeCompress);
  if (bound) library->handle = library->loadCompress();
  // The handle is null after a failed load, a failed binding or a refused open, so this one test
  // covers them all.
  if (library->handle == nullptr) {
    if (m != nullptr) FreeLibrary(m);
    delete library;
    return nullptr;
  }
  return library;
}

LONG Compress_InitBitmap32(CompressLibrary* library, LONG kind, LONG width, LONG lines, LONG bytesPerLine) {
  return library == nullptr ? kFailed : library->initBitmap(library->handle, kind, width, lines, bytesPerLine);
}

LONG Compress_CompressBitmap32(CompressLibrary* library, const BYTE* bitmap, LONG lines, LONG* codedSize) {
  return library == nullptr ? kFailed : library->compressBitmap(library->handle, bitmap, lines, codedSize);
}

LONG Compress_GetBitmap32(CompressLibrary* library, BYTE* out) {
  return library == nullptr ? kFailed : library->getBitmap(library->handle, out);
}

LONG Compress_FinishBitmap32(CompressLibrary* library) {
  // Callers also finish after a failed compress or copy, but not after a refused init.
  return library == nullptr ? kFailed : library->finishBitmap(library->handle);
}

LONG Compress_FreeCompress32(CompressLibrary* library) {
  if (library == nullptr) return kFailed;
  // freeCompress is code inside the module, so it must run before FreeLibrary.
  const LONG result = library->freeCompress(library->handle);
  FreeLibrary(library->module);
  delete library;
  return result;
}

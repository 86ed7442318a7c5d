#include "winnt4.0/spool/compress/compress_library.h"

#include <new>

#include "platform/win/win32.h"

namespace {

constexpr LONG kFailed = 1;

bool IsBareFileName(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return false;
  for (LPCWSTR c = name; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/' || *c == u':') return false;
  }
  return true;
}

template <class Function>
bool Bind(HMODULE module, const char* name, Function& slot) {
  slot = kvt::ProcAs<Function>(GetProcAddress(module, name));
  return slot != nullptr;
}

}  // namespace

CompressLibrary* Compress_LoadCompress32(LPCWSTR name) {
  if (!IsBareFileName(name)) return nullptr;
  auto* library = new (std::nothrow) CompressLibrary;
  if (library == nullptr) return nullptr;
  library->module = LoadLibraryW(name);
  HMODULE m = library->module;
  const bool bound = m != nullptr && Bind(m, "qvcmp_LoadCompress", library->loadCompress) &&
                     Bind(m, "qvcmp_InitBitmap", library->initBitmap) &&
                     Bind(m, "qvcmp_CompressBitmap", library->compressBitmap) &&
                     Bind(m, "qvcmp_GetBitmap", library->getBitmap) &&
                     Bind(m, "qvcmp_FinishBitmap", library->finishBitmap) &&
                     Bind(m, "qvcmp_FreeCompress", library->freeCompress);
  if (bound) library->handle = library->loadCompress();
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
  return library == nullptr ? kFailed : library->finishBitmap(library->handle);
}

LONG Compress_FreeCompress32(CompressLibrary* library) {
  if (library == nullptr) return kFailed;
  const LONG result = library->freeCompress(library->handle);
  FreeLibrary(library->module);
  delete library;
  return result;
}

// Bi-level images through the outside compression library: MMR (method 7) or delta rows (method 6).
#include "winnt4.0/spool/compress/compress_library.h"
#include "winnt4.0/spool/compress/image_comp.h"

DWORD _ImageComp_CompressByDeltaRowMMR(ImageCompRequest& r, BYTE* data, BYTE method) {
  CompressLibrary* library = r.compressLibrary;
  if (library == nullptr) return kCompBadArguments;
  const DWORD rowBytes = ImageComp_RowBytes(r);
  if (data == nullptr || r.width < 1 || r.height < 1 || static_cast<uint64_t>(rowBytes) * r.height > r.byteCount) {
    return kCompBadArguments;
  }
  const LONG kind = method == kCompMethodMmr ? kQvcmpKindMmr : kQvcmpKindDeltaRow;
  if (Compress_InitBitmap32(library, kind, r.width, r.height, static_cast<LONG>(rowBytes)) != 0) return kCompRefused;
  LONG codedSize = 0;
  if (Compress_CompressBitmap32(library, data, r.height, &codedSize) != 0 || codedSize < 0) {
    Compress_FinishBitmap32(library);
    return kCompRefused;
  }
  if (static_cast<DWORD>(codedSize) > r.byteCount) {
    Compress_FinishBitmap32(library);
    return kCompNotSmaller;
  }
  // The library copies into the image's own buffer: a refused copy may have left it part-written,
  // so the raw image is gone; after a good copy the coded data stands even if the finish is refused.
  if (Compress_GetBitmap32(library, data) != 0) {
    Compress_FinishBitmap32(library);
    return kCompDataDestroyed | kCompRefused;
  }
  Compress_FinishBitmap32(library);
  r.byteCount = static_cast<DWORD>(codedSize);
  r.method = method;
  return kCompReplaced;
}

/*
 * Turns an image a quarter turn clockwise into a buffer owned by the handle. imgrot_ImageRotation
 * checks the sizes and widens them to 64 bits, the buffer is grown if needed and cleared, and each
 * source row is then written as a destination column. The caller must not free the returned
 * pointer, and the next turn may move or overwrite it.
 */
#include "winnt4.0/spool/pixel/image/image_rotation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Makes the work buffer at least bytes long and zeroes that much.
bool _imgrot_AllocMem(ImgRotHandle* h, uint64_t bytes) {
  if (bytes > std::numeric_limits<DWORD>::max()) return false;
  if (bytes > h->size) {
    // A failed realloc leaves the old block valid, so buffer and size change only after success
    // and the handle stays usable.
    BYTE* grown = static_cast<BYTE*>(std::realloc(h->buffer, static_cast<size_t>(bytes)));
    if (grown == nullptr) return false;
    h->buffer = grown;
    h->size = static_cast<DWORD>(bytes);
  }
  // The pixel copies do not reach the padding at the row ends; clearing makes it zero instead of
  // leftovers from an earlier image.
  if (bytes > 0) std::memset(h->buffer, 0, static_cast<size_t>(bytes));
  return true;
}

int _imgrot_ImageRotationWithByte(ImgRotHandle* h, uint64_t width, uint64_t height, uint64_t sourceRowBytes,
                                  uint64_t n, const BYTE* data, uint64_t alignment, BYTE** out) {
  // Rounds up to the alignment, which need not be a power of two: 5 pixels of 3 bytes aligned to 4
  // give 18 / 4 x 4 = 16.
  const uint64_t destRowBytes = (height * n + alignment - 1) / alignment * alignment;
  if (!_imgrot_AllocMem(h, width * destRowBytes)) return kImgRotNotDone;
  for (uint64_t j = 0; j < height; ++j) {
    const BYTE* src = data + j * sourceRowBytes;
    // Source row 0 starts in the last column, and dst then goes down one row for each pixel.
    BYTE* dst = h->buffer + (height - 1 - j) * n;
    for (uint64_t i = 0; i < width; ++i, src += n, dst += destRowBytes) std::memcpy(dst, src, n);
  }
  *out = h->buffer;
  return kImgRotDone;
}

}  // namespace

ImgRotHandle* imgrot_CreateHandle() { return new (std::nothrow) ImgRotHandle{0, nullptr}; }

void imgrot_DeleteHandle(ImgRotHandle* handle) {
  if (handle == nullptr) return;
  std::free(handle->buffer);
  delete handle;
}

int imgrot_ImageRotation(ImgRotHandle* handle, LONG width, LONG height, LONG sourceRowBytes, LONG bitsPerPixel,
                         const BYTE* data, LONG rowAlignment, BYTE** out) {
  if (handle == nullptr || data == nullptr || out == nullptr) return kImgRotNotDone;
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return kImgRotNotDone;
  const uint64_t n = static_cast<uint64_t>(bitsPerPixel) / 8;
  // Sizes are 32-bit numbers, so their products fit in 64 bits; the buffer itself must fit in 32.
  if (width < 1 || height < 1 || rowAlignment < 1 || static_cast<uint64_t>(sourceRowBytes) < static_cast<uint64_t>(width) * n ||
      sourceRowBytes < 0)
    return kImgRotNotDone;
  return _imgrot_ImageRotationWithByte(handle, static_cast<uint64_t>(width), static_cast<uint64_t>(height),
                                       static_cast<uint64_t>(sourceRowBytes), n, data,
                                       static_cast<uint64_t>(rowAlignment), out);
}

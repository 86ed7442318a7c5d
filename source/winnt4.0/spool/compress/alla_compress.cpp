// The ALLA coder on an image buffer: one pass into memory that gives up as soon as the coded data
// would not be smaller, or, without that memory, row by row through the image temporary file.
#include <cstring>
#include <new>
#include <vector>

#include "platform/win/win32.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_temp_file.h"
#include "winnt4.0/spool/pixel/alla/alla_encoder.h"

namespace {

// Closing bytes of the coder: the pending run and the end-of-image marker.
constexpr DWORD kClosingRoom = 64;

// Owns one fixed global block and frees it on every return path. A failed allocation leaves memory
// null, which the caller detects through bytes().
struct GlobalBlock {
  explicit GlobalBlock(SIZE_T size) : memory(GlobalAlloc(GMEM_FIXED, size)) {}
  ~GlobalBlock() {
    if (memory != nullptr) GlobalFree(memory);
  }
  BYTE* bytes() const { return static_cast<BYTE*>(memory); }
  HGLOBAL memory;
};

// Codes all rows into out, which has room for just the raw size, so running out of room shows that
// coding does not pay. The image and request are written only after success, so kCompNotSmaller
// leaves both as they were.
DWORD CodeInMemory(ImageCompRequest& r, BYTE* data, AllaEncoder* enc, DWORD rowBytes, BYTE* out) {
  const DWORD raw = r.byteCount;
  DWORD used = 0;
  for (LONG y = 0; y < r.height; ++y) {
    const LONG n = allaEncLine(enc, data + static_cast<size_t>(y) * rowBytes, out + used, raw - used);
    if (n < 0) {
      // Each path ends the encoder once through allaEncTerminate; here no closing bytes are
      // wanted, so it gets no buffer.
      allaEncTerminate(enc, nullptr, 0);
      return kCompNotSmaller;
    }
    used += static_cast<DWORD>(n);
  }
  const LONG closing = allaEncTerminate(enc, out + used, raw - used);
  // Equal size counts as not smaller: with raw 1000 and used 990, a closing of 10 is refused and 9
  // is accepted. The sign is tested before the cast, which would turn a negative result into a
  // huge number.
  if (closing < 0 || used + static_cast<DWORD>(closing) >= raw) return kCompNotSmaller;
  used += static_cast<DWORD>(closing);
  std::memcpy(data, out, used);
  r.byteCount = used;
  r.method = kCompMethodAlla;
  return kCompReplaced;
}

// Needs memory for one coded row only. The coded rows wait in the file because the raw image must
// survive until its last row is coded and the total is known to be smaller.
DWORD CodeThroughFile(ImageCompRequest& r, BYTE* data, AllaEncoder* enc, DWORD rowBytes) {
  const DWORD raw = r.byteCount;
  ImageTempFile* file = r.tempFile;
  if (file == nullptr || !file->EnsureOpen()) {
    allaEncTerminate(enc, nullptr, 0);
    return kCompTempFileFailed;
  }
  // The buffer serves each coded row and finally the closing bytes; a 100-byte row gives 264.
  const DWORD lineRoom = rowBytes * 2 + kClosingRoom;
  std::vector<BYTE> line;
  try {
    line.resize(lineRoom);
  } catch (const std::bad_alloc&) {
    allaEncTerminate(enc, nullptr, 0);
    return kCompNoMemory;
  }
  DWORD total = 0;
  for (LONG y = 0; y < r.height; ++y) {
    const LONG n = allaEncLine(enc, data + static_cast<size_t>(y) * rowBytes, line.data(), lineRoom);
    if (n < 0 || !file->WriteAt(total, line.data(), static_cast<DWORD>(n))) {
      allaEncTerminate(enc, nullptr, 0);
      return n < 0 ? kCompRefused : kCompTempFileFailed;
    }
    total += static_cast<DWORD>(n);
    // The total only grows, so once it reaches the raw size the remaining rows cannot help.
    if (total >= raw) {
      allaEncTerminate(enc, nullptr, 0);
      return kCompNotSmaller;
    }
  }
  const LONG closing = allaEncTerminate(enc, line.data(), lineRoom);
  if (closing < 0) return kCompRefused;
  if (total + static_cast<DWORD>(closing) >= raw) return kCompNotSmaller;
  // Reading back overwrites the raw image, so a failure here answers with the data-destroyed bit
  // set.
  if (!file->ReadAt(0, data, total)) return kCompReadBackFailed;
  // The closing bytes never went to the file and are appended from the row buffer.
  std::memcpy(data + total, line.data(), static_cast<size_t>(closing));
  r.byteCount = total + static_cast<DWORD>(closing);
  r.method = kCompMethodAlla;
  return kCompReplaced;
}

}  // namespace

DWORD _ImageComp_CompressByALLA(ImageCompRequest& r, BYTE* data) {
  const LONG bits = r.colorModel == kColorModelRgb ? 24 : 8;
  const DWORD rowBytes = ImageComp_RowBytes(r);
  // The product is taken in 64 bits: 120000 bytes by 40000 rows would wrap in 32.
  if (data == nullptr || r.width < 1 || r.height < 1 || static_cast<uint64_t>(rowBytes) * r.height > r.byteCount) {
    return kCompBadArguments;
  }
  AllaEncoder* enc = allaEncInit(r.width, r.height, bits);
  if (enc == nullptr) return kCompRefused;
  GlobalBlock buffer(r.byteCount);
  if (buffer.bytes() != nullptr) return CodeInMemory(r, data, enc, rowBytes, buffer.bytes());
  return CodeThroughFile(r, data, enc, rowBytes);
}

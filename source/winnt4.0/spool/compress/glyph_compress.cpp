/*
 * Recompresses a bitmap glyph as delta rows inside its own block. wCmpBmpFont takes the library
 * from the job's image stage and hands it to Glyph_CompressBitmap, which checks the big-endian
 * header, runs the library over the bitmap and updates the flags and size word last.
 */
#include "winnt4.0/spool/compress/glyph_compress.h"

#include <cstring>

#include "winnt4.0/spool/colorconv/color_job.h"
#include "winnt4.0/spool/compress/compress_library.h"

namespace {

constexpr DWORD kSizeMask = 0x3FFFF;
constexpr DWORD kBitmapGlyph = 1u << 22;
constexpr DWORD kCompressedGlyph = 1u << 25;
constexpr LONG kDeltaRowKind = 2;

DWORD Big32(const BYTE* p) { return DWORD{p[0]} << 24 | DWORD{p[1]} << 16 | DWORD{p[2]} << 8 | p[3]; }
// The cast restores the sign: FF FE reads as -2, which the caller's range test then refuses.
LONG Big16(const BYTE* p) { return static_cast<SHORT>(p[0] << 8 | p[1]); }

void PutBig32(BYTE* p, DWORD value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

}  // namespace

bool bIsBmpFont(const BYTE* block, DWORD blockBytes) {
  return block != nullptr && blockBytes >= 4 && (Big32(block) & kBitmapGlyph) != 0;
}

bool Glyph_CompressBitmap(CompressLibrary* library, BYTE* block, DWORD blockBytes, DWORD* dataLength) {
  if (library == nullptr || dataLength == nullptr || blockBytes < kGlyphHeaderBytes || !bIsBmpFont(block, blockBytes))
    return false;
  const LONG rows = Big16(block + 12);
  const LONG width = Big16(block + 14);
  const LONG bytesPerRow = block[16];
  if (rows <= 0 || width <= 0 || bytesPerRow <= 0) return false;
  const uint64_t bitmapBytes = uint64_t(rows) * static_cast<uint64_t>(bytesPerRow);
  // The block is already known to hold the header, so the subtraction cannot wrap.
  if (bitmapBytes > blockBytes - kGlyphHeaderBytes) return false;
  if (Compress_InitBitmap32(library, kDeltaRowKind, width, rows, bytesPerRow) != 0) return false;
  LONG coded = 0;
  bool ok = Compress_CompressBitmap32(library, block + kGlyphHeaderBytes, rows, &coded) == 0 && coded >= 0 &&
            static_cast<uint64_t>(coded) <= bitmapBytes;
  // Header and data rounded up to whole words, which must still lie inside the block.
  const DWORD newSize = ok ? (static_cast<DWORD>(coded) + kGlyphHeaderBytes + 3) & ~3u : 0;
  // Rounding can overrun a tight block: 20 coded bytes need 40 with the header, too many for a
  // block of 38.
  ok = ok && newSize <= blockBytes && newSize <= kSizeMask;
  ok = ok && Compress_GetBitmap32(library, block + kGlyphHeaderBytes) == 0;
  // The finish call stands first so that it runs even when an earlier step failed.
  ok = Compress_FinishBitmap32(library) == 0 && ok;
  if (!ok) return false;
  // Clears the padding: 21 coded bytes give a size of 40 and one zero byte at the end.
  std::memset(block + kGlyphHeaderBytes + coded, 0, newSize - kGlyphHeaderBytes - static_cast<DWORD>(coded));
  // Replaces the low 18 size bits and keeps the other flags, including the bitmap bit.
  PutBig32(block, (Big32(block) & ~kSizeMask) | kCompressedGlyph | newSize);
  *dataLength = newSize;
  return true;
}

bool wCmpBmpFont(SplJobContext* context, BYTE* block, DWORD blockBytes, DWORD* dataLength) {
  SplColorJob* job = context != nullptr ? SplColorJob_Find(context) : nullptr;
  return job != nullptr && Glyph_CompressBitmap(job->images.compressLibrary, block, blockBytes, dataLength);
}

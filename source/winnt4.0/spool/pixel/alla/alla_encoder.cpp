#include "winnt4.0/spool/pixel/alla/alla_encoder.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "winnt4.0/spool/pixel/alla/alla_bit_writer.h"

namespace {

constexpr DWORD kGuardBefore = 8;
constexpr DWORD kGuardAfter = 16;  // a run's last 8-byte comparison reads up to 7 bytes past the sentinel
constexpr DWORD kMaxRowBytes = 0xFFFF - 20;
constexpr DWORD kMaxRunPiece = 17057;
constexpr int kPositions = 5;
constexpr BYTE kInitialRecency[kPositions] = {0, 2, 1, 3, 4};
constexpr int kTableSwitchBalance = 8;

constexpr LONG kStatusWorking = 1;
constexpr LONG kStatusDone = 0;
constexpr LONG kStatusOverflow = -4;

}  // namespace

struct AllaEncoder {
  LONG status = kStatusWorking;
  DWORD height = 0;
  DWORD rowsCoded = 0;
  DWORD width = 0;
  DWORD rowLen = 0;   // internal row length in bytes
  DWORD inBytes = 0;  // bytes per input pixel
  DWORD step = 0;     // bytes per pixel in the row buffers
  BYTE fill = 0;
  BYTE* storage = nullptr;
  BYTE* prev = nullptr;  // row starts, after the guard bytes
  BYTE* cur = nullptr;
  uint64_t pendingLen = 0;  // a run over many white rows can pass 2^32 pixels
  int pendingPos = 0;
  int adjust = 0;
  BYTE recency[kPositions] = {};
  AllaBitWriter bits;
};

namespace {

template <class Pixel>
Pixel Load(const BYTE* p) {
  Pixel v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The pixel that a context kind predicts for column x (Pixel wide, as the row buffers hold them):
// kind 0 the left neighbour, kind 4 of gray rows the pixel 8 back, the others the row above shifted
// by kind - 2.
template <class Pixel>
const BYTE* predictedPixel(const AllaEncoder* e, int kind, DWORD x) {
  constexpr ptrdiff_t kStep = sizeof(Pixel);
  const BYTE* c = e->cur + kStep * x;
  if (kind == 0) return c - kStep;
  return kStep == 1 && kind == 4 ? c - 8 : e->prev + kStep * (static_cast<ptrdiff_t>(x) + (kind - 2));
}

// The pixels that the first differing byte of a 64-bit comparison lets through.
template <class Pixel>
DWORD pixelsBefore(size_t at, uint64_t difference) {
  static_assert(std::endian::native == std::endian::little, "the lowest byte comes first in memory");
  return static_cast<DWORD>((at + static_cast<size_t>(std::countr_zero(difference)) / 8) / sizeof(Pixel));
}

// Counts the pixels from column x on that match the prediction of a context kind (kind 0 repeats
// one pixel, the others move along), eight bytes at a time. The sentinel after the row stops every
// loop without a bounds test; the guard bytes after both rows take the last comparison's overhang.
template <class Pixel>
DWORD countRun(const AllaEncoder* e, int kind, DWORD x) {
  constexpr ptrdiff_t kStep = sizeof(Pixel);
  const BYTE* c = e->cur + kStep * x;
  const BYTE* p = predictedPixel<Pixel>(e, kind, x);
  if (kind == 0) {
    const uint64_t pattern = sizeof(Pixel) == 1 ? Load<uint8_t>(p) * 0x0101010101010101ull
                                                : Load<uint32_t>(p) * 0x0000000100000001ull;
    for (size_t at = 0;; at += 8)
      if (const uint64_t d = Load<uint64_t>(c + at) ^ pattern; d != 0) return pixelsBefore<Pixel>(at, d);
  }
  for (size_t at = 0;; at += 8)
    if (const uint64_t d = Load<uint64_t>(c + at) ^ Load<uint64_t>(p + at); d != 0) return pixelsBefore<Pixel>(at, d);
}

// Moves the entry at a position (1-5) to the front of the recency list.
void mru(AllaEncoder* e, int position) {
  const BYTE kind = e->recency[position - 1];
  std::memmove(e->recency + 1, e->recency, static_cast<size_t>(position - 1));
  e->recency[0] = kind;
}

// Stores at the row's end a byte that no run can match there, so every run stops at the end.
void setSentinel(AllaEncoder* e) {
  const DWORD end = e->rowLen;
  e->prev[end] = e->fill;
  BYTE s = static_cast<BYTE>(e->fill + 1);
  while (s == e->cur[end - e->step] || s == e->prev[end - e->step] || s == e->cur[static_cast<ptrdiff_t>(end) - 8])
    s = static_cast<BYTE>((s + 1) % 255);
  e->cur[end] = s;
}

// The longest run from column x over the positions that can be coded; lowest position on ties.
template <class Pixel>
DWORD longestRunOf(const AllaEncoder* e, DWORD x, int* position) {
  const Pixel here = Load<Pixel>(e->cur + sizeof(Pixel) * x);
  DWORD best = 0;
  for (int pos = 1 + e->adjust; pos <= kPositions; ++pos) {
    const int kind = e->recency[pos - 1];
    if (Load<Pixel>(predictedPixel<Pixel>(e, kind, x)) != here) continue;  // most pixels of a photo
    const DWORD n = countRun<Pixel>(e, kind, x);
    if (n > best) {
      best = n;
      *position = pos;
    }
  }
  return best;
}

DWORD findLongestRun(const AllaEncoder* e, DWORD x, int* position) {
  return e->step == 1 ? longestRunOf<uint8_t>(e, x, position) : longestRunOf<uint32_t>(e, x, position);
}

DWORD countRun(const AllaEncoder* e, int kind, DWORD x) {
  return e->step == 1 ? countRun<uint8_t>(e, kind, x) : countRun<uint32_t>(e, kind, x);
}

// Codes a run of a position; returns its symbol. Long runs go out in pieces of the longest length.
int encodeRun(AllaEncoder* e, int position, uint64_t length) {
  const int symbol = position - e->adjust;
  int pieceSymbol = symbol;
  while (length > kMaxRunPiece) {
    putCode(&e->bits, pieceSymbol);
    putRun(&e->bits, kMaxRunPiece);
    length -= kMaxRunPiece;
    pieceSymbol = kAllaRun1;
  }
  putCode(&e->bits, pieceSymbol);
  putRun(&e->bits, static_cast<DWORD>(length));
  return symbol;
}

// Codes a finished run and updates the recency list and the adjust flag; the symbol it used.
int finishRun(AllaEncoder* e, int position, uint64_t length) {
  const int symbol = encodeRun(e, position, length);
  if (position != 1) mru(e, position);
  e->adjust = length % kMaxRunPiece != 0 ? 1 : 0;
  return symbol;
}

// A literal: each component as its difference from the pixel to its left.
void encodeDiff1(AllaEncoder* e, DWORD x) {
  const BYTE* c = e->cur + x * e->step;
  encodeLiteral(&e->bits, c, c - e->step, e->inBytes);
}

// Places three-byte input pixels into four-byte pixels whose fourth byte keeps the fill value.
void copy3to4(BYTE* dst, const BYTE* src, DWORD width) {
  for (DWORD i = 0; i < width; ++i, dst += 4, src += 3) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
  }
}

void swap(AllaEncoder* e) {
  BYTE* t = e->prev;
  e->prev = e->cur;
  e->cur = t;
}

void encodeLine(AllaEncoder* e) {
  setSentinel(e);
  int balance = 0;
  DWORD x = 0;
  if (e->pendingLen > 0) {
    x = countRun(e, e->recency[e->pendingPos - 1], 0);
    e->pendingLen += x;
    if (x < e->width) {
      if (finishRun(e, e->pendingPos, e->pendingLen) == kAllaRun1) balance = 1;
      e->pendingLen = 0;
    }
  }
  while (x < e->width) {
    int position = 0;
    const DWORD n = findLongestRun(e, x, &position);
    if (n == 0) {
      encodeDiff1(e, x);
      e->adjust = 0;
      --balance;
      ++x;
    } else if (x + n == e->width) {
      e->pendingLen = n;
      e->pendingPos = position;
      x += n;
    } else {
      if (finishRun(e, position, n) == kAllaRun1) ++balance;
      x += n;
    }
  }
  if ((balance >= kTableSwitchBalance && e->bits.table == 1) || (balance <= -kTableSwitchBalance && e->bits.table == 0))
    encodeDHT(&e->bits);
}

}  // namespace

AllaEncoder* allaEncInit(LONG width, LONG height, LONG bitsPerPixel) {
  DWORD inBytes = 0, step = 0;
  BYTE fill = 0xFF;
  switch (bitsPerPixel) {
    case 8: inBytes = 1, step = 1, fill = 0; break;
    case 24: inBytes = 3, step = 4; break;
    case 32: inBytes = 4, step = 4; break;
    default: return nullptr;
  }
  if (width < 1 || height < 0 || static_cast<uint64_t>(width) * step > kMaxRowBytes) return nullptr;
  auto* e = new (std::nothrow) AllaEncoder;
  if (e == nullptr) return nullptr;
  e->width = static_cast<DWORD>(width);
  e->height = static_cast<DWORD>(height);
  e->inBytes = inBytes;
  e->step = step;
  e->fill = fill;
  e->rowLen = e->width * step;
  const size_t bufferLen = kGuardBefore + e->rowLen + kGuardAfter;
  e->storage = static_cast<BYTE*>(std::malloc(2 * bufferLen));
  if (e->storage == nullptr) {
    delete e;
    return nullptr;
  }
  std::memset(e->storage, fill, 2 * bufferLen);
  e->prev = e->storage + kGuardBefore;
  e->cur = e->storage + bufferLen + kGuardBefore;
  std::memcpy(e->recency, kInitialRecency, sizeof e->recency);
  return e;
}

LONG allaEncLine(AllaEncoder* enc, const BYTE* row, BYTE* output, DWORD room) {
  if (enc == nullptr || row == nullptr || enc->status <= 0) return -1;
  if (enc->height != 0 && enc->rowsCoded >= enc->height) {
    enc->status = kStatusDone;
    return -1;
  }
  if (enc->step == 4 && enc->inBytes == 3)
    copy3to4(enc->cur, row, enc->width);
  else
    std::memcpy(enc->cur, row, enc->rowLen);
  QomoHuffEncReset(&enc->bits, output, room);
  encodeLine(enc);
  flushBytes(&enc->bits);
  ++enc->rowsCoded;
  swap(enc);
  if (enc->bits.overflow) {
    enc->status = kStatusOverflow;
    return -1;
  }
  return static_cast<LONG>(enc->bits.written);
}

LONG allaEncTerminate(AllaEncoder* enc, BYTE* output, DWORD room) {
  if (enc == nullptr) return -1;
  LONG result = -1;
  if (output != nullptr && enc->status >= 0) {
    QomoHuffEncReset(&enc->bits, output, room);
    if (enc->pendingLen > 0) finishRun(enc, enc->pendingPos, enc->pendingLen);
    encodeEOI(&enc->bits);
    if (!enc->bits.overflow) result = static_cast<LONG>(enc->bits.written);
  }
  std::free(enc->storage);
  delete enc;
  return result;
}

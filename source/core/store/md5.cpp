/*
 * Computes an MD5 digest over data that may arrive in pieces of any length. Between calls the
 * state carries the bit count, the four chaining words and a partly filled block; md5_append
 * passes each full block to md5_process, and md5_finish pads through the same path. Call md5_init
 * first, and again before reusing a state, since finishing changes it.
 */
#include "core/store/md5.h"

#include <cstring>

namespace {

constexpr DWORD kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31, as a shift by 32 is undefined; kShift stays within 4 to 23.
DWORD RotateLeft(DWORD x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void md5_init(md5_state_t* state) {
  state->count[0] = state->count[1] = 0;
  state->abcd[0] = 0x67452301;
  state->abcd[1] = 0xefcdab89;
  state->abcd[2] = 0x98badcfe;
  state->abcd[3] = 0x10325476;
}

void md5_process(md5_state_t* state, const BYTE block[64]) {
  DWORD x[16];
  for (int i = 0; i < 16; ++i) {
    // Built low byte first from single bytes, so the host's byte order and the alignment of block
    // do not matter.
    x[i] = static_cast<DWORD>(block[4 * i]) | static_cast<DWORD>(block[4 * i + 1]) << 8 |
           static_cast<DWORD>(block[4 * i + 2]) << 16 | static_cast<DWORD>(block[4 * i + 3]) << 24;
  }
  DWORD a = state->abcd[0], b = state->abcd[1], c = state->abcd[2], d = state->abcd[3];
  for (int i = 0; i < 64; ++i) {
    DWORD f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round reads all 16 words once in its own order; this one starts at word 1 (5 * 16 + 1
      // = 81, 81 % 16 = 1).
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    DWORD next = b + RotateLeft(a + f + kSine[i] + x[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state->abcd[0] += a;
  state->abcd[1] += b;
  state->abcd[2] += c;
  state->abcd[3] += d;
}

void md5_append(md5_state_t* state, const BYTE* data, DWORD bytes) {
  // The bit count also tells how full buf is: after 70 bytes it is 560, and 560 / 8 % 64 leaves 6
  // bytes waiting.
  DWORD used = (state->count[0] >> 3) & 63;
  DWORD bits = bytes << 3;
  // The three bits that bytes << 3 drops belong in the high word; the wrap test below adds the
  // carry.
  state->count[1] += bytes >> 29;
  state->count[0] += bits;
  if (state->count[0] < bits) ++state->count[1];
  while (bytes > 0) {
    DWORD take = 64 - used < bytes ? 64 - used : bytes;
    std::memcpy(state->buf + used, data, take);
    used += take;
    data += take;
    bytes -= take;
    if (used == 64) {
      md5_process(state, state->buf);
      used = 0;
    }
  }
}

void md5_finish(md5_state_t* state, BYTE digest[16]) {
  BYTE length[8];
  // The length is saved before padding, because md5_append counts the padding bytes as well.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<BYTE>(state->count[i / 4] >> (8 * (i % 4)));
  static const BYTE kPad[64] = {0x80};
  DWORD used = (state->count[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64 so that the length ends the block: with 55 bytes waiting 1 pad byte
  // is added, with 56 it takes 64.
  md5_append(state, kPad, ((55 - used) & 63) + 1);
  md5_append(state, length, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<BYTE>(state->abcd[i / 4] >> (8 * (i % 4)));
}

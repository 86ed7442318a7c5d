/*
 * Converts mix codes to ROP3 bytes and back through two constant tables that hold the same sixteen
 * pairs, one indexed by mix and one searched by ROP3. The ROP4 functions apply these lookups to
 * each byte on its own.
 */
#include "winnt4.0/render/brush/rop_tables.h"

#include <iterator>

namespace kvt::render {
namespace {

// Indexed by mix code mod 16 (mix 16, white, lands on index 0).
constexpr BYTE kRop2ToRop3[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                  0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};

struct Rop3Mix {
  BYTE rop3;
  BYTE mix;
};
constexpr Rop3Mix kRop3ToRop2[16] = {{0xFF, 16}, {0x00, 1},  {0x05, 2},  {0x0A, 3},  {0x0F, 4},  {0x50, 5},
                                     {0x55, 6},  {0x5A, 7},  {0x5F, 8},  {0xA0, 9},  {0xA5, 10}, {0xAA, 11},
                                     {0xAF, 12}, {0xF0, 13}, {0xF5, 14}, {0xFA, 15}};

}  // namespace

BYTE Rop2ToRop3(ULONG mix) { return kRop2ToRop3[mix % 16]; }

BYTE Rop3ToRop2(BYTE rop3) {
  for (const Rop3Mix& e : kRop3ToRop2) {
    if (e.rop3 == rop3) return e.mix;
  }
  return kMixCopyPen;
}

// Mix 0x0D0B gives 0xF0AA, since 13 maps to 0xF0 and 11 to 0xAA; a nibble of 0 counts as mix 16.
ROP4 MixToRop4(MIX mix) { return static_cast<ROP4>(Rop2ToRop3((mix >> 8) & 0xF) << 8 | Rop2ToRop3(mix & 0xF)); }

ULONG Rop4ToMix(ROP4 rop4) {
  return static_cast<ULONG>(Rop3ToRop2(static_cast<BYTE>(rop4 >> 8))) << 8 | Rop3ToRop2(static_cast<BYTE>(rop4));
}

}  // namespace kvt::render

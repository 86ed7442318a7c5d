// Mix codes and raster operations: the engine's two-operand mix codes 1-16 and the three- and
// four-operand ROP codes, converted both ways.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

constexpr BYTE kMixCopyPen = 13;

BYTE Rop2ToRop3(ULONG mix);
// The mix of a ROP3; copy pen (13) for one that has none.
BYTE Rop3ToRop2(BYTE rop3);
// High byte from bits 8-11 of the mix, low byte from bits 0-3.
ROP4 MixToRop4(MIX mix);
// Low byte the mix of the low ROP3, high byte the mix of the high ROP3.
ULONG Rop4ToMix(ROP4 rop4);

}  // namespace kvt::render

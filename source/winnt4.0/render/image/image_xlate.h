// Colour translation of image rows into the device's 3-byte colours, and the rows of images sent as
// 1-bit masks.
#pragma once

#include "platform/engine/engine_draw.h"
#include "platform/engine/ddi_types.h"

namespace kvt::render {

// CheckXlateObj flags.
constexpr ULONG kXlateUnaligned = 0x1;  // added by the image writers: the first pixel is not byte-aligned
constexpr ULONG kXlatePerPixel = 0x2;
constexpr ULONG kXlateSwapRedBlue = 0x4;
constexpr ULONG kXlateCopy32 = 0x8;

// Bits per pixel of an engine bitmap format 1-6; 0 for any other.
ULONG ConvertBpp(ULONG format);
ULONG CheckXlateObj(XLATEOBJ* xlate, ULONG bitsPerPixel);
// A row of `count` 16-, 24- or 32-bit pixels into 3 bytes each.
void XlateColor(const BYTE* source, BYTE* target, XLATEOBJ* xlate, ULONG flags, ULONG bitsPerPixel, ULONG count);
// Moves a bit row left by 1-7 bits; `bytes` output bytes, the source holding one more when it reaches it.
void ShiftLeft(const BYTE* source, BYTE* target, ULONG bits, ULONG shift);
// A 1-bit row, most significant bit first, 1 for every white pixel.
void XlateColorAndXbppTo1bppForRop184(const BYTE* source, BYTE* target, XLATEOBJ* xlate, ULONG flags,
                                      ULONG bitsPerPixel, ULONG count);

}  // namespace kvt::render

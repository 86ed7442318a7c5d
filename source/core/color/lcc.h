// Lightness, chroma and contrast adjustment of 24-bit pixels, and their conversion to 8-bit grey.
// Pixels are 3 bytes in the order blue, green, red.
#pragma once

#include "platform/win/types.h"

// A 3x3 matrix with offsets, all 16.16 fixed point. Rows are the red, green and blue outputs; the
// columns of each row are the red, green and blue inputs.
struct LccParam {
  LONG coef[3][3];
  LONG offset[3];
};
static_assert(sizeof(LccParam) == 48);

// Fills the matrix for the three adjustments (each clamped to -100..100); 0, or -1 without an output.
int cil_Create_LCC_Param_sBGR(LccParam* param, SHORT lightness, SHORT chroma, SHORT contrast);

// Converts count pixels; without parameters it copies them. Nothing happens without input or output.
void cil_LCC_Conv_sBGR(const LccParam* param, const BYTE* in, BYTE* out, DWORD count);

// Converts rows x width pixels, stored one after another, to one grey byte each.
void cil_ColorToFlatGray(const BYTE* in, BYTE* out, DWORD width, DWORD rows);

// x with its four bytes in reverse order.
constexpr DWORD ReverseEndian32(DWORD x) {
  return (x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24);
}

// Gray adjustment (lightness and contrast of gray values) and the small pixel operations of the
// colour pipeline.
#pragma once

#include "platform/win/types.h"

// Gain and offset, both signed 16.16.
struct LccGrayParam {
  LONG gain;
  LONG offset;
};

// Lightness and contrast are limited to -100..100; 0, or -1 without an output.
int cil_Create_LCC_Param_sGray(LccGrayParam* pair, SHORT lightness, SHORT contrast);

// Adjusts count gray bytes; a null pair copies.
void cil_LCC_Conv_sGray(const LccGrayParam* pair, const BYTE* src, BYTE* dst, DWORD count);

// Pure white B, G, R pixels stay white, every other pixel becomes black.
void cil_ColorToBlack(const BYTE* src, BYTE* dst, DWORD width, DWORD lines);

// Gray value to ink amount: 255 - v for every byte.
void cil_SGrayToDGray(const BYTE* src, BYTE* dst, DWORD width, DWORD lines);

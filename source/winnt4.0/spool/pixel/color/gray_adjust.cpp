/*
 * Adjusts the lightness and contrast of gray bytes and does two simple conversions, to pure black
 * and white and to ink amounts. The two settings are turned into a gain and an offset once, and
 * cil_LCC_Conv_sGray then applies that pair to each byte.
 */
#include "winnt4.0/spool/pixel/color/gray_adjust.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int cil_Create_LCC_Param_sGray(LccGrayParam* pair, SHORT lightness, SHORT contrast) {
  if (pair == nullptr) return -1;
  const double gain = 1.0 + 0.003 * std::clamp<int>(contrast, -100, 100);
  // The first term holds white in place when only the contrast changes: contrast 100 gives gain
  // 1.3 and offset -76.5, and the conversion takes 255 to 332 - 77 = 255.
  const double offset = (1.0 - gain) * 255.0 + 0.5 * std::clamp<int>(lightness, -100, 100);
  pair->gain = static_cast<LONG>(gain * 65536.0);
  pair->offset = static_cast<LONG>(offset * 65536.0);
  return 0;
}

void cil_LCC_Conv_sGray(const LccGrayParam* pair, const BYTE* src, BYTE* dst, DWORD count) {
  if (src == nullptr || dst == nullptr) return;
  if (pair == nullptr) {
    std::memmove(dst, src, count);
    return;
  }
  const LONG gain = pair->gain >> 2, offset = pair->offset >> 16;
  for (DWORD i = 0; i < count; ++i) {
    // The shift by 22 removes the gain's 14 fraction bits and the 8 bits added by 257, so gain 1.0
    // returns the byte unchanged.
    const LONG v = static_cast<LONG>((int64_t{src[i]} * 257 * gain) >> 22) + offset;
    dst[i] = static_cast<BYTE>(std::clamp<LONG>(v, 0, 255));
  }
}

void cil_ColorToBlack(const BYTE* src, BYTE* dst, DWORD width, DWORD lines) {
  if (src == nullptr || dst == nullptr) return;
  const size_t count = static_cast<size_t>(width) * lines;
  for (size_t i = 0; i < count; ++i, src += 3, dst += 3) {
    const BYTE v = src[0] == 0xFF && src[1] == 0xFF && src[2] == 0xFF ? 0xFF : 0;
    dst[0] = dst[1] = dst[2] = v;
  }
}

void cil_SGrayToDGray(const BYTE* src, BYTE* dst, DWORD width, DWORD lines) {
  if (src == nullptr || dst == nullptr) return;
  const size_t count = static_cast<size_t>(width) * lines;
  for (size_t i = 0; i < count; ++i) dst[i] = static_cast<BYTE>(255 - src[i]);
}

/*
 * Builds a fixed-point colour matrix from three adjustments, applies it to blue-green-red pixels,
 * and separately reduces such pixels to grey. The matrix is made once by cil_Create_LCC_Param_sBGR
 * and then only read by cil_LCC_Conv_sBGR.
 */
#include "core/color/lcc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr double kWeight[3] = {0.3, 0.59, 0.11};  // red, green, blue share of lightness

LONG ToFixed(double v) { return static_cast<LONG>(v * 65536.0); }  // truncates toward zero

BYTE ClampByte(LONG v) { return static_cast<BYTE>(std::clamp<LONG>(v, 0, 255)); }

}  // namespace

int cil_Create_LCC_Param_sBGR(LccParam* param, SHORT lightness, SHORT chroma, SHORT contrast) {
  if (param == nullptr) return -1;
  const double l = std::clamp<int>(lightness, -100, 100);
  const double c = std::clamp<int>(chroma, -100, 100);
  const double k = 1.0 + 0.003 * std::clamp<int>(contrast, -100, 100);
  const double s = c >= 0 ? 1.0 + 0.01 * c : 1.0 + 0.005 * c;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The chroma terms of a row sum to zero for equal inputs, so greys depend only on contrast
      // and lightness.
      const double own = row == col ? s * (1.0 - kWeight[col]) : -s * kWeight[col];
      param->coef[row][col] = ToFixed(k * kWeight[col] + own);
    }
    // Contrast pivots on white: at contrast 100, k is 1.3 and the offset -76.5, so 255 stays 255
    // while 100 falls to 53.
    param->offset[row] = ToFixed((1.0 - k) * 255.0 + 0.5 * l);
  }
  return 0;
}

void cil_LCC_Conv_sBGR(const LccParam* param, const BYTE* in, BYTE* out, DWORD count) {
  if (in == nullptr || out == nullptr) return;
  if (param == nullptr) {
    std::memmove(out, in, static_cast<size_t>(count) * 3);
    return;
  }
  LONG coef[3][3];
  // Dropping two bits keeps the 32-bit products below from overflowing: the largest coefficient,
  // about 1.923, becomes 31506, and times 65535 stays below 2^31.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) coef[row][col] = param->coef[row][col] >> 2;
  for (DWORD i = 0; i < count; ++i, in += 3, out += 3) {
    const LONG r = in[2] * 257, g = in[1] * 257, b = in[0] * 257;
    // Collecting the results first lets in and out be the same buffer.
    BYTE result[3];
    for (int row = 0; row < 3; ++row) {
      const int64_t sum = int64_t{coef[row][0]} * r + coef[row][1] * g + coef[row][2] * b;
      result[row] = ClampByte(static_cast<LONG>(sum >> 22) + (param->offset[row] >> 16));
    }
    out[0] = result[2];
    out[1] = result[1];
    out[2] = result[0];
  }
}

void cil_ColorToFlatGray(const BYTE* in, BYTE* out, DWORD width, DWORD rows) {
  if (in == nullptr || out == nullptr) return;
  const size_t count = static_cast<size_t>(width) * rows;
  for (size_t i = 0; i < count; ++i, in += 3) {
    out[i] = in[0] == in[1] && in[1] == in[2] ? in[0] : static_cast<BYTE>(((in[0] + in[2]) * 85 + in[1] * 86) >> 8);
  }
}

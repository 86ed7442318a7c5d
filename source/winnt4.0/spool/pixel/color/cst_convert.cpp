#include <cstdint>
#include <cstring>

#include "winnt4.0/spool/pixel/color/cst_param.h"
#include "winnt4.0/spool/pixel/color/cst_tables.h"

namespace {

constexpr int32_t kMax12 = 4095;

int32_t Limit12(int64_t v) { return v < 0 ? 0 : v > kMax12 ? kMax12 : static_cast<int32_t>(v); }

// Tetrahedral interpolation in a cell of 16-bit corners (index r*4 + g*2 + b) with 12-bit fractions;
// the weights sum to 4096, so the result is 12-bit.
template <typename Corner>
void Tetra(Corner corner, int32_t fr, int32_t fg, int32_t fb, int32_t out[3]) {
  int a, b;  // the two inner corners
  int32_t w0, w1, w2, w3;
  if (fr >= fg) {
    if (fg >= fb) a = 4, b = 6, w0 = 4096 - fr, w1 = fr - fg, w2 = fg - fb, w3 = fb;
    else if (fr >= fb) a = 4, b = 5, w0 = 4096 - fr, w1 = fr - fb, w2 = fb - fg, w3 = fg;
    else a = 1, b = 5, w0 = 4096 - fb, w1 = fb - fr, w2 = fr - fg, w3 = fg;
  } else {
    if (fr >= fb) a = 2, b = 6, w0 = 4096 - fg, w1 = fg - fr, w2 = fr - fb, w3 = fb;
    else if (fg >= fb) a = 2, b = 3, w0 = 4096 - fg, w1 = fg - fb, w2 = fb - fr, w3 = fr;
    else a = 1, b = 3, w0 = 4096 - fb, w1 = fb - fg, w2 = fg - fr, w3 = fr;
  }
  for (int ch = 0; ch < 3; ++ch) {
    const int64_t sum = int64_t{w0} * corner(0, ch) + int64_t{w1} * corner(a, ch) + int64_t{w2} * corner(b, ch) +
                        int64_t{w3} * corner(7, ch);
    out[ch] = Limit12(sum >> 16);
  }
}

void Store(const BYTE* trc, const int32_t rgb[3], BYTE* dst) {
  dst[0] = trc[rgb[2]];
  dst[1] = trc[rgb[1]];
  dst[2] = trc[rgb[0]];
}

void ConvertTable(const CstParam& set, const BYTE* src, BYTE* dst, DWORD pixels) {
  const BYTE* trc = XYZ2sRGBTrc().data();
  const WORD* dlut = set.dlut;
  constexpr size_t kStride[3] = {kDlutPoints * kDlutPoints * 3, kDlutPoints * 3, 3};
  for (DWORD i = 0; i < pixels; ++i, src += 3, dst += 3) {
    const int32_t r = set.curve[0][src[2]], g = set.curve[1][src[1]], b = set.curve[2][src[0]];
    const WORD* cell = dlut + (r >> 12) * kStride[0] + (g >> 12) * kStride[1] + (b >> 12) * kStride[2];
    auto corner = [&](int v, int ch) -> int32_t {
      return cell[(v & 4 ? kStride[0] : 0) + (v & 2 ? kStride[1] : 0) + (v & 1 ? kStride[2] : 0) + ch];
    };
    int32_t out[3];
    Tetra(corner, r & 0xFFF, g & 0xFFF, b & 0xFFF, out);
    Store(trc, out, dst);
  }
}

void ConvertMatrix(const CstParam& set, const BYTE* src, BYTE* dst, DWORD pixels) {
  const BYTE* trc = XYZ2sRGBTrc().data();
  int64_t m[3][3];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[row][col] = set.matrix[row][col] >> 2;
  const bool whiteCorrection = set.whiteCorrection != 0;
  auto whiteCorner = [&](int v, int ch) -> int32_t { return set.whiteOut[v][ch]; };
  for (DWORD i = 0; i < pixels; ++i, src += 3, dst += 3) {
    const int32_t r = set.curve[0][src[2]], g = set.curve[1][src[1]], b = set.curve[2][src[0]];
    int32_t out[3];
    if (whiteCorrection && r > 0xEFFF && g > 0xEFFF && b > 0xEFFF) {
      Tetra(whiteCorner, r & 0xFFF, g & 0xFFF, b & 0xFFF, out);
    } else {
      for (int row = 0; row < 3; ++row) out[row] = Limit12((m[row][0] * r + m[row][1] * g + m[row][2] * b) >> 18);
    }
    Store(trc, out, dst);
  }
}

}  // namespace

void cil_CST_Conv_sBGR(const CstParam* set, const BYTE* src, BYTE* dst, DWORD pixels) {
  if (src == nullptr || dst == nullptr) return;
  if (set == nullptr || set->kind == kCstUnusable || (set->kind == kCstTable && set->dlut == nullptr)) {
    std::memmove(dst, src, static_cast<size_t>(pixels) * 3);
    return;
  }
  if (set->kind == kCstTable)
    ConvertTable(*set, src, dst, pixels);
  else
    ConvertMatrix(*set, src, dst, pixels);
}

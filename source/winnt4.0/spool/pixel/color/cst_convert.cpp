#include "winnt4.0/spool/pixel/color/cst_convert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "winnt4.0/spool/pixel/color/cst_tables.h"

namespace {

constexpr int32_t kMax12 = 4095;
constexpr int32_t kOne12 = 4096;
constexpr size_t kGridPoints = kDlutPoints * kDlutPoints * kDlutPoints;

// Outputs are nearly always inside 0..4095: one test finds that.
int32_t Limit12(int64_t v) {
  if (static_cast<uint64_t>(v) <= kMax12) [[likely]]
    return static_cast<int32_t>(v);
  return v < 0 ? 0 : kMax12;
}

// The tetrahedron of a cell that holds a point with 12-bit fractions, found without branches: the
// two inner corners (index r*4 + g*2 + b) follow the order of the fractions, and the corners 0,
// inner, inner, 7 weigh 4096 - high, high - middle, middle - low and low, which sum to 4096. Where
// two fractions are equal, the corner they disagree on weighs 0, so either choice gives the same.
struct Tetrahedron {
  int order;  // (fr >= fg) * 4 + (fg >= fb) * 2 + (fr >= fb); 1 and 6 cannot happen
  int32_t weight[4];
};

constexpr int kInnerCorners[8][2] = {{1, 3}, {0, 0}, {2, 3}, {2, 6}, {1, 5}, {4, 5}, {0, 0}, {4, 6}};

inline Tetrahedron TetrahedronOf(int32_t fr, int32_t fg, int32_t fb) {
  const int order = (fr >= fg) << 2 | (fg >= fb) << 1 | (fr >= fb);
  const int32_t high = fr >= fg ? (fr >= fb ? fr : fb) : (fg >= fb ? fg : fb);
  const int32_t low = fr <= fg ? (fr <= fb ? fr : fb) : (fg <= fb ? fg : fb);
  const int32_t middle = fr + fg + fb - high - low;
  return {order, {kOne12 - high, high - middle, middle - low, low}};
}

// Tetrahedral interpolation between the eight white-correction outputs.
void WhiteCell(const CstParam& set, int32_t fr, int32_t fg, int32_t fb, int32_t out[3]) {
  const Tetrahedron t = TetrahedronOf(fr, fg, fb);
  const LONG(&c)[8][3] = set.whiteOut;
  const int a = kInnerCorners[t.order][0], b = kInnerCorners[t.order][1];
  for (int ch = 0; ch < 3; ++ch) {
    const int64_t sum = int64_t{t.weight[0]} * c[0][ch] + int64_t{t.weight[1]} * c[a][ch] +
                        int64_t{t.weight[2]} * c[b][ch] + int64_t{t.weight[3]} * c[7][ch];
    out[ch] = Limit12(sum >> 16);
  }
}

bool InWhiteCell(const CstParam& set, BYTE r, BYTE g, BYTE b) {
  return set.curve[0][r] > kWhiteCellLow && set.curve[1][g] > kWhiteCellLow && set.curve[2][b] > kWhiteCellLow;
}

void Store(const BYTE* trc, const int32_t rgb[3], BYTE* dst) {
  dst[0] = trc[rgb[2]];
  dst[1] = trc[rgb[1]];
  dst[2] = trc[rgb[0]];
}

// Grid points between neighbours along R, G and B; the offset of a cell corner from the cell's first
// point, and of the two inner corners by order.
constexpr DWORD kPointStride[3] = {kDlutPoints * kDlutPoints, kDlutPoints, 1};
constexpr DWORD CornerOffset(int corner) {
  return (corner & 4 ? kPointStride[0] : 0) + (corner & 2 ? kPointStride[1] : 0) + (corner & 1 ? kPointStride[2] : 0);
}
constexpr auto kInnerOffset = [] {
  std::array<std::array<DWORD, 2>, 8> offsets{};
  for (int order = 0; order < 8; ++order)
    for (int k = 0; k < 2; ++k) offsets[order][k] = CornerOffset(kInnerCorners[order][k]);
  return offsets;
}();

// A corner is 16-bit and the weights sum to 4096, so a weighted sum takes 28 bits: R and G are
// summed side by side in the halves of one 64-bit number, B alone, and the top twelve bits of each
// sum are the result.
void ConvertTable(const CstParam& set, const BYTE* src, BYTE* dst, DWORD pixels) {
  const BYTE* trc = XYZ2sRGBTrc().data();
  const CstPixelTables& t = set.pixel;
  const uint64_t* rg = t.gridRedGreen;
  const DWORD* blue = t.gridBlue;
  constexpr DWORD kLast = CornerOffset(7);
  for (DWORD i = 0; i < pixels; ++i, src += 3, dst += 3) {
    const BYTE r = src[2], g = src[1], b = src[0];
    const DWORD cell = t.cellOffset[0][r] + t.cellOffset[1][g] + t.cellOffset[2][b];
    const Tetrahedron tetra = TetrahedronOf(t.cellFraction[0][r], t.cellFraction[1][g], t.cellFraction[2][b]);
    const DWORD a = cell + kInnerOffset[tetra.order][0], c = cell + kInnerOffset[tetra.order][1], last = cell + kLast;
    const uint32_t w0 = tetra.weight[0], w1 = tetra.weight[1], w2 = tetra.weight[2], w3 = tetra.weight[3];
    const uint64_t sumRG = w0 * rg[cell] + w1 * rg[a] + w2 * rg[c] + w3 * rg[last];
    const uint32_t sumB = w0 * blue[cell] + w1 * blue[a] + w2 * blue[c] + w3 * blue[last];
    dst[0] = trc[std::min<uint32_t>(sumB >> 16, kMax12)];
    dst[1] = trc[std::min<uint32_t>(static_cast<uint32_t>(sumRG >> 48), kMax12)];
    dst[2] = trc[std::min<uint32_t>(static_cast<uint32_t>(sumRG) >> 16, kMax12)];
  }
}

// A matrix term is (coefficient >> 2) x linear value, an output the sum of three terms shifted down
// by 18 bits. Offset by matrixOffset outputs, a set's sums all lie in 0..2^32 - 1, so that the top
// 14 bits of a sum are the output plus the offset: the encoding table below takes that index whole,
// with the outputs beyond 0..4095 encoded as their nearest end.
constexpr int kTermShift = 18;
constexpr int kSumBits = 32;
constexpr int64_t kSumLimit = int64_t{1} << kSumBits;
constexpr int32_t kIndexRange = 1 << (kSumBits - kTermShift);

// The sRGB encoding of outputs -kIndexRange .. kIndexRange - 1, limited to 0..4095.
const BYTE* EncodingFromOutput(LONG offset) {
  static const std::array<BYTE, 2 * kIndexRange> table = [] {
    std::array<BYTE, 2 * kIndexRange> t{};
    const BYTE* trc = XYZ2sRGBTrc().data();
    for (int32_t i = 0; i < 2 * kIndexRange; ++i) t[i] = trc[std::clamp(i - kIndexRange, 0, kMax12)];
    return t;
  }();
  return table.data() + kIndexRange - offset;
}

int64_t MatrixTerm(const CstParam& set, int row, int input, BYTE value) {
  return int64_t{set.matrix[row][input] >> 2} * set.curve[input][value];
}

// Two sums of three look-ups per pixel: outputs R and G side by side, B with the count of inputs
// inside the white cell above it.
template <bool kWhiteCorrection>
void ConvertMatrix(const CstParam& set, const BYTE* src, BYTE* dst, DWORD pixels) {
  const BYTE* trc = XYZ2sRGBTrc().data();
  const BYTE* encode = EncodingFromOutput(set.pixel.matrixOffset);
  const auto& rgTerm = set.pixel.matrixRedGreen;
  const auto& bwTerm = set.pixel.matrixBlueWhite;
  for (DWORD i = 0; i < pixels; ++i, src += 3, dst += 3) {
    const BYTE r = src[2], g = src[1], b = src[0];
    const uint64_t rg = rgTerm[0][r] + rgTerm[1][g] + rgTerm[2][b];
    const uint64_t bw = bwTerm[0][r] + bwTerm[1][g] + bwTerm[2][b];
    if (kWhiteCorrection && bw >> kSumBits == 3) {
      int32_t out[3];
      WhiteCell(set, set.curve[0][r] & 0xFFF, set.curve[1][g] & 0xFFF, set.curve[2][b] & 0xFFF, out);
      Store(trc, out, dst);
      continue;
    }
    dst[0] = encode[static_cast<uint32_t>(bw) >> kTermShift];
    dst[1] = encode[rg >> (kSumBits + kTermShift)];
    dst[2] = encode[static_cast<uint32_t>(rg) >> kTermShift];
  }
}

// The same arithmetic in 64 bits for a matrix whose sums do not fit the packed form.
void ConvertMatrixWide(const CstParam& set, const BYTE* src, BYTE* dst, DWORD pixels) {
  const BYTE* trc = XYZ2sRGBTrc().data();
  for (DWORD i = 0; i < pixels; ++i, src += 3, dst += 3) {
    const BYTE r = src[2], g = src[1], b = src[0];
    int32_t out[3];
    if (set.whiteCorrection != 0 && InWhiteCell(set, r, g, b)) {
      WhiteCell(set, set.curve[0][r] & 0xFFF, set.curve[1][g] & 0xFFF, set.curve[2][b] & 0xFFF, out);
    } else {
      for (int row = 0; row < 3; ++row)
        out[row] = Limit12((MatrixTerm(set, row, 0, r) + MatrixTerm(set, row, 1, g) + MatrixTerm(set, row, 2, b)) >> kTermShift);
    }
    Store(trc, out, dst);
  }
}

// The offset that brings every output sum of the set into 0..2^32 - 1, if one does.
bool FindMatrixOffset(const CstParam& set, LONG* offset) {
  int64_t low[3] = {}, high[3] = {};
  for (int row = 0; row < 3; ++row)
    for (int input = 0; input < 3; ++input) {
      int64_t least = MatrixTerm(set, row, input, 0), most = least;
      for (int v = 1; v < 256; ++v) {
        const int64_t term = MatrixTerm(set, row, input, static_cast<BYTE>(v));
        least = std::min(least, term), most = std::max(most, term);
      }
      low[row] += least, high[row] += most;
    }
  const int64_t lowest = *std::min_element(low, low + 3), highest = *std::max_element(high, high + 3);
  // The least whole number of outputs that lifts the lowest sum to 0 or above.
  const int64_t lift = lowest >= 0 ? 0 : (-lowest + (int64_t{1} << kTermShift) - 1) >> kTermShift;
  if (lift > kIndexRange || highest + (lift << kTermShift) >= kSumLimit) return false;
  *offset = static_cast<LONG>(lift);
  return true;
}

// A term may be negative: two's complement halves add up exactly, borrows and all, as long as each
// half's total ends inside 0..2^32 - 1, which the offset ensures.
void MakeMatrixTables(CstParam* set) {
  CstPixelTables& t = set->pixel;
  t.matrixPacked = FindMatrixOffset(*set, &t.matrixOffset);
  if (!t.matrixPacked) return;
  for (int input = 0; input < 3; ++input)
    for (int v = 0; v < 256; ++v) {
      const BYTE value = static_cast<BYTE>(v);
      const int64_t offset = input == 0 ? int64_t{t.matrixOffset} << kTermShift : 0;
      auto term = [&](int row) { return static_cast<uint64_t>(MatrixTerm(*set, row, input, value) + offset); };
      const uint64_t inWhiteCell = set->curve[input][value] > kWhiteCellLow ? 1 : 0;
      t.matrixRedGreen[input][v] = term(0) + (term(1) << kSumBits);
      t.matrixBlueWhite[input][v] = term(2) + (inWhiteCell << kSumBits);
    }
}

}  // namespace

void MakeCstPixelTables(CstParam* set) {
  CstPixelTables& t = set->pixel;
  MakeMatrixTables(set);
  for (int ch = 0; ch < 3; ++ch) {
    for (int v = 0; v < 256; ++v) {
      const int32_t linear = set->curve[ch][v];
      t.cellOffset[ch][v] = static_cast<DWORD>(linear >> 12) * kPointStride[ch];
      t.cellFraction[ch][v] = static_cast<WORD>(linear & 0xFFF);
    }
  }
  if (set->kind != kCstTable || set->dlut == nullptr) return;
  for (size_t p = 0; p < kGridPoints; ++p) {
    t.gridRedGreen[p] = set->dlut[p * 3] | uint64_t{set->dlut[p * 3 + 1]} << 32;
    t.gridBlue[p] = set->dlut[p * 3 + 2];
  }
}

void cil_CST_Conv_sBGR(const CstParam* set, const BYTE* src, BYTE* dst, DWORD pixels) {
  if (src == nullptr || dst == nullptr) return;
  if (set == nullptr || set->kind == kCstUnusable || (set->kind == kCstTable && set->dlut == nullptr)) {
    std::memmove(dst, src, static_cast<size_t>(pixels) * 3);
    return;
  }
  if (set->kind == kCstTable)
    ConvertTable(*set, src, dst, pixels);
  else if (!set->pixel.matrixPacked)
    ConvertMatrixWide(*set, src, dst, pixels);
  else if (set->whiteCorrection != 0)
    ConvertMatrix<true>(*set, src, dst, pixels);
  else
    ConvertMatrix<false>(*set, src, dst, pixels);
}

/*
 * Builds and releases the colour-transform sets that carry device RGB to sRGB. A set comes either
 * from a white point and gamma, using fixed primaries and curves, or from an ICC profile, using
 * its scanner table or its colorants and curves. Each successful path fills curves and matrix or
 * table, sets the kind, and only then calls MakeCstPixelTables, which derives the per-pixel
 * look-ups from them. A failed build leaves a non-null set marked unusable, and the converter then
 * copies pixels unchanged.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "core/color/icc_header.h"
#include "platform/win/memory.h"
#include "winnt4.0/spool/pixel/color/cst_convert.h"
#include "winnt4.0/spool/pixel/color/cst_dlut.h"
#include "winnt4.0/spool/pixel/color/cst_matrix.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"

namespace {

constexpr WORD kWhiteCellHigh = 0xFFFF;
// All three vertex bits set: red, green and blue at the high end.
constexpr int kWhiteVertex = 7;

struct WhitePointEntry {
  LONG kelvin;
  const Vec3* primaries[3];
  bool whiteCorrection;  // the output white takes the tint, so the cell next to white is corrected
};

const WhitePointEntry kWhitePoints[] = {
    {5000, {&d50RedXYZ, &d50GreenXYZ, &d50BlueXYZ}, true},
    {6500, {&sRedXYZ, &sGreenXYZ, &sBlueXYZ}, false},
    {9300, {&k9300RedXYZ, &k9300GreenXYZ, &k9300BlueXYZ}, true},
};

struct GammaEntry {
  LONG tenths;
  const Curve256& (*curve)();
};

const GammaEntry kGammas[] = {
    {10, gamma10TRC}, {14, gamma14TRC}, {18, gamma18TRC}, {22, gamma22TRC}, {26, gamma26TRC},
};

// The colour settings name white points and gammas by index into these tables.
constexpr LONG kWhitePointByIndex[] = {5000, 6500, 9300};
constexpr LONG kGammaByIndex[] = {10, 14, 18, 22, 26};

void MakeUnusable(CstParam* set) {
  set->kind = kCstUnusable;
  set->whiteCorrection = 0;
}

// The outputs of the eight vertices of the cell next to white; the white vertex stays white.
void MakeWhiteCorrection(CstParam* set) {
  for (int v = 0; v < 8; ++v) {
    // Bit 4 of v selects red, bit 2 green and bit 1 blue, the corner order WhiteCell expects.
    // Vertex 6 is red and green high with blue low.
    const int64_t in[3] = {v & 4 ? kWhiteCellHigh : kWhiteCellLow, v & 2 ? kWhiteCellHigh : kWhiteCellLow,
                           v & 1 ? kWhiteCellHigh : kWhiteCellLow};
    for (int ch = 0; ch < 3; ++ch) {
      // The matrix is scaled by 65536, so the division returns the sum to the 16-bit range of the
      // inputs.
      const int64_t out = (set->matrix[ch][0] * in[0] + set->matrix[ch][1] * in[1] + set->matrix[ch][2] * in[2]) / 65536;
      set->whiteOut[v][ch] = static_cast<LONG>(std::clamp<int64_t>(out, 0, 0xFFFF));
    }
  }
  // Overrides the tinted result of the matrix, so that interpolation in this cell runs from the
  // tinted colours up to pure white.
  for (int ch = 0; ch < 3; ++ch) set->whiteOut[kWhiteVertex][ch] = 0xFFFF;
  set->whiteCorrection = 1;
}

// Builds the set from a parsed profile: the 3-D table for a scanner table, else the matrix.
int FillFromProfile(CstParam* set, const IccProfileInfo& p) {
  if (p.hasLut && p.hasWhite && p.deviceClass == IccSig("scnr")) {
    auto* dlut = static_cast<WORD*>(cil_MAlloc(kDlutEntries * sizeof(WORD)));
    if (dlut == nullptr) return -8;
    if (!MakeRGB2sRGBDlut(p, set->curve, dlut)) {
      cil_MFree(dlut);
      return -8;
    }
    // From here the set owns the block, and cil_Dispose_CST_Param frees it.
    set->dlut = dlut;
    set->kind = kCstTable;
    MakeCstPixelTables(set);
    return 0;
  }
  const bool all = std::all_of(std::begin(p.hasTrc), std::end(p.hasTrc), [](bool b) { return b; }) &&
                   std::all_of(std::begin(p.hasColorant), std::end(p.hasColorant), [](bool b) { return b; }) && p.hasWhite;
  if (!all) return -7;
  Mat3 P = Columns(p.colorant[0], p.colorant[1], p.colorant[2]);
  // Scales each row so that full red, green and blue add up to the profile's white. A row of 0.4,
  // 0.3, 0.2 sums to 0.9; for a white of 0.99 it is multiplied by 1.1.
  for (int row = 0; row < 3; ++row) {
    const double sum = P[row][0] + P[row][1] + P[row][2];
    // Written as a negation so that a NaN sum is refused as well.
    if (!(sum > 0.0)) return -7;  // no white can be reached from these primaries
    for (double& v : P[row]) v *= p.white[row] / sum;
  }
  if (!MakeRGB2sRGBMatrix(set->matrix, P, p.white)) return -7;
  for (int ch = 0; ch < 3; ++ch) std::copy(p.trc[ch].begin(), p.trc[ch].end(), set->curve[ch]);
  set->kind = kCstMatrix;
  MakeCstPixelTables(set);
  return 0;
}

}  // namespace

void* cil_MAlloc(size_t bytes) {
  // GHND gives movable, zero-filled memory, so the block must be locked to obtain a pointer, and
  // it stays locked until cil_MFree.
  HGLOBAL h = GlobalAlloc(GHND, bytes);
  if (h == nullptr) return nullptr;
  void* p = GlobalLock(h);
  if (p == nullptr) GlobalFree(h);
  return p;
}

void cil_MFree(void* block) {
  if (block == nullptr) return;
  // Callers keep only the pointer, so the handle is looked up from it.
  HGLOBAL h = GlobalHandle(block);
  GlobalUnlock(h);
  GlobalFree(h);
}

// Both outputs stay untouched when an index is out of range or a pointer is null.
bool cil_WpGmOfIndexes(DWORD whitePointIndex, DWORD gammaIndex, LONG* whitePoint, LONG* gamma) {
  if (whitePoint == nullptr || gamma == nullptr || whitePointIndex >= std::size(kWhitePointByIndex) ||
      gammaIndex >= std::size(kGammaByIndex))
    return false;
  *whitePoint = kWhitePointByIndex[whitePointIndex];
  *gamma = kGammaByIndex[gammaIndex];
  return true;
}

int cil_Create_CST_Param_WpGm(CstParam* set, LONG whitePoint, LONG gamma) {
  if (set == nullptr) return -1;
  const auto wp = std::find_if(std::begin(kWhitePoints), std::end(kWhitePoints),
                               [&](const WhitePointEntry& e) { return e.kelvin == whitePoint; });
  const auto gm = std::find_if(std::begin(kGammas), std::end(kGammas), [&](const GammaEntry& e) { return e.tenths == gamma; });
  if (wp == std::end(kWhitePoints) || gm == std::end(kGammas)) {
    MakeUnusable(set);
    return -1;
  }
  const Curve256& curve = gm->curve();
  for (auto& c : set->curve) std::copy(curve.begin(), curve.end(), c);
  // No adaptation to the sRGB white takes place here, so the tint of the chosen white point
  // survives in the output.
  if (!MakeRGB2sRGBMatrixNoWhiteCorrection(set->matrix, Columns(*wp->primaries[0], *wp->primaries[1], *wp->primaries[2]))) {
    MakeUnusable(set);
    return -1;
  }
  set->whiteCorrection = 0;
  // Needs the finished matrix, from which it computes the vertex outputs.
  if (wp->whiteCorrection) MakeWhiteCorrection(set);
  set->kind = kCstMatrix;
  MakeCstPixelTables(set);
  return 0;
}

int cil_Create_CST_Param_ProfData(CstParam* set, const BYTE* profile, size_t size) {
  if (set == nullptr) return -1;
  // Marking the set first covers every early return and the exception below. It also clears
  // whiteCorrection, which the profile path never sets.
  MakeUnusable(set);
  try {
    IccProfileInfo info;
    const int rc = ParseIccProfile(profile, size, &info);
    return rc != 0 ? rc : FillFromProfile(set, info);
  } catch (const std::bad_alloc&) {
    return -8;
  }
}

void cil_Dispose_CST_Param(CstParam* set) {
  if (set == nullptr) return;
  // The pointer is cleared after the release, so a second call frees nothing.
  cil_MFree(set->dlut);
  set->dlut = nullptr;
  MakeUnusable(set);
}

/*
 * Turns a scanner profile's look-up table into input curves and a regular grid of linear sRGB
 * values. Each grid point passes through the profile's grid by tetrahedral interpolation, then its
 * output curves, then from connection space to XYZ, and last through a matrix adapted to the
 * profile's white. The input curves are not applied here but handed to the set, whose pixel tables
 * use them to find the cell.
 */
#include "winnt4.0/spool/pixel/color/cst_dlut.h"

#include <algorithm>
#include <cmath>

#include "core/color/icc_header.h"
#include "winnt4.0/spool/pixel/color/cst_matrix.h"

namespace {

constexpr size_t kOutCurveSize = 4096;

// Inverse of the Lab companding function. The cube and the straight line meet at the threshold,
// where both give about 0.008856.
double LabF(double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116.0) / 7.787; }

// Connection-space value of three 16-bit numbers as XYZ relative to D50.
Vec3 PcsToXyz(DWORD pcs, const Vec3& v) {
  // L reaches 100 at 65280 (0xFF00), and a and b are zero at 32768, since 32768 / 256 - 128 = 0.
  // In the XYZ form 32768 stands for 1.0.
  if (pcs == IccSig("Lab ")) return Lab2XYZ(v[0] * 100.0 / 65280.0, v[1] / 256.0 - 128.0, v[2] / 256.0 - 128.0);
  return {v[0] / 32768.0, v[1] / 32768.0, v[2] / 32768.0};
}

}  // namespace

Vec3 Lab2XYZ(double L, double a, double b) {
  double Y, fy;
  if (L < 8.0) {
    Y = L / 903.3;
    fy = 7.787 * Y + 16.0 / 116.0;
  } else {
    fy = (L + 16.0) / 116.0;
    Y = fy * fy * fy;
  }
  return {d50XYZ[0] * LabF(fy + a / 500.0), Y, d50XYZ[2] * LabF(fy - b / 200.0)};
}

Vec3 TetraHydraHokanMft(const IccMft& mft, const Vec3& in) {
  const int last = mft.gridPoints - 1;
  int base[3], next[3];
  double f[3];
  for (int c = 0; c < 3; ++c) {
    const double pos = std::clamp(in[c], 0.0, 1.0) * last;
    // An input of 1.0 lands on the last point with fraction 0.
    base[c] = std::min(static_cast<int>(pos), last);
    f[c] = pos - base[c];
    next[c] = base[c] < last ? base[c] + 1 : base[c];  // at the upper edge the neighbour is the point itself
  }
  const size_t n = static_cast<size_t>(mft.gridPoints);
  auto at = [&](int ri, int gi, int bi, int ch) -> double {
    const int r = ri ? next[0] : base[0], g = gi ? next[1] : base[1], b = bi ? next[2] : base[2];
    // Red varies slowest and blue fastest, with three output values per point.
    return mft.clut[((static_cast<size_t>(r) * n + static_cast<size_t>(g)) * n + static_cast<size_t>(b)) * 3 + ch];
  };
  // The order of the fractions picks one of six tetrahedra. The value walks from c000 to c111 one
  // axis at a time, largest fraction first. For fr = 0.5, fg = 0.25, fb = 0 the result is 0.5 c000
  // + 0.25 c100 + 0.25 c110.
  const double fr = f[0], fg = f[1], fb = f[2];
  Vec3 out{};
  for (int ch = 0; ch < 3; ++ch) {
    const double c000 = at(0, 0, 0, ch), c111 = at(1, 1, 1, ch);
    double v;
    if (fr >= fg && fg >= fb)
      v = c000 + fr * (at(1, 0, 0, ch) - c000) + fg * (at(1, 1, 0, ch) - at(1, 0, 0, ch)) + fb * (c111 - at(1, 1, 0, ch));
    else if (fr >= fb && fb >= fg)
      v = c000 + fr * (at(1, 0, 0, ch) - c000) + fb * (at(1, 0, 1, ch) - at(1, 0, 0, ch)) + fg * (c111 - at(1, 0, 1, ch));
    else if (fb >= fr && fr >= fg)
      v = c000 + fb * (at(0, 0, 1, ch) - c000) + fr * (at(1, 0, 1, ch) - at(0, 0, 1, ch)) + fg * (c111 - at(1, 0, 1, ch));
    else if (fg >= fr && fr >= fb)
      v = c000 + fg * (at(0, 1, 0, ch) - c000) + fr * (at(1, 1, 0, ch) - at(0, 1, 0, ch)) + fb * (c111 - at(1, 1, 0, ch));
    else if (fg >= fb && fb >= fr)
      v = c000 + fg * (at(0, 1, 0, ch) - c000) + fb * (at(0, 1, 1, ch) - at(0, 1, 0, ch)) + fr * (c111 - at(0, 1, 1, ch));
    else
      v = c000 + fb * (at(0, 0, 1, ch) - c000) + fg * (at(0, 1, 1, ch) - at(0, 0, 1, ch)) + fr * (c111 - at(0, 1, 1, ch));
    out[ch] = std::floor(v + 0.5);
  }
  return out;
}

bool MakeRGB2sRGBDlut(const IccProfileInfo& profile, WORD curves[3][256], WORD* dlut) {
  const IccMft& mft = profile.lut;
  Mat3 A;
  // Checked before anything is written, so a refused white leaves curves and dlut as they were.
  if (!MakeXYZ2sRGBFloatMatrix(profile.white, &A)) return false;
  std::vector<WORD> outCurves[3];
  for (int ch = 0; ch < 3; ++ch) {
    // Resampled to 256 entries so that an 8-bit channel value indexes the curve directly.
    const std::vector<WORD> in = ResampleCurve(mft.inCurves[ch].data(), mft.inCurves[ch].size(), 256);
    std::copy(in.begin(), in.end(), curves[ch]);
    outCurves[ch] = ResampleCurve(mft.outCurves[ch].data(), mft.outCurves[ch].size(), kOutCurveSize);
  }
  // Connection-space values are relative to D50; this rescales them to the profile's own white,
  // which matrix A expects as its source.
  const Vec3 whiteScale = {profile.white[0] / d50XYZ[0], profile.white[1], profile.white[2] / d50XYZ[2]};
  WORD* p = dlut;
  for (int r = 0; r < kDlutPoints; ++r)
    for (int g = 0; g < kDlutPoints; ++g)
      for (int b = 0; b < kDlutPoints; ++b) {
        const double last = kDlutPoints - 1;
        Vec3 v = TetraHydraHokanMft(mft, {r / last, g / last, b / last});
        // Dividing by 16 maps 0..65535 onto the 4096 curve entries: 40000 reads entry 2500 and
        // 65535 reads entry 4095.
        for (int ch = 0; ch < 3; ++ch) v[ch] = outCurves[ch][std::min<size_t>(static_cast<size_t>(v[ch]) / 16, kOutCurveSize - 1)];
        Vec3 xyz = PcsToXyz(profile.pcs, v);
        for (int ch = 0; ch < 3; ++ch) xyz[ch] *= whiteScale[ch];
        for (int ch = 0; ch < 3; ++ch) {
          // Stored as R, G, B with blue varying fastest, the layout MakeCstPixelTables reads.
          // Values outside the sRGB gamut are clamped.
          const double rgb = (A[ch][0] * xyz[0] + A[ch][1] * xyz[1] + A[ch][2] * xyz[2]) * 65535.0;
          *p++ = static_cast<WORD>(std::isfinite(rgb) ? std::clamp(rgb, 0.0, 65535.0) : 0.0);
        }
      }
  return true;
}

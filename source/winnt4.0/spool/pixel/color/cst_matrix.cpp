/*
 * Supplies the 3x3 matrix arithmetic behind the colour transforms and builds the fixed-point
 * matrices from device RGB to linear sRGB. One builder first adapts the source white to D65, so
 * that white comes out neutral; the other skips this and keeps the tint. Both finish in ToFixed,
 * which refuses values that do not fit.
 */
#include "winnt4.0/spool/pixel/color/cst_matrix.h"

#include <cmath>
#include <limits>

double det33(const Mat3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Signed cofactor of element (i, j): the determinant of the two rows and columns left over,
// negated when i + j is odd. For i = 1 the rows are 0 and 2.
double yoinshi33(const Mat3& m, int i, int j) {
  const int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
  const int c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
  const double minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
  return (i + j) % 2 == 0 ? minor : -minor;
}

int inv33(const Mat3& m, Mat3* out) {
  const double d = det33(m);
  if (d == 0.0 || !std::isfinite(d)) return 0;
  Mat3 r{};
  // The swapped indexes j, i transpose the cofactors, as the inverse requires. Working in r lets
  // out refer to m itself.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = yoinshi33(m, j, i) / d;
  *out = r;
  return 1;
}

Mat3 mulmat33(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return r;
}

// Multiplies row i by s[i], the same as a diagonal matrix on the left.
Mat3 mulcoemat33(const Vec3& s, const Mat3& m) {
  Mat3 r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] *= s[i];
  return r;
}

Mat3 Columns(const Vec3& a, const Vec3& b, const Vec3& c) {
  return Mat3{{{a[0], b[0], c[0]}, {a[1], b[1], c[1]}, {a[2], b[2], c[2]}}};
}

namespace {

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 Chromaticity(const Vec3& xyz) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  return {xyz[0] / sum, xyz[1] / sum, xyz[2] / sum};
}

Vec3 FromXy(const std::array<double, 2>& xy) { return {xy[0], xy[1], 1.0 - xy[0] - xy[1]}; }

bool ToFixed(const Mat3& m, LONG out[3][3]) {
  LONG r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // 16.16 fixed point, truncated toward zero: 0.5 becomes 32768.
      const double v = m[i][j] * 65536.0;
      if (!std::isfinite(v) || std::fabs(v) >= static_cast<double>(std::numeric_limits<LONG>::max())) return false;
      r[i][j] = static_cast<LONG>(v);
    }
  // Copied only after all nine values fit, so a failure leaves out unchanged.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
  return true;
}

}  // namespace

bool MakeXYZ2sRGBFloatMatrix(const Vec3& white, Mat3* out) {
  const Mat3 K = Columns(FromXy(wtRedxy), FromXy(wtGreenxy), FromXy(wtBluexy));
  Mat3 Kinv;
  if (!inv33(K, &Kinv)) return false;
  const Vec3 src = Chromaticity(white), d65 = Chromaticity(d65XYZ);
  Vec3 s{};
  for (int k = 0; k < 3; ++k) {
    // Ratio of the D65 response to the source response on axis k, with both whites brought to Y =
    // 1. A source equal to D65 gives 1 on each axis, so no adaptation. A zero source response
    // gives a non-finite ratio and is refused below.
    s[k] = src[1] * Dot(Kinv[k], d65) / Dot(Kinv[k], src) / d65[1];
    if (!std::isfinite(s[k])) return false;
  }
  *out = mulmat33(XYZ2sRGBMatrix, mulmat33(K, mulcoemat33(s, Kinv)));
  return true;
}

bool MakeRGB2sRGBMatrix(LONG out[3][3], const Mat3& P, const Vec3& white) {
  Mat3 A;
  return MakeXYZ2sRGBFloatMatrix(white, &A) && ToFixed(mulmat33(A, P), out);
}

bool MakeRGB2sRGBMatrixNoWhiteCorrection(LONG out[3][3], const Mat3& P) {
  return ToFixed(mulmat33(XYZ2sRGBMatrix, P), out);
}

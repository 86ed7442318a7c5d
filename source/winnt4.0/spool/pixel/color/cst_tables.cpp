/*
 * Supplies the numeric constants and lookup curves of the colour engine. The primaries, white
 * points and matrix are plain constants, while the gamma curves and the encoding table are
 * computed on the first call and kept in function-local statics, so later calls return the same
 * table. A gamma curve takes an 8-bit value to 16-bit linear light; the encoding table goes the
 * other way, from 12-bit linear light to 8 bits.
 */
#include "winnt4.0/spool/pixel/color/cst_tables.h"

#include <cmath>

const Vec3 sRedXYZ = {0.4124, 0.2126, 0.0193};
const Vec3 sGreenXYZ = {0.3576, 0.7152, 0.1192};
const Vec3 sBlueXYZ = {0.1805, 0.0722, 0.9505};
const Vec3 d50RedXYZ = {0.4333, 0.2178, 0.0147};
const Vec3 d50GreenXYZ = {0.3961, 0.7125, 0.0911};
const Vec3 d50BlueXYZ = {0.1349, 0.0697, 0.7236};
const Vec3 k9300RedXYZ = {0.3918, 0.2074, 0.0249};
const Vec3 k9300GreenXYZ = {0.3208, 0.7177, 0.1534};
const Vec3 k9300BlueXYZ = {0.2368, 0.0749, 1.2275};
const Vec3 d50XYZ = {0.9642, 1.0, 0.8294};
const Vec3 d65XYZ = {0.9504, 1.0, 1.0889};
// Each row applied to d65XYZ gives about 1, so D65 white becomes equal full R, G and B.
const Mat3 XYZ2sRGBMatrix = {{{3.2410, -1.5374, -0.4986}, {-0.9692, 1.8760, 0.0416}, {0.0556, -0.2040, 1.0570}}};
const std::array<double, 2> wtRedxy = {0.7465, 0.2535};
const std::array<double, 2> wtGreenxy = {-5.9428, 6.914};
const std::array<double, 2> wtBluexy = {0.1748, 0.0044};

namespace {

Curve256 MakeGammaCurve(double g) {
  Curve256 c{};
  // The tiny bias keeps exact products (gamma 1.0: 257 x i) from rounding down below themselves.
  for (int i = 0; i < 256; ++i) c[i] = static_cast<WORD>(std::floor(65535.0 * std::pow(i / 255.0, g) + 1e-9));
  return c;
}

}  // namespace

const Curve256& gamma10TRC() {
  static const Curve256 c = MakeGammaCurve(1.0);
  return c;
}
const Curve256& gamma14TRC() {
  static const Curve256 c = MakeGammaCurve(1.4);
  return c;
}
const Curve256& gamma18TRC() {
  static const Curve256 c = MakeGammaCurve(1.8);
  return c;
}
const Curve256& gamma22TRC() {
  static const Curve256 c = MakeGammaCurve(2.2);
  return c;
}
const Curve256& gamma26TRC() {
  static const Curve256 c = MakeGammaCurve(2.6);
  return c;
}

const std::array<BYTE, kSrgbTrcSize>& XYZ2sRGBTrc() {
  static const std::array<BYTE, kSrgbTrcSize> table = [] {
    std::array<BYTE, kSrgbTrcSize> t{};
    for (size_t i = 0; i < kSrgbTrcSize; ++i) {
      const double v = static_cast<double>(i) / (kSrgbTrcSize - 1);
      // Below the threshold the encoding is a straight line: index 12 is 12 / 4095 = 0.00293 and
      // gives 255 x 0.0379 = 9.65, stored as 10. Index 13 is the first on the power branch.
      const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
      t[i] = static_cast<BYTE>(std::lround(255.0 * e));
    }
    return t;
  }();
  return table;
}

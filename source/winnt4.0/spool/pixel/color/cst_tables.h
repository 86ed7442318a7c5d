// Constant tables of the colour engine: primaries, white points, the XYZ to sRGB matrix, the
// adaptation primaries, the gamma curves and the sRGB encoding table.
#pragma once

#include <array>
#include <cstddef>

#include "platform/win/types.h"

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // rows

extern const Vec3 sRedXYZ, sGreenXYZ, sBlueXYZ;
extern const Vec3 d50RedXYZ, d50GreenXYZ, d50BlueXYZ;
extern const Vec3 k9300RedXYZ, k9300GreenXYZ, k9300BlueXYZ;
extern const Vec3 d50XYZ, d65XYZ;
extern const Mat3 XYZ2sRGBMatrix;
extern const std::array<double, 2> wtRedxy, wtGreenxy, wtBluexy;

using Curve256 = std::array<WORD, 256>;
constexpr size_t kSrgbTrcSize = 4096;

// The gamma curves 1.0, 1.4, 1.8, 2.2, 2.6: round-down of 65535 x (i / 255)^g.
const Curve256& gamma10TRC();
const Curve256& gamma14TRC();
const Curve256& gamma18TRC();
const Curve256& gamma22TRC();
const Curve256& gamma26TRC();

// 12-bit linear light to the 8-bit sRGB encoding.
const std::array<BYTE, kSrgbTrcSize>& XYZ2sRGBTrc();

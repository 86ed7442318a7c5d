// ICC profiles for the colour-engine tests, made with lcms2: matrix/TRC monitor profiles, lut8 and
// lut16 scanner profiles with XYZ or Lab connection space, and their raw bytes.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace icctest {

enum class Curve { kGamma22, kTabulated, kIdentity };
enum class Lut { kLut8, kLut16 };

// A handle that closes its lcms2 profile.
struct Profile {
  cmsHPROFILE h = nullptr;
  Profile() = default;
  explicit Profile(cmsHPROFILE p) : h(p) {}
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  Profile(Profile&& o) noexcept : h(o.h) { o.h = nullptr; }
  ~Profile() {
    if (h) cmsCloseProfile(h);
  }
};

// An RGB monitor profile (Adobe RGB primaries, D65 white) with the given curves, written as version
// 2 (curves as "curv") unless version4 (curves as "para").
Profile MatrixMonitor(Curve curve, bool version4 = false);

// An RGB input profile whose A2B0 table samples Adobe RGB (gamma 2.2) on a grid of gridPoints, in the
// Lab or XYZ connection space.
Profile TableScanner(Lut lut, bool labPcs, int gridPoints);

// The profile's bytes as lcms2 writes them.
std::vector<uint8_t> Bytes(cmsHPROFILE h);

// The value lcms2 stored for grid point (r, g, b) of a table scanner, as 16-bit numbers.
void ScannerGridValue(bool labPcs, Lut lut, int gridPoints, int r, int g, int b, uint16_t out[3]);

}  // namespace icctest

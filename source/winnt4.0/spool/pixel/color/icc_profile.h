// Reading an ICC input profile from memory: the header, the tag table and the tags the colour engine
// uses. A profile is outside input: every count, offset and size is checked against the data.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/types.h"
#include "winnt4.0/spool/pixel/color/cst_tables.h"

// A lut8 or lut16 table with three inputs and outputs, its values as 16-bit numbers.
struct IccMft {
  int gridPoints = 0;
  std::vector<WORD> inCurves[3];
  std::vector<WORD> clut;  // gridPoints^3 x 3, the first input the slowest axis
  std::vector<WORD> outCurves[3];
};

struct IccProfileInfo {
  DWORD deviceClass = 0;
  DWORD pcs = 0;
  bool hasTrc[3] = {};
  Curve256 trc[3] = {};
  bool hasColorant[3] = {};
  Vec3 colorant[3] = {};  // rXYZ, gXYZ, bXYZ
  bool hasWhite = false;
  Vec3 white = {};
  bool hasLut = false;
  IccMft lut;
};

// Parses a profile: 0, or -3 short data or a tag beyond it, -5 not an ICC profile, -6 not RGB or
// not a monitor or input profile (a monitor profile must have an XYZ connection space), -7 an
// unsupported connection space or a malformed table. Curve and XYZ tags of another type are left out.
int ParseIccProfile(const BYTE* data, size_t size, IccProfileInfo* info);

// A curveType tag's n 16-bit entries (big-endian) as a 256-entry curve.
Curve256 TrcTag2Trc(const BYTE* entries, DWORD n);

// Entry i = 65535 x (i / 255)^gamma, truncated.
Curve256 Gamma2Lut(double gamma);

// Resamples n entries to m by linear interpolation, keeping the first and the last.
std::vector<WORD> ResampleCurve(const WORD* src, size_t n, size_t m);

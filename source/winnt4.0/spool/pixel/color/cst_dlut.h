// The 3-D table of a scanner profile: its A2B0 table evaluated on a 17-point grid, carried to linear
// sRGB through the profile's white.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"
#include "winnt4.0/spool/pixel/color/icc_profile.h"

// CIE 1976 L*a*b* to XYZ relative to the D50 white.
Vec3 Lab2XYZ(double L, double a, double b);

// Tetrahedral interpolation of the table's grid at an input of 0..1 per channel; values 0-65535.
Vec3 TetraHydraHokanMft(const IccMft& mft, const Vec3& in);

// Fills the set's curves and dlut (kDlutEntries) from the profile's table; false when the white
// cannot be adapted.
bool MakeRGB2sRGBDlut(const IccProfileInfo& profile, WORD curves[3][256], WORD* dlut);

// 3x3 matrix helpers and the matrices that carry RGB or XYZ to linear sRGB.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/pixel/color/cst_tables.h"

double det33(const Mat3& m);
// The cofactor of row i, column j.
double yoinshi33(const Mat3& m, int i, int j);
// Inverts m into out; 0 (out untouched) for a singular matrix, else 1.
int inv33(const Mat3& m, Mat3* out);
Mat3 mulmat33(const Mat3& a, const Mat3& b);
// Scales row i of m by s[i].
Mat3 mulcoemat33(const Vec3& s, const Mat3& m);

// XYZ relative to a white (X, Y, Z) to linear sRGB, adapting that white to D65. False when the white
// cannot be adapted (its chromaticity is undefined).
bool MakeXYZ2sRGBFloatMatrix(const Vec3& white, Mat3* out);

// RGB with primaries P (columns) to linear sRGB as 16.16, adapting the white; false when a value does
// not fit or the white cannot be adapted.
bool MakeRGB2sRGBMatrix(LONG out[3][3], const Mat3& P, const Vec3& white);
bool MakeRGB2sRGBMatrixNoWhiteCorrection(LONG out[3][3], const Mat3& P);

// The matrix whose columns are the three vectors.
Mat3 Columns(const Vec3& a, const Vec3& b, const Vec3& c);

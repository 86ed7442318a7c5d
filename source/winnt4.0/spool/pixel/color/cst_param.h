// The ICC colour engine: conversion parameters from a white point and gamma or from an ICC input
// profile, and their application to B, G, R pixels. Every result is sRGB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

constexpr int kDlutPoints = 17;  // grid points per axis of the 3-D table
constexpr size_t kDlutEntries = kDlutPoints * kDlutPoints * kDlutPoints * 3;
// A pixel whose three linear values are all above this lies in the cell next to white.
constexpr WORD kWhiteCellLow = 0xEFFF;

enum CstKind : LONG {
  kCstUnusable = -1,
  kCstMatrix = 0,  // curves and matrix
  kCstTable = 1,   // curves and 3-D table
};

// What the pixel loop looks up, made with the set: for the matrix kind each curve folded into its
// matrix column, the three outputs' terms packed into two 64-bit numbers so that a pixel is two sums
// of three; for the table kind each input value's cell and fraction and the grid laid out for summing
// R and G together.
struct CstPixelTables {
  // [input R, G, B][value]: the value's exact terms (coefficient >> 2) x linear of outputs R | G << 32,
  // and of B with, above it, 1 where the linear value is inside the white cell. Input R's terms carry
  // matrixOffset outputs (x 2^18), which keeps every sum of three in 32 bits; matrixPacked is false
  // for a matrix whose sums span too wide a range for that.
  uint64_t matrixRedGreen[3][256];
  uint64_t matrixBlueWhite[3][256];
  LONG matrixOffset;
  bool matrixPacked;
  DWORD cellOffset[3][256];       // [input R, G, B][value]: first grid point of the value's cell along the axis
  WORD cellFraction[3][256];      // [input R, G, B][value]: 12-bit position inside the cell
  uint64_t gridRedGreen[kDlutPoints * kDlutPoints * kDlutPoints];  // each grid point's R | G << 32
  DWORD gridBlue[kDlutPoints * kDlutPoints * kDlutPoints];
};

// A colour-transform parameter set.
struct CstParam {
  WORD curve[3][256];  // R, G, B input value to linear light 0-65535
  LONG matrix[3][3];   // 16.16; rows output R, G, B, columns input R, G, B
  WORD* dlut;          // kDlutEntries linear sRGB values, red the slowest axis, blue the fastest
  LONG kind;
  LONG whiteOut[8][3];  // outputs of the cell next to white; vertex index r*4 + g*2 + b, 1 = 0xFFFF
  LONG whiteCorrection;
  CstPixelTables pixel;  // made from the curves, the matrix and the kind
};

// What the caller asks of a profile: its path in ANSI.
constexpr size_t kCstProfilePathBytes = 258;
struct CstProfileRequest {
  CHAR profilePath[kCstProfilePathBytes];
};

// White point 5000, 6500 or 9300 (kelvin), gamma 10, 14, 18, 22 or 26 (tenths); 0, or -1 (kind -1).
int cil_Create_CST_Param_WpGm(CstParam* set, LONG whitePoint, LONG gamma);

// The white point (kelvin) and gamma (tenths) of the colour settings' indexes; false for an index
// beyond its table (three white points, five gammas), and the outputs are left alone.
bool cil_WpGmOfIndexes(DWORD whitePointIndex, DWORD gammaIndex, LONG* whitePoint, LONG* gamma);

// Reads the profile the request names; 0 success; -1 null set; -2 the file cannot be opened; -3 a read
// failed or the file is short; -5 not an ICC profile; -6 not RGB, or a class other than monitor or
// input (or a monitor profile without an XYZ connection space); -7 an unsupported connection space,
// missing or malformed tags; -8 no memory or the table could not be built; -4 the file could not be
// closed (when all else succeeded).
int cil_Create_CST_Param_Prof(CstParam* set, const CstProfileRequest* request);

// The same for a profile already in memory (codes as above, without -2 and -4).
int cil_Create_CST_Param_ProfData(CstParam* set, const BYTE* profile, size_t size);

// Frees the 3-D table; kind -1, white correction off.
void cil_Dispose_CST_Param(CstParam* set);

// Converts B, G, R pixels; a null set or kind -1 copies.
void cil_CST_Conv_sBGR(const CstParam* set, const BYTE* src, BYTE* dst, DWORD pixels);

// Zeroed global memory, locked while in use.
void* cil_MAlloc(size_t bytes);
void cil_MFree(void* block);

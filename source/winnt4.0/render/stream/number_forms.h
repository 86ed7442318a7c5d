// Number conversions and the operand-form tests that choose between a command's integer form (i16)
// and its float form (f32). Each test answers 1 when every value of the command allows the integer form.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_fix.h"
#include "platform/win/types.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {

struct RECTFL {
  FLOATL left;
  FLOATL top;
  FLOATL right;
  FLOATL bottom;
};

// Conversions.
void Fix2Float(PFLOATOBJ out, FIX value);
DWORD Fix2Real(FIX value);
LONG Fix2Fix16(FIX value);
DWORD PFLOAT2FLOATLONG(const FLOATL* value);
DWORD LONG2FLOATLONG(LONG value);
LONG Float2Long(DWORD floatBits);
FLOATL BitsToFloat(DWORD floatBits);
void CombineXform(FLOATOBJ out[6], const FLOATL a[6], const FLOATOBJ b[6]);
// One B0 delta in 1 to 3 bytes; answers FALSE (nothing encoded) for a magnitude of 1048575 or more.
BOOL LONG2VariableLength(BYTE out[4], LONG value, DWORD* length);

// Operand-form tests and their conversions.
BOOL Check2Byte(LONG value);
BOOL CheckLongParam(const LONG* values, DWORD n);
void ConvertLongParam(FLOATL* out, const LONG* values, DWORD n);
BOOL CheckPointlParam(const POINTL* points, DWORD n);
void ConvertPointlParam(FLOATL* out, const POINTL* points, DWORD n);
BOOL CheckRectlParam(const RECTL* rects, DWORD n);
void ConvertRectlParam(RECTFL* out, const RECTL* rects, DWORD n);
BOOL CheckFloatParam(const FLOATL* values, DWORD n);
void ConvertFloatParam(LONG* out, const FLOATL* values, DWORD n);
BOOL CheckRectflParam(const RECTFL* rects, DWORD n);
void ConvertRectflParam(RECTL* out, const RECTFL* rects, DWORD n);
BOOL CheckXformParam(const FLOATOBJ values[6]);
void ConvertXformParam(LONG out[6], const FLOATOBJ values[6]);
BOOL CheckPointfixParam(const POINTFIX* points, DWORD n);
void ConvertPointfixParam(POINTL* out, const POINTFIX* points, DWORD n);
BOOL CheckEllipseParam(const RECTFL* rect);
BOOL CheckLinetoVParam(const KvtStream* s, const POINTL* points, DWORD n);
// Direction: 1 x only, 2 y only, 3 both.
BOOL CheckPitchParam(const POINTL* positions, DWORD count, DWORD direction);

}  // namespace kvt::stream

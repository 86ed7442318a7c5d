// Number conversions and operand-form tests of the stream writers.
#include "winnt4.0/render/stream/number_forms.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kvt::stream {
namespace {

// The finite test is needed because an infinity equals its own truncation and would otherwise pass
// as an integer.
bool ExactInteger(FLOATL v) { return std::isfinite(v) && std::trunc(v) == v; }
bool ExactShort(FLOATL v) { return ExactInteger(v) && v >= -32768.0f && v <= 32767.0f; }

// Copies the bit pattern without changing the value; BitsToFloat is the reverse.
DWORD Bits(FLOATL v) {
  DWORD bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

}  // namespace

FLOATL BitsToFloat(DWORD floatBits) {
  FLOATL v;
  std::memcpy(&v, &floatBits, 4);
  return v;
}

// A FIX counts sixteenths, so 24 becomes 1.5. Dividing after the conversion to float keeps the
// fraction.
void Fix2Float(PFLOATOBJ out, FIX value) {
  FLOATOBJ_SetLong(out, value);
  FLOATOBJ_DivLong(out, 16);
}

// The result is the float's bit pattern in a DWORD, not a rounded number: 24 gives 0x3FC00000,
// which is 1.5.
DWORD Fix2Real(FIX value) {
  FLOATOBJ f;
  Fix2Float(&f, value);
  return static_cast<DWORD>(FLOATOBJ_GetFloat(&f));
}

// Multiplies by 4. The shift is done on the unsigned value so that a negative input does not
// depend on signed left-shift rules: -16 gives -64.
LONG Fix2Fix16(FIX value) { return static_cast<LONG>(static_cast<DWORD>(value) << 2); }

DWORD PFLOAT2FLOATLONG(const FLOATL* value) {
  FLOATOBJ f;
  FLOATOBJ_SetFloat(&f, *value);
  return static_cast<DWORD>(FLOATOBJ_GetFloat(&f));
}

DWORD LONG2FLOATLONG(LONG value) {
  FLOATOBJ f;
  FLOATOBJ_SetLong(&f, value);
  return static_cast<DWORD>(FLOATOBJ_GetFloat(&f));
}

LONG Float2Long(DWORD floatBits) {
  FLOATOBJ f;
  FLOATOBJ_SetFloat(&f, BitsToFloat(floatBits));
  return FLOATOBJ_GetLong(&f);
}

// Applies a first and then b, with the elements in the order m11, m12, m21, m22, dx, dy. If a has
// dx 3 and dy 0, and b scales by 10 with dx 5, the combined dx is 3 * 10 + 5 = 35.
void CombineXform(FLOATOBJ out[6], const FLOATL a[6], const FLOATOBJ b[6]) {
  const FLOATOBJ r[6] = {
      a[0] * b[0] + a[1] * b[2],
      a[0] * b[1] + a[1] * b[3],
      a[2] * b[0] + a[3] * b[2],
      a[2] * b[1] + a[3] * b[3],
      a[4] * b[0] + a[5] * b[2] + b[4],
      a[4] * b[1] + a[5] * b[3] + b[5],
  };
  // Copied only once all six products exist, so out may be the same array as b.
  for (int i = 0; i < 6; ++i) out[i] = r[i];
}

BOOL LONG2VariableLength(BYTE out[4], LONG value, DWORD* length) {
  // Widening before taking the magnitude keeps the smallest LONG from overflowing; it then falls
  // through to the failure branch.
  const DWORD m = static_cast<DWORD>(std::llabs(static_cast<long long>(value)));
  const BYTE sign = value < 0 ? 0x40 : 0x00;
  // Bit 0x80 marks that another byte follows and 0x40 in the first byte is the sign, leaving 6, 13
  // or 20 bits for the magnitude. Each limit stops one short of what its bits could hold, so 63
  // already takes two bytes.
  if (m < 63) {
    out[0] = static_cast<BYTE>(sign | m);
    *length = 1;
  } else if (m < 8191) {
    // High bits go first: -200 has magnitude 200, which gives 0xC1 and then 0x48.
    out[0] = static_cast<BYTE>(0x80 | sign | (m >> 7));
    out[1] = static_cast<BYTE>(m & 0x7F);
    *length = 2;
  } else if (m < 1048575) {
    // The middle byte carries the continuation bit too: 20000 gives 0x81, 0x9C, 0x20.
    out[0] = static_cast<BYTE>(0x80 | sign | (m >> 14));
    out[1] = static_cast<BYTE>(0x80 | ((m >> 7) & 0x7F));
    out[2] = static_cast<BYTE>(m & 0x7F);
    *length = 3;
  } else {
    *length = 0;
    // Here out is left unwritten and the length is 0, so the caller must check the answer before
    // using the bytes.
    return FALSE;
  }
  return TRUE;
}

BOOL Check2Byte(LONG value) { return value >= -32768 && value <= 32767; }

// One value out of range decides for the whole array, and an empty array passes.
BOOL CheckLongParam(const LONG* values, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    if (!Check2Byte(values[i])) return FALSE;
  return TRUE;
}

// A float holds whole numbers exactly only up to 16777216 in magnitude; larger ones may be
// rounded.
void ConvertLongParam(FLOATL* out, const LONG* values, DWORD n) {
  for (DWORD i = 0; i < n; ++i) out[i] = BitsToFloat(LONG2FLOATLONG(values[i]));
}

BOOL CheckPointlParam(const POINTL* points, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    if (!Check2Byte(points[i].x) || !Check2Byte(points[i].y)) return FALSE;
  return TRUE;
}

void ConvertPointlParam(FLOATL* out, const POINTL* points, DWORD n) {
  // Coordinates are interleaved x, y, so out needs room for 2 * n floats.
  for (DWORD i = 0; i < n; ++i) {
    out[2 * i] = static_cast<FLOATL>(points[i].x);
    out[2 * i + 1] = static_cast<FLOATL>(points[i].y);
  }
}

BOOL CheckRectlParam(const RECTL* rects, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    const RECTL& r = rects[i];
    if (!Check2Byte(r.left) || !Check2Byte(r.top) || !Check2Byte(r.right) || !Check2Byte(r.bottom)) return FALSE;
  }
  return TRUE;
}

void ConvertRectlParam(RECTFL* out, const RECTL* rects, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    out[i] = RECTFL{static_cast<FLOATL>(rects[i].left), static_cast<FLOATL>(rects[i].top),
                    static_cast<FLOATL>(rects[i].right), static_cast<FLOATL>(rects[i].bottom)};
}

BOOL CheckFloatParam(const FLOATL* values, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    if (!ExactShort(values[i])) return FALSE;
  return TRUE;
}

// Meant for values that passed CheckFloatParam, where the conversion loses nothing.
void ConvertFloatParam(LONG* out, const FLOATL* values, DWORD n) {
  for (DWORD i = 0; i < n; ++i) out[i] = Float2Long(Bits(values[i]));
}

BOOL CheckRectflParam(const RECTFL* rects, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    const RECTFL& r = rects[i];
    if (!ExactShort(r.left) || !ExactShort(r.top) || !ExactShort(r.right) || !ExactShort(r.bottom)) return FALSE;
  }
  return TRUE;
}

// The casts drop any fraction and are undefined for values beyond LONG, so CheckRectflParam should
// have passed first.
void ConvertRectflParam(RECTL* out, const RECTFL* rects, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    out[i] = RECTL{static_cast<LONG>(rects[i].left), static_cast<LONG>(rects[i].top),
                   static_cast<LONG>(rects[i].right), static_cast<LONG>(rects[i].bottom)};
}

// Passing the array on works because FLOATOBJ is the same type as FLOATL here.
BOOL CheckXformParam(const FLOATOBJ values[6]) { return CheckFloatParam(values, 6); }

void ConvertXformParam(LONG out[6], const FLOATOBJ values[6]) { ConvertFloatParam(out, values, 6); }

BOOL CheckPointfixParam(const POINTFIX* points, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    const POINTFIX& p = points[i];
    // The low four bits are the fraction and must be zero: 0x20 passes as 2, while 0x18, which is
    // 1.5, fails.
    if ((p.x & 0xF) != 0 || (p.y & 0xF) != 0 || !Check2Byte(p.x >> 4) || !Check2Byte(p.y >> 4)) return FALSE;
  }
  return TRUE;
}

void ConvertPointfixParam(POINTL* out, const POINTFIX* points, DWORD n) {
  for (DWORD i = 0; i < n; ++i) out[i] = POINTL{points[i].x >> 4, points[i].y >> 4};
}

BOOL CheckEllipseParam(const RECTFL* rect) {
  // This must come first: it keeps the casts to LONG defined and the subtractions below from
  // overflowing.
  if (!CheckRectflParam(rect, 1)) return FALSE;
  RECTL r;
  ConvertRectflParam(&r, rect, 1);
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  // Both sides must be even so that their halves are whole: a width of 10 passes with 5, a width
  // of 11 does not.
  return width % 2 == 0 && height % 2 == 0 && width / 2 <= 32767 && height / 2 <= 32767;
}

// Tests the step from each point to the next, starting at the path's current point, and not the
// coordinates themselves. From x 0, the points 30000 and 60000 pass because both steps are 30000.
// The path state is only read.
BOOL CheckLinetoVParam(const KvtStream* s, const POINTL* points, DWORD n) {
  long long x = s->path.current.x;
  long long y = s->path.current.y;
  for (DWORD i = 0; i < n; ++i) {
    const long long dx = points[i].x - x;
    const long long dy = points[i].y - y;
    if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) return FALSE;
    x = points[i].x;
    y = points[i].y;
  }
  return TRUE;
}

// Offsets are measured from the first position, unlike the steps in CheckLinetoVParam: x values 0,
// 30000, 60000 fail at the third. Fewer than two positions pass.
BOOL CheckPitchParam(const POINTL* positions, DWORD count, DWORD direction) {
  for (DWORD i = 1; i < count; ++i) {
    const long long dx = static_cast<long long>(positions[i].x) - positions[0].x;
    const long long dy = static_cast<long long>(positions[i].y) - positions[0].y;
    // An axis whose direction bit is clear is not tested and may hold any offset.
    if ((direction & 1) && (dx < -32768 || dx > 32767)) return FALSE;
    if ((direction & 2) && (dy < -32768 || dy > 32767)) return FALSE;
  }
  return TRUE;
}

}  // namespace kvt::stream

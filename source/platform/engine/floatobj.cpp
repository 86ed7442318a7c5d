// The engine's floating-point object as an IEEE single.
#include <cstring>

#include "platform/engine/engine.h"

VOID FLOATOBJ_SetFloat(PFLOATOBJ value, FLOATL f) { *value = f; }
// A float holds 24 significant bits, so larger integers may be rounded: 16777217 is stored as
// 16777216.
VOID FLOATOBJ_SetLong(PFLOATOBJ value, LONG l) { *value = static_cast<float>(l); }

// Returns the bit pattern, not the number: 1.0 gives 0x3F800000. The memcpy reads those bits
// without breaking the aliasing rules.
LONG FLOATOBJ_GetFloat(PFLOATOBJ value) {
  LONG bits;
  std::memcpy(&bits, value, sizeof bits);
  return bits;
}

// Converts the number, cutting toward zero: -2.7 gives -2. The value must fit a LONG, as the
// conversion is undefined otherwise.
LONG FLOATOBJ_GetLong(PFLOATOBJ value) { return static_cast<LONG>(*value); }
VOID FLOATOBJ_AddFloat(PFLOATOBJ value, FLOATL f) { *value += f; }
VOID FLOATOBJ_AddLong(PFLOATOBJ value, LONG l) { *value += static_cast<float>(l); }
// Both arguments may be the same object, which doubles it.
VOID FLOATOBJ_Add(PFLOATOBJ value, PFLOATOBJ other) { *value += *other; }
VOID FLOATOBJ_SubFloat(PFLOATOBJ value, FLOATL f) { *value -= f; }
VOID FLOATOBJ_SubLong(PFLOATOBJ value, LONG l) { *value -= static_cast<float>(l); }
VOID FLOATOBJ_Sub(PFLOATOBJ value, PFLOATOBJ other) { *value -= *other; }
VOID FLOATOBJ_MulFloat(PFLOATOBJ value, FLOATL f) { *value *= f; }
VOID FLOATOBJ_MulLong(PFLOATOBJ value, LONG l) { *value *= static_cast<float>(l); }
VOID FLOATOBJ_Mul(PFLOATOBJ value, PFLOATOBJ other) { *value *= *other; }
VOID FLOATOBJ_DivFloat(PFLOATOBJ value, FLOATL f) { *value /= f; }
// A zero divisor gives an infinity, or a NaN for 0 / 0, under IEEE arithmetic.
VOID FLOATOBJ_DivLong(PFLOATOBJ value, LONG l) { *value /= static_cast<float>(l); }
VOID FLOATOBJ_Div(PFLOATOBJ value, PFLOATOBJ other) { *value /= *other; }
VOID FLOATOBJ_Neg(PFLOATOBJ value) { *value = -*value; }
// The integer is rounded to a float before comparing, so 16777217 equals a stored 16777216. A NaN
// equals nothing.
BOOL FLOATOBJ_EqualLong(PFLOATOBJ value, LONG l) { return *value == static_cast<float>(l); }
BOOL FLOATOBJ_Equal(PFLOATOBJ value, PFLOATOBJ other) { return *value == *other; }
BOOL FLOATOBJ_GreaterThanLong(PFLOATOBJ value, LONG l) { return *value > static_cast<float>(l); }
BOOL FLOATOBJ_GreaterThan(PFLOATOBJ value, PFLOATOBJ other) { return *value > *other; }
BOOL FLOATOBJ_LessThanLong(PFLOATOBJ value, LONG l) { return *value < static_cast<float>(l); }
BOOL FLOATOBJ_LessThan(PFLOATOBJ value, PFLOATOBJ other) { return *value < *other; }

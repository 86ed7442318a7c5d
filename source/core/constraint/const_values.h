// The settings the constraint engine reads and writes, values under test, comparisons, and the paper
// and tray size lookups of the size checks.
#pragma once

#include "core/constraint/const_data.h"
#include "core/handle/cddd_handle.h"

// The settings under evaluation: every read and write goes through the item accessor.
struct ConstContext {
  CdddHandle* ddd;
  void* devmode;
  void* printerData;
};

// An item and a value for it. Numbers are held in the width of their type (types 1, 4, 5, 10 four
// bytes, 2 and 3 two, 8 one); for type 6 value is the string itself. A null value means the item's
// current setting.
struct ConstItemValue {
  DDMID id;
  WORD type;
  const void* value;
};

// One value in a comparable form.
struct ConstScalar {
  WORD type;
  LONGLONG number;
  LPCWSTR text;
};

// Comparison results.
enum ConstCompare : WORD {
  kCompareNullValue = 6,
  kCompareTypeMismatch = 7,
  kCompareUnsupportedType = 8,
  kCompareTrue = 9,
  kCompareFalse = 10,
  kCompareUnsupportedOperator = 11,
};

// Reads a number of a type from size bytes (little-endian), sign-extended for signed types.
BOOL cnstUtil_ScalarFromBytes(WORD type, const void* bytes, WORD size, ConstScalar* out);
// The value under test (its own type's width).
BOOL cnstUtil_ScalarFromItemValue(const ConstItemValue& item, ConstScalar* out);
// Element index of a reader value (one value, or an expanded group).
BOOL cnstUtil_ScalarFromDdd(const DddValue& value, WORD index, ConstScalar* out);

enum ConstReadResult : WORD { kReadOk = 0, kReadNoItem = 1, kReadFailed = 2 };
// The current setting of an item; kReadNoItem when it lies in no item table.
WORD cnstUtil_ReadCurrent(const ConstContext& ctx, DDMID id, ConstScalar* out);
// The value under test when id is its item and it has a value, else the current setting.
WORD cnstUtil_ReadValueOrCurrent(const ConstContext& ctx, const ConstItemValue* test, DDMID id, ConstScalar* out);
// Number form of an item's current setting; FALSE when it cannot be read.
BOOL cnstUtil_ReadNumber(const ConstContext& ctx, const ConstItemValue* test, DDMID id, LONGLONG* out);

// First operand the rule's value, second the item's: kCompareTrue or kCompareFalse, else an error.
WORD cnstUtil_CompareDevmodeValue(BYTE op, const ConstScalar& first, const ConstScalar& second);

// Writes a value with the size its type gives (6: (length + 1) x 2). kConstOk, or kConstFailure.
WORD cnstUtil_SetDevmodeValue(const ConstContext& ctx, DDMID id, const ConstScalar& value);
// kConstGoOn when the stored value equals value, kConstStopped when it differs, kConstFailure unreadable.
WORD cnstUtil_IsDevmodeUpdated(const ConstContext& ctx, const ConstItemValue& item);

// Width and length of a paper in tenths of a millimetre: a user paper from the printer data, any
// other paper from the lower size of its record.
BOOL cnstUtil_GetPaperSize(const ConstContext& ctx, WORD paper, LONG* width, LONG* length);
BOOL cnstUtil_getUserPaperSize(const ConstContext& ctx, WORD slot, LONG* width, LONG* length);
// The smallest and largest paper of a tray record (category 5 or 6). kConstOk, 7 when the tray takes
// no user-defined sizes, kConstFailure for a missing tray.
inline constexpr WORD kTrayNoUserSizes = 7;
WORD cnstUtil_getTrayAcceptableSize(const ConstContext& ctx, WORD category, WORD trayId, DddPoint* lower,
                                    DddPoint* upper);
// Printable width and length of a paper (a user paper: its size less the default margins, held
// within the record's imageable range).
BOOL cnstUtil_GetRealImageableArea(const ConstContext& ctx, WORD paper, LONG* width, LONG* length);

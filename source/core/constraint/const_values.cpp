/*
 * Brings setting values of different types into one form, ConstScalar, for reading, comparing and
 * writing, and looks up paper and tray sizes. A value starts as raw bytes, a pending change, a
 * database element or a stored setting, and cnstUtil_ScalarFromBytes does the conversion for
 * numbers from all of these. Strings are borrowed, not copied, so a scalar must not outlive its
 * source. Database records are released with ddd_Free after the needed fields have been copied
 * out.
 */
#include "core/constraint/const_values.h"

#include "core/devmode/ddm_access.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD kFirstUserPaper = 262;
// Each user paper slot has one width and one length setting: slot 2 uses 0x1703 and 0x1717. The
// two runs start 20 ids apart, so more than 20 slots would make them overlap.
constexpr DDMID kUserPaperWidthFirst = 0x1701;
constexpr DDMID kUserPaperLengthFirst = 0x1715;

bool IsSigned(WORD type) {
  return type == DdmTypeI16 || type == DdmTypeI32 || type == DdmTypeLogFontI32;
}

// Byte width of a numeric type. 0 stands for types without one, strings included, and callers have
// to handle it before reading or writing bytes.
WORD TypeWidth(WORD type) {
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeLogFontI32:
      return 4;
    case DdmTypeI16:
    case DdmTypeU16:
      return 2;
    case DdmTypeByte:
      return 1;
    default:
      return 0;
  }
}

// Null when the lookup fails. Otherwise the caller owns the record and must release it with
// ddd_Free.
DddPaperData* ReadPaper(const ConstContext& ctx, WORD paper) {
  DddRecordHeader* record = nullptr;
  if (ddd_GetDataByIDX(FALSE, ctx.ddd->main, ctx.ddd->linked, DDD_CAT_PAPER, paper, 0, &record) != DDD_OK) {
    return nullptr;
  }
  return reinterpret_cast<DddPaperData*>(record);
}

}  // namespace

// For a string, bytes is the text itself and size is ignored. Numbers must have 1, 2 or 4 bytes.
// On failure out still holds the type with a zero number.
BOOL cnstUtil_ScalarFromBytes(WORD type, const void* bytes, WORD size, ConstScalar* out) {
  *out = ConstScalar{type, 0, nullptr};
  if (type == DdmTypeWStr) {
    out->text = static_cast<LPCWSTR>(bytes);
    return bytes != nullptr;
  }
  if (bytes == nullptr || (size != 1 && size != 2 && size != 4)) return FALSE;
  const auto* b = static_cast<const BYTE*>(bytes);
  DWORD raw = 0;
  // Joins the bytes lowest first, so the source needs no alignment.
  for (WORD i = 0; i < size; ++i) raw |= static_cast<DWORD>(b[i]) << (8 * i);
  if (type == DdmTypeFlag) {
    // Any nonzero flag becomes 1, so two set flags compare equal even if their raw values differ.
    out->number = raw != 0 ? 1 : 0;
  } else if (IsSigned(type)) {
    // Moves the sign bit to the top and back to extend it. A two-byte 0xFFFE is shifted by 16 to
    // 0xFFFE0000 and returns as -2; with four bytes the shift is 0.
    const int shift = 32 - 8 * size;
    out->number = static_cast<int32_t>(raw << shift) >> shift;
  } else {
    out->number = raw;
  }
  return TRUE;
}

// The width follows from the type alone, so item.value must point to at least that many bytes.
BOOL cnstUtil_ScalarFromItemValue(const ConstItemValue& item, ConstScalar* out) {
  if (item.type == DdmTypeWStr) return cnstUtil_ScalarFromBytes(item.type, item.value, 0, out);
  const WORD width = TypeWidth(item.type);
  if (width == 0) {
    *out = ConstScalar{item.type, 0, nullptr};
    return FALSE;
  }
  return cnstUtil_ScalarFromBytes(item.type, item.value, width, out);
}

// The index selects an element of a numeric array, spaced by value.size. For text it is only
// checked against the count, and the whole string is returned.
BOOL cnstUtil_ScalarFromDdd(const DddValue& value, WORD index, ConstScalar* out) {
  if (value.value == nullptr || index >= value.count) return FALSE;
  if (value.type == DDD_TYPE_TEXT) return cnstUtil_ScalarFromBytes(value.type, value.value, 0, out);
  const auto* element = static_cast<const BYTE*>(value.value) + static_cast<size_t>(index) * value.size;
  return cnstUtil_ScalarFromBytes(value.type, element, value.size, out);
}

// Keeps an item that is not there (kReadNoItem) apart from one that cannot be read (kReadFailed).
WORD cnstUtil_ReadCurrent(const ConstContext& ctx, DDMID id, ConstScalar* out) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  const WORD status = ddm_GetValue(id, ctx.devmode, ctx.printerData, &type, &size, &value);
  if (status == DdmNoGroup) return kReadNoItem;
  if (status != DdmOk) return kReadFailed;
  if (type == DdmTypeWStr) {
    *out = ConstScalar{DdmTypeWStr, 0, reinterpret_cast<LPCWSTR>(value)};
    return kReadOk;
  }
  const WORD width = TypeWidth(static_cast<WORD>(type));
  if (width == 0) return kReadFailed;
  // Numbers arrive in the value itself, not behind a pointer. The low bytes come first in memory,
  // so the conversion can take just the first width bytes of raw.
  const auto raw = static_cast<DWORD>(value);
  return cnstUtil_ScalarFromBytes(static_cast<WORD>(type), &raw, width, out) ? kReadOk : kReadFailed;
}

// Lets a check see the settings as if the change were already made. The pending value is used only
// for its own id and when it is not null; if it cannot be converted the read fails and does not
// fall back to the stored value.
WORD cnstUtil_ReadValueOrCurrent(const ConstContext& ctx, const ConstItemValue* test, DDMID id, ConstScalar* out) {
  if (test != nullptr && test->id == id && test->value != nullptr) {
    return cnstUtil_ScalarFromItemValue(*test, out) ? kReadOk : kReadFailed;
  }
  return cnstUtil_ReadCurrent(ctx, id, out);
}

// Strings count as a failure, and out is left alone when the result is FALSE.
BOOL cnstUtil_ReadNumber(const ConstContext& ctx, const ConstItemValue* test, DDMID id, LONGLONG* out) {
  ConstScalar scalar{};
  if (cnstUtil_ReadValueOrCurrent(ctx, test, id, &scalar) != kReadOk || scalar.type == DdmTypeWStr) return FALSE;
  *out = scalar.number;
  return TRUE;
}

// Types must be identical, so a 16-bit 5 and a 32-bit 5 give kCompareTypeMismatch, not equality.
// The operator is judged next, then the values. Callers must not read the error results as false.
WORD cnstUtil_CompareDevmodeValue(BYTE op, const ConstScalar& first, const ConstScalar& second) {
  if (first.type != second.type) return kCompareTypeMismatch;
  // Seven operator codes all mean equality here. Code 2 is its opposite and 3 to 6 are ordering,
  // which strings and flags do not support.
  const bool equalOp = op == 0 || op == 1 || op == 7 || op == 8 || op == 10 || op == 11 || op == 12;
  if (op == 9 || op > 12) return kCompareUnsupportedOperator;
  if (first.type == DdmTypeWStr || first.type == DdmTypeFlag) {
    if (!equalOp && op != 2) return kCompareUnsupportedOperator;
    bool equal = false;
    if (first.type == DdmTypeWStr) {
      // Building a view from a null pointer is undefined, so this test has to come first. The
      // comparison is exact, including case.
      if (first.text == nullptr || second.text == nullptr) return kCompareNullValue;
      equal = std::u16string_view(first.text) == std::u16string_view(second.text);
    } else {
      equal = first.number == second.number;
    }
    return (equalOp ? equal : !equal) ? kCompareTrue : kCompareFalse;
  }
  if (TypeWidth(first.type) == 0) return kCompareUnsupportedType;
  // 64 bits hold both signed and unsigned 32-bit values: 0xFFFFFFFF of an unsigned type stays
  // 4294967295 and is greater than 1.
  const LONGLONG a = first.number, b = second.number;
  bool result = false;
  if (equalOp) {
    result = a == b;
  } else {
    switch (op) {
      case 2: result = a != b; break;
      case 3: result = a > b; break;
      case 4: result = a >= b; break;
      case 5: result = a < b; break;
      default: result = a <= b; break;  // 6
    }
  }
  return result ? kCompareTrue : kCompareFalse;
}

WORD cnstUtil_SetDevmodeValue(const ConstContext& ctx, DDMID id, const ConstScalar& value) {
  if (value.type == DdmTypeWStr) {
    if (value.text == nullptr) return kConstFailure;
    // The size in bytes includes the terminator: a text of three characters gives (3 + 1) * 2 = 8.
    const auto bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(value.text) + 1) * 2);
    LPCWSTR text = value.text;
    // The setter is given the address of the pointer, not the text.
    return ddm_SetValue(id, ctx.devmode, ctx.printerData, DdmTypeWStr, bytes, &text) == DdmOk ? kConstOk
                                                                                              : kConstFailure;
  }
  const WORD width = TypeWidth(value.type);
  if (width == 0) return kConstFailure;
  BYTE bytes[4] = {};
  // Only the low width bytes are written. For a 16-bit -2, raw is 0xFFFFFFFE and the bytes FE FF
  // are stored; larger numbers lose their upper part.
  const auto raw = static_cast<DWORD>(value.number);
  std::memcpy(bytes, &raw, width);
  return ddm_SetValue(id, ctx.devmode, ctx.printerData, value.type, width, bytes) == DdmOk ? kConstOk
                                                                                           : kConstFailure;
}

// kConstGoOn means that the setting already holds the given value. Every other comparison result,
// a type mismatch included, gives kConstStopped.
WORD cnstUtil_IsDevmodeUpdated(const ConstContext& ctx, const ConstItemValue& item) {
  ConstScalar stored{}, given{};
  if (cnstUtil_ReadCurrent(ctx, item.id, &stored) != kReadOk) return kConstFailure;
  if (!cnstUtil_ScalarFromItemValue(item, &given)) return kConstFailure;
  return cnstUtil_CompareDevmodeValue(1, given, stored) == kCompareTrue ? kConstGoOn : kConstStopped;
}

BOOL cnstUtil_getUserPaperSize(const ConstContext& ctx, WORD slot, LONG* width, LONG* length) {
  if (slot >= kUsrDefPapCount) return FALSE;
  ConstScalar w{}, l{};
  // Both settings are read before either output is set, so a failure leaves width and length
  // unchanged.
  if (cnstUtil_ReadCurrent(ctx, static_cast<DDMID>(kUserPaperWidthFirst + slot), &w) != kReadOk ||
      cnstUtil_ReadCurrent(ctx, static_cast<DDMID>(kUserPaperLengthFirst + slot), &l) != kReadOk) {
    return FALSE;
  }
  *width = static_cast<LONG>(w.number);
  *length = static_cast<LONG>(l.number);
  return TRUE;
}

BOOL cnstUtil_GetPaperSize(const ConstContext& ctx, WORD paper, LONG* width, LONG* length) {
  if (qvLib_IsUsrDefPaper(paper)) return cnstUtil_getUserPaperSize(ctx, qvLib_GetUsrDefPapIndex(paper), width, length);
  // For papers of fixed size the lower point of the record is the size itself. User papers must
  // not get here, as their record holds a range.
  DddPaperData* record = ReadPaper(ctx, paper);
  if (record == nullptr) return FALSE;
  *width = record->paperLower.x;
  *length = record->paperLower.y;
  ddd_Free(&record);
  return TRUE;
}

// The limits are filled in for kTrayNoUserSizes as well as for kConstOk, so a caller that needs
// only the range should test for kConstFailure alone.
WORD cnstUtil_getTrayAcceptableSize(const ConstContext& ctx, WORD category, WORD trayId, DddPoint* lower,
                                    DddPoint* upper) {
  DddRecordHeader* record = nullptr;
  if (ddd_GetDataByIDX(FALSE, ctx.ddd->main, ctx.ddd->linked, category, trayId, 0, &record) != DDD_OK) {
    return kConstFailure;
  }
  const auto* tray = reinterpret_cast<DddTrayData*>(record);
  *lower = tray->lower;
  *upper = tray->upper;
  const WORD* begin = tray->papers.items;
  // The tray takes user sizes when its paper list contains the first user paper id. The list lies
  // inside the record, so the search must finish before the release.
  const bool takesUserSizes =
      begin != nullptr && std::find(begin, begin + tray->papers.count, kFirstUserPaper) != begin + tray->papers.count;
  ddd_Free(&record);
  return takesUserSizes ? static_cast<WORD>(kConstOk) : kTrayNoUserSizes;
}

// Fixed papers take the printable size straight from the record. For user papers it is the chosen
// size less the margins, kept within the record's limits.
BOOL cnstUtil_GetRealImageableArea(const ConstContext& ctx, WORD paper, LONG* width, LONG* length) {
  DddPaperData* record = ReadPaper(ctx, paper);
  if (record == nullptr) return FALSE;
  BOOL ok = TRUE;
  if (qvLib_IsUsrDefPaper(paper)) {
    LONG w = 0, l = 0;
    // A failed read does not return at once, because the record still has to be freed. The outputs
    // are then computed from 0 and mean nothing; the result is FALSE.
    ok = cnstUtil_getUserPaperSize(ctx, qvLib_GetUsrDefPapIndex(paper), &w, &l);
    // The margins record holds the left/top margins in its lower point and right/bottom in its upper.
    w -= record->marginFirst.x + record->marginSecond.x;
    // A width of 2100 with margins of 50 and 50 leaves 2000, which is then limited. std::clamp is
    // undefined if the upper limit is below the lower, so the larger of the two serves as the
    // upper one: limits 1000 and 0 give 1000.
    l -= record->marginFirst.y + record->marginSecond.y;
    *width = std::clamp<LONG>(w, record->imageableLower.x, std::max<LONG>(record->imageableLower.x, record->imageableUpper.x));
    *length = std::clamp<LONG>(l, record->imageableLower.y, std::max<LONG>(record->imageableLower.y, record->imageableUpper.y));
  } else {
    *width = record->imageableLower.x;
    *length = record->imageableLower.y;
  }
  ddd_Free(&record);
  return ok;
}

/*
 * Checks typed digits by hand and picks decimal places from an item's number, without state or
 * calls to other modules. The parser rejects the whole text at the first bad character, so a
 * partly read number never reaches the caller.
 */
#include "framework/ui_numbers.h"

#include <cstdint>

namespace {

constexpr int kMaxDigits = 10;
constexpr SHORT kInchUnitCode = 1;
constexpr DDMID kUserPaperFirst = 5889;  // widths 5889-5908, lengths 5909-5928
constexpr DDMID kUserPaperLast = 5928;

bool IsPaperSize(DDMID id) {
  return id == 460 || id == 461 || (id >= 1825 && id <= 1828) || (id >= kUserPaperFirst && id <= kUserPaperLast);
}

bool IsMarginOrOffset(DDMID id) { return id == 268 || id == 269 || id == 324; }
constexpr uint64_t kLargestUnsigned = UINT32_MAX;
constexpr uint64_t kLargestNegative = 0x80000000u;

}  // namespace

BOOL uiComAtoDW(LPCSTR text, DWORD* value) {
  if (value == nullptr) return FALSE;
  *value = 0;
  if (text == nullptr) return FALSE;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Ten digits reach at most 9999999999, which 64 bits hold, so the range test can wait until the
  // loop is done.
  uint64_t magnitude = 0;
  int digits = 0;
  for (; *text != '\0'; ++text, ++digits) {
    if (*text < '0' || *text > '9' || digits == kMaxDigits) return FALSE;
    magnitude = magnitude * 10 + static_cast<uint64_t>(*text - '0');
  }
  // The bound depends on the sign: a negative magnitude may reach 0x80000000. The negated value is
  // then cut to 32 bits, so "-1" gives 0xFFFFFFFF.
  if (digits == 0 || magnitude > (negative ? kLargestNegative : kLargestUnsigned)) return FALSE;
  *value = static_cast<DWORD>(negative ? 0 - magnitude : magnitude);
  return TRUE;
}

BOOL uiGetMmInchDotPos(DDMID id, SHORT unit, LONG* decimals) {
  if (decimals == nullptr) return FALSE;
  // Inches need one place more than millimetres: item 460 gives 2 against 1, item 268 gives 1
  // against 0.
  const LONG inchExtra = unit == kInchUnitCode ? 1 : 0;
  if (IsPaperSize(id)) {
    *decimals = 1 + inchExtra;
  } else if (IsMarginOrOffset(id)) {
    *decimals = inchExtra;
  } else {
    return FALSE;
  }
  return TRUE;
}

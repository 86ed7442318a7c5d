/*
 * Turns 32-bit values into new wide texts. A value with decimals is split by integer arithmetic
 * into whole part and fraction, while a plain one goes through the item-type converter and is
 * copied into a block of fixed size. Both clear the out-pointer before anything else can fail, so
 * the caller finds null there after a failure.
 */
#include "core/ui_services/ui_number_text.h"

#include "core/fields/cdm_helpers.h"
#include "platform/win/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxDecimals = 9;
constexpr size_t kPlainNumberChars = 24;

// Widening char by char is enough because the text passed in holds just digits, a minus sign and a
// point.
LPWSTR NewWideText(const char* ascii) {
  const size_t length = std::strlen(ascii);
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, (length + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<WCHAR>(ascii[i]);
  return text;
}

}  // namespace

BOOL uiCom_FloatNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, DWORD formatFlags, DWORD value) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  if ((formatFlags & UI_NUMFMT_DECIMAL) == 0 || decimals < 0 || decimals > kMaxDecimals) return FALSE;
  const char* prefix = "";
  uint64_t magnitude = value;
  if (signedFlag && static_cast<LONG>(value) < 0) {
    prefix = "-";
    // Widened to 64 bits before the negation, so that 0x80000000 becomes 2147483648 instead of
    // overflowing.
    magnitude = 0 - static_cast<int64_t>(static_cast<LONG>(value));
  }
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const uint64_t whole = magnitude / scale;
  const uint64_t fraction = magnitude % scale;
  char text[32];
  if (decimals == 0 || ((formatFlags & UI_NUMFMT_DROP_ZERO_FRACTION) != 0 && fraction == 0)) {
    std::snprintf(text, sizeof text, "%s%llu", prefix, static_cast<unsigned long long>(whole));
  } else {
    // The fraction is zero-padded to the full number of places: 1205 with two decimals is 12 and
    // 5, written 12.05.
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", prefix, static_cast<unsigned long long>(whole), decimals,
                  static_cast<unsigned long long>(fraction));
  }
  *out = NewWideText(text);
  return *out != nullptr;
}

BOOL uiNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, WORD valueType, DWORD value) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  if (decimals != 0) return uiCom_FloatNumtoStr(out, decimals, signedFlag, UI_NUMFMT_DECIMAL, value);
  LPWSTR digits = cdmDmConvertStr(valueType, &value);
  if (digits == nullptr) return FALSE;
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, kPlainNumberChars * sizeof(WCHAR)));
  size_t length = 0;
  while (digits[length] != u'\0') ++length;
  // A number text never nears the block; a string item's text that does not fit is no number.
  const bool fits = text != nullptr && length < kPlainNumberChars;
  // The terminator is not copied: GPTR zero-fills the block and a fitting text has at most 23
  // characters.
  if (fits) std::memcpy(text, digits, length * sizeof(WCHAR));
  GlobalFree(digits);
  if (!fits) {
    if (text != nullptr) GlobalFree(text);
    return FALSE;
  }
  *out = text;
  return TRUE;
}

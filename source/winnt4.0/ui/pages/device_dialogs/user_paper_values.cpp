/*
 * Converts sizes between text and whole numbers without floating point: parsing pads the decimals
 * that were not typed, and formatting splits them off again.
 */
#include "pages/device_dialogs/user_paper_values.h"

#include <cstdint>
#include <cstdio>
#include <limits>

LONG uiGetDefineValue(LPCWSTR text, SHORT unit) {
  if (text == nullptr || *text == u'\0') return -1;
  const int decimals = unit == USP_UNIT_INCH ? 2 : 1;
  constexpr std::int64_t kLargest = std::numeric_limits<LONG>::max();
  std::int64_t value = 0;
  int fractionDigits = -1;  // -1 before the point
  for (LPCWSTR p = text; *p != u'\0'; ++p) {
    if (*p == u'.') {
      if (fractionDigits >= 0) return -1;
      fractionDigits = 0;
      continue;
    }
    if (*p < u'0' || *p > u'9') return -1;
    if (fractionDigits >= 0 && ++fractionDigits > decimals) return -1;
    value = value * 10 + (*p - u'0');
    if (value > kLargest) return -1;  // a long digit string is refused, never wrapped
  }
  // Missing decimals count as zeros: "8.5" in inches leaves the first loop as 85 with one fraction
  // digit and becomes 850; "210" in millimetres becomes 2100.
  for (int n = fractionDigits < 0 ? 0 : fractionDigits; n < decimals; ++n) {
    value *= 10;
    if (value > kLargest) return -1;
  }
  return static_cast<LONG>(value);
}

BOOL uiSetDefineValue(LONG value, SHORT unit, LPWSTR out, int outChars) {
  if (out == nullptr || outChars <= 0 || value < 0) return FALSE;
  char text[USP_VALUE_CHARS] = {};
  const int written = unit == USP_UNIT_INCH
                          ? std::snprintf(text, sizeof text, "%d.%d%d", value / 100, value / 10 % 10, value % 10)
                          : std::snprintf(text, sizeof text, "%d.%d", value / 10, value % 10);
  // snprintf's count leaves out the end character, so outChars must be larger than it, and the
  // copy runs up to and including index written.
  if (written < 0 || written >= outChars) return FALSE;
  for (int i = 0; i <= written; ++i) out[i] = static_cast<WCHAR>(text[i]);
  return TRUE;
}

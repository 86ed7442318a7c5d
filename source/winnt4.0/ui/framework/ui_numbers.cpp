#include "framework/ui_numbers.h"

#include "platform/win/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxDigits = 10;
constexpr SHORT kUnitInch = 1;
constexpr DDMID kUserPaperFirst = 5889;  // widths 5889-5908, lengths 5909-5928
constexpr DDMID kUserPaperLast = 5928;

bool IsPaperSize(DDMID id) {
  return id == 460 || id == 461 || (id >= 1825 && id <= 1828) || (id >= kUserPaperFirst && id <= kUserPaperLast);
}

bool IsMarginOrOffset(DDMID id) { return id == 268 || id == 269 || id == 324; }
constexpr int kMaxDecimals = 9;
constexpr uint64_t kLargestUnsigned = UINT32_MAX;
constexpr uint64_t kLargestNegative = 0x80000000u;

LPWSTR NewWideText(const char* ascii) {
  const size_t length = std::strlen(ascii);
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, (length + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<WCHAR>(ascii[i]);
  return text;
}

}  // namespace

BOOL uiComAtoDW(LPCSTR text, DWORD* value) {
  if (value == nullptr) return FALSE;
  *value = 0;
  if (text == nullptr) return FALSE;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint64_t magnitude = 0;
  int digits = 0;
  for (; *text != '\0'; ++text, ++digits) {
    if (*text < '0' || *text > '9' || digits == kMaxDigits) return FALSE;
    magnitude = magnitude * 10 + static_cast<uint64_t>(*text - '0');
  }
  if (digits == 0 || magnitude > (negative ? kLargestNegative : kLargestUnsigned)) return FALSE;
  *value = static_cast<DWORD>(negative ? 0 - magnitude : magnitude);
  return TRUE;
}

BOOL uiCom_FloatNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, DWORD formatFlags, DWORD value) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  if ((formatFlags & UI_NUMFMT_DECIMAL) == 0 || decimals < 0 || decimals > kMaxDecimals) return FALSE;
  const char* prefix = "";
  uint64_t magnitude = value;
  if (signedFlag && static_cast<LONG>(value) < 0) {
    prefix = "-";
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
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", prefix, static_cast<unsigned long long>(whole), decimals,
                  static_cast<unsigned long long>(fraction));
  }
  *out = NewWideText(text);
  return *out != nullptr;
}

BOOL uiGetMmInchDotPos(DDMID id, SHORT unit, LONG* decimals) {
  if (decimals == nullptr) return FALSE;
  const LONG inchExtra = unit == kUnitInch ? 1 : 0;
  if (IsPaperSize(id)) {
    *decimals = 1 + inchExtra;
  } else if (IsMarginOrOffset(id)) {
    *decimals = inchExtra;
  } else {
    return FALSE;
  }
  return TRUE;
}

/*
 * Builds a paper's display text in two steps: the size is formatted through a resource string
 * chosen by the unit, then joined to the name in one new block that passes to the caller.
 */
#include "core/paper/user_paper_name.h"

#include "core/util/units.h"
#include "platform/res/resource.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr UINT kMillimetreSizeString = 703;  // "(%u x %u mm)"
constexpr UINT kInchSizeString = 9247;       // "(%s x %s in)"
constexpr int kTextChars = 128;

// Hundredths of an inch written with one or two decimals.
void InchText(WORD tenthsOfMm, bool oneDigit, WCHAR (&text)[32]) {
  const LONG hundredths = qvlib_MMToInch(tenthsOfMm);
  DWORD whole = 0, fraction = 0;
  qvlib_SeparatePaperSize(oneDigit ? TRUE : FALSE, static_cast<WORD>(hundredths), &whole, &fraction);
  // %02u keeps the leading zero of the fraction: 8 and 5 give "8.05", where %u would give "8.5".
  wsprintfW(text, oneDigit ? u"%u.%u" : u"%u.%02u", whole, fraction);
}

}  // namespace

LPWSTR cdmGetDefinePaperName(HINSTANCE resource, const CdddPaper* paper, const CdmPaperUnit* unit) {
  if (resource == nullptr || paper == nullptr || unit == nullptr || paper->name == nullptr) return nullptr;
  WCHAR format[kTextChars] = {};
  WCHAR size[kTextChars] = {};
  if (unit->inches != 0) {
    if (LoadStringW(resource, kInchSizeString, format, kTextChars) <= 0) return nullptr;
    WCHAR width[32], length[32];
    InchText(paper->width, unit->oneDigitFraction != 0, width);
    InchText(paper->length, unit->oneDigitFraction != 0, length);
    wsprintfW(size, format, width, length);
  } else {
    if (LoadStringW(resource, kMillimetreSizeString, format, kTextChars) <= 0) return nullptr;
    // Integer division drops the tenths without rounding, so a width of 2159 is shown as 215 mm.
    wsprintfW(size, format, static_cast<UINT>(paper->width / 10), static_cast<UINT>(paper->length / 10));
  }
  const int nameChars = lstrlenW(paper->name), sizeChars = lstrlenW(size);
  // The two extra characters are the space and the closing NUL. GPTR zero-fills the block, so the
  // NUL is already there after the copies.
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, (nameChars + 1 + sizeChars + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  std::memcpy(text, paper->name, nameChars * sizeof(WCHAR));
  text[nameChars] = u' ';
  std::memcpy(text + nameChars + 1, size, sizeChars * sizeof(WCHAR));
  return text;
}

/*
 * Converts lengths between tenths of a millimetre and form units, and does the margin arithmetic
 * for filling a form, turning it and fitting custom sizes. No state is kept between calls.
 * SetFormFromPaper leaves a portrait form, which AdjustPrinterFormLandscape may then turn once.
 */
#include "winnt4.0/render/pdev/form_metrics.h"

#include <algorithm>
#include <cstdlib>

namespace kvt::render {

namespace {

constexpr int64_t kFormUnitsPerInch = 18432;
constexpr int64_t kTenthsPerInch = 254;
constexpr LONG kSamePaperTolerance = 10;

}  // namespace

PaperMargins MarginsFromDefaultPoints(POINT first, POINT second, bool fullBleed) {
  if (fullBleed) return {0, 0, 0, 0};
  return {first.x, first.y, second.x, second.y};
}

LONG MicronToPSReal(LONG tenths) { return static_cast<LONG>(tenths * kFormUnitsPerInch / kTenthsPerInch); }

// Adding half the divisor rounds to nearest, which undoes the truncation in MicronToPSReal: 2100
// becomes 152390 units and returns as 2100.
LONG PSRealToDeciMM(LONG units) {
  return static_cast<LONG>((units * kTenthsPerInch + kFormUnitsPerInch / 2) / kFormUnitsPerInch);
}

void SetFormFromPaper(FormMetrics* form, LONG width, LONG length, const PaperMargins& m) {
  form->paperWidth = MicronToPSReal(width);
  form->paperLength = MicronToPSReal(length);
  form->imageableLeft = MicronToPSReal(m.left);
  form->imageableTop = MicronToPSReal(m.top);
  form->imageableRight = MicronToPSReal(width - m.right);
  form->imageableBottom = MicronToPSReal(length - m.bottom);
  form->landscape = 0;
}

// The old edges are saved because they are overwritten while still needed. With width 100, left 10
// and right 80 become top 20 and bottom 90.
void AdjustPrinterFormLandscape(FormMetrics* form) {
  const LONG left = form->imageableLeft;
  const LONG top = form->imageableTop;
  const LONG right = form->imageableRight;
  const LONG bottom = form->imageableBottom;
  const LONG width = form->paperWidth;
  form->imageableLeft = top;
  form->imageableTop = width - right;
  form->imageableRight = bottom;
  form->imageableBottom = width - left;
  std::swap(form->paperWidth, form->paperLength);
  form->landscape = 1;
}

PaperMargins AdjustCustomPaperMargins(LONG width, LONG length, const PaperMargins& d, LONG maxWidth, LONG maxLength,
                                      WORD step) {
  PaperMargins m = d;
  // With a limit of 3000 and margins of 42 each, a width of 3201 exceeds 3084: left becomes 101
  // and right 100. A step of 10 then adds 1 to the right.
  if (d.right + maxWidth + d.left < width) {
    m.left = (width - maxWidth + 1) / 2;
    m.right = width - maxWidth - m.left;
  }
  if (maxLength + d.bottom + d.top < length) {
    m.top = (length - maxLength + 1) / 2;
    m.bottom = length - maxLength - m.top;
  }
  if (step > 1) {
    m.right += width % step;
    m.bottom += length % step;
  }
  return m;
}

bool IsSamePaperSize(LONG width, LONG length, LONG otherWidth, LONG otherLength) {
  return std::labs(static_cast<long>(width) - otherWidth) <= kSamePaperTolerance &&
         std::labs(static_cast<long>(length) - otherLength) <= kSamePaperTolerance;
}

ULONG PickDefaultHTPatSize(ULONG x, ULONG y, BOOL smaller) {
  struct Step { ULONG from; ULONG code; };
  static constexpr Step kSteps[] = {{2400, 15}, {1800, 13}, {1200, 11}, {900, 9}, {400, 7}, {180, 5}};
  const ULONG r = std::min(x, y);
  ULONG code = 3;
  // The steps descend, so the first one reached is the highest: 600 gives 7, and below 180 the
  // code stays 3.
  for (const Step& s : kSteps) {
    if (r >= s.from) {
      code = s.code;
      break;
    }
  }
  return smaller ? code - 2 : code;
}

}  // namespace kvt::render

/*
 * Works out booklet imposition by arithmetic on page indices counted from 0, four logical pages to
 * a sheet. A long booklet is cut into partitions, a partition's first and last page give its
 * number of printed surfaces, and that number decides which page falls on each half of a surface.
 * Nothing is stored between calls, so first, last and cover must stay the same throughout a
 * partition. Two helpers turn a finished placement matrix.
 */
#include "winnt4.0/render/geometry/booklet.h"

#include <algorithm>

namespace kvt::render {
namespace {

constexpr LONG kPagesPerSheet = 4;

void Multiply(float out[6], const float a[6], const float b[6]) {
  // The product is complete before the copy, so out may be the same array as a or b;
  // booklet_getLayoutMatrics relies on this.
  const float r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                      a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                      a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
  std::copy(r, r + 6, out);
}

}  // namespace

int booklet_checkSession(LONG first, LONG current, LONG sheets, BOOL cover) {
  if (sheets <= 0) return 2;
  LONG pages = kPagesPerSheet * sheets;
  LONG done = current + 1 - first;
  if (cover && first == 0) {
    pages -= 2;  // the cover sheet carries two pages fewer
    done = current + 1;
  }
  return done >= pages ? 1 : 2;
}

int booklet_getBookletPartitionList(LONG pages, BOOL reverse, LONG sheets, BookletPartition* list) {
  if (pages <= 0) return 0;
  const LONG sheetCount = (pages + 3) / kPagesPerSheet;
  const LONG count = sheets <= 0 ? 1 : (sheetCount + sheets - 1) / sheets;
  if (list == nullptr) return static_cast<int>(count);
  // Sheets are spread evenly over the partitions. 38 pages at 4 sheets make 10 sheets in 3
  // partitions, one sheet left over: pages 0-15, 16-27 and 28-37, the last cut short at the final
  // page.
  const LONG extra = sheetCount % count;
  LONG first = 0;
  for (LONG i = 0; i < count; ++i) {
    const LONG size = (sheetCount / count) * kPagesPerSheet + (i < extra ? kPagesPerSheet : 0);
    const LONG last = std::min(first + size - 1, pages - 1);
    list[reverse ? count - 1 - i : i] = BookletPartition{static_cast<WORD>(first), static_cast<WORD>(last)};
    first = last + 1;
  }
  return 0;
}

LONG booklet_getNumOfPaperSurfaces(LONG first, LONG last, BOOL cover) {
  if (!cover || first != 0) return ((last - first + 4) / kPagesPerSheet) * 2;
  // The cover takes up two page places and one surface: pages 0 to 5 need 2 sheets, hence 3
  // surfaces.
  return ((last + 6) / kPagesPerSheet) * 2 - 1;
}

LONG booklet_getLogicalPage(LONG first, LONG last, LONG surface, LONG face, LONG half, BOOL upper, BOOL cover) {
  // For pages 0 to 7 without a cover n is 4. The upper order runs inwards, surface 0 holding 0 and
  // 7 and surface 3 holding 3 and 4; the lower order runs outwards from 3 and 4.
  const LONG n = booklet_getNumOfPaperSurfaces(first, last, cover);
  LONG page;
  if (upper) {
    // The surface missing with a cover shifts the count by one, so t restores the front and back
    // parity for the surfaces after it.
    const LONG t = cover && first == 0 && surface != 0 ? surface + 1 : surface;
    const bool mirrored = ((t % 2 != 0) != (face == 1)) != (half == 1);
    page = mirrored ? first + 2 * n - 1 - surface : first + surface;
  } else {
    const LONG t = cover && first == 0 && surface == n - 1 ? surface + 1 : surface;
    const bool mirrored = ((t % 2 != 0) != (face == 1)) != (half == 1);
    page = mirrored ? first + n - surface - 1 : first + n + surface;
  }
  return page > last ? kBlankHalf : page;
}

void _rotateLandToPort(float out[6], const float matrix[6], float height) {
  const float turn[6] = {0, 1, -1, 0, height, 0};
  Multiply(out, matrix, turn);
}

void _rotatePaper180(float out[6], const float matrix[6], float width, float height) {
  const float turn[6] = {-1, 0, 0, -1, width, height};
  Multiply(out, matrix, turn);
}

}  // namespace kvt::render

/*
 * Works out device-pixel sizes for fonts and frame pens and groups header/footer texts that share
 * a placement code. The functions keep no state between calls.
 */
#include "docevent/stamp_geometry.h"

namespace {

constexpr WORD kNotPlaced = 0xFFFF;
constexpr size_t kUserHostPart = 1;

}  // namespace

LONG FramePenWidth(LONG pointHeight, LONG resolution, bool bold) {
  const LONG pixels = PointsToPixels(pointHeight, resolution);
  const double height = pixels < 0 ? -static_cast<double>(pixels) : static_cast<double>(pixels);
  // 10 points at resolution 600 give -83 pixels, so the pen is 83 x 0.06 = 4.98, cut to 4.
  return static_cast<LONG>(height * (bold ? 0.07 : 0.06));
}

LONG PointsToPixels(LONG points, LONG resolution) {
  // Adding 36, half of 72, rounds to the nearest pixel; the 64-bit product keeps large sizes from
  // overflowing.
  return -static_cast<LONG>((static_cast<LONGLONG>(points) * resolution + (points >= 0 ? 36 : -36)) / 72);
}

std::vector<PlacedText> JoinHeaderFooterParts(const WORD (&codes)[6], const std::u16string (&texts)[6]) {
  std::vector<PlacedText> placed;
  bool drawn[6] = {};
  for (size_t i = 0; i < 6; ++i) {
    if (drawn[i] || codes[i] == kNotPlaced) continue;
    std::u16string text = texts[i];
    for (size_t j = i + 1; j < 6; ++j) {
      if (codes[j] != codes[i]) continue;
      // Marked before the empty test, so a left-out part does not start an entry of its own later.
      drawn[j] = true;
      if (j == kUserHostPart && texts[j].empty()) continue;
      text += u" : " + texts[j];
    }
    placed.push_back({codes[i], text});
  }
  return placed;
}

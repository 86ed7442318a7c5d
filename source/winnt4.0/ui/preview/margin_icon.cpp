/*
 * Turns a control ID and a few settings into an icon resource ID, then loads that icon and hands
 * it to the static control. Choosing is kept apart from drawing: MarginIconId yields either an ID
 * or a status, and bmp_DrawMarginIcon returns such a status before it loads or sends anything.
 * Nothing is kept between calls.
 */
#include "margin_icon.h"

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/window.h"

#include <array>

namespace kvt::preview {
namespace {

// Per margin edge: 1199, 1199 rotated, 1205, 1205 rotated.
struct EdgeIcons {
  std::array<std::int32_t, 2> edges;
  std::array<WORD, 4> ids;
};
constexpr EdgeIcons kEdgeIcons[] = {
    {{0, 0}, {363, 363, 363, 363}},     {{1, 3}, {359, 999, 364, 369}}, {{2, 7}, {360, 997, 365, 370}},
    {{4, 8}, {361, 996, 366, 372}},     {{5, 6}, {362, 998, 367, 371}},
};

std::variant<WORD, BmpResult> MarginIcon(int controlId, const MarginIconSettings& s) {
  const int rotation = s.rotation & 0xFF;
  // The two controls turn at different rotations: 2 turns 1199 only, 1 turns 1205 only and 3 turns
  // both. For 1205 with rotation 1 and edge 8 the column is 3 and the icon 372.
  const bool rotated = controlId == 1199 ? (rotation == 2 || rotation == 3) : (rotation == 1 || rotation == 3);
  const std::size_t column = (controlId == 1199 ? 0 : 2) + (rotated ? 1 : 0);
  for (const EdgeIcons& row : kEdgeIcons) {
    // The rows cover edges 0 to 8, with 0 listed twice to fill its pair. Another edge matches no
    // row and ends in kBadArgument.
    if (row.edges[0] == s.marginEdge || row.edges[1] == s.marginEdge) return row.ids[column];
  }
  return BmpResult::kBadArgument;
}

WORD BookletIcon(int controlId, const MarginIconSettings& s) {
  const bool a = s.item50B != 0, b = s.bookletDirection != 0;
  // Both flags set give 802 for control 1531 and 803 for 1508.
  if (controlId == 1531) return a ? (b ? 802 : 808) : (b ? 801 : 807);
  return a ? (b ? 803 : 804) : (b ? 805 : 806);
}

}  // namespace

std::variant<WORD, BmpResult> MarginIconId(int controlId, const MarginIconSettings& settings) {
  switch (controlId) {
    case 1199:
    case 1205:
      return MarginIcon(controlId, settings);
    case 1508:
    case 1531:
      return BookletIcon(controlId, settings);
    default:
      return BmpResult::kBadArgument;
  }
}

BmpResult bmp_DrawMarginIcon(HMODULE module, HWND dialog, int controlId, const MarginIconSettings& settings) {
  if (module == nullptr || dialog == nullptr) return BmpResult::kBadArgument;
  const auto chosen = MarginIconId(controlId, settings);
  if (const auto* failed = std::get_if<BmpResult>(&chosen)) return *failed;
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(std::get<WORD>(chosen)));
  if (icon == nullptr) return BmpResult::kResourceMissing;
  HWND control = GetDlgItem(dialog, controlId);
  if (control == nullptr) return BmpResult::kDrawFailed;
  // Module icons are shared and live as long as the module: the one the control showed before is
  // not destroyed, another control or the next call may still show it.
  SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  return BmpResult::kDone;
}

}  // namespace kvt::preview

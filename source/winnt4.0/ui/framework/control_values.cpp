/*
 * Works out, without any state of its own, what simple controls show for a value and which value
 * their codes and positions ask for. New scroll values and spin steps are summed in 64 bits and
 * then clamped, so limits near the ends of LONG cannot wrap. The up-down helpers choose between
 * 16-bit and 32-bit messages by whether the numbers fit a SHORT.
 */
#include "framework/control_values.h"

#include "platform/user/controls.h"
#include "platform/user/user_messages.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

enum class ScrollTo { kMaximum, kMinimum, kUp, kDown, kPageUp, kPageDown, kThumb };

// {code for direction 0, code for direction 1} and what it does.
struct UiScrollCmd {
  int codes[2];
  ScrollTo to;
};
// The direction picks the column. With value 5, SB_LINEUP gives 6 for direction 0 and 4 for
// direction 1; the thumb codes mean the same in both.
constexpr UiScrollCmd kUiScrollCmd[] = {
    {{SB_TOP, SB_BOTTOM}, ScrollTo::kMaximum},       {{SB_BOTTOM, SB_TOP}, ScrollTo::kMinimum},
    {{SB_LINEUP, SB_LINEDOWN}, ScrollTo::kUp},       {{SB_LINEDOWN, SB_LINEUP}, ScrollTo::kDown},
    {{SB_PAGEUP, SB_PAGEDOWN}, ScrollTo::kPageUp},   {{SB_PAGEDOWN, SB_PAGEUP}, ScrollTo::kPageDown},
    {{SB_THUMBPOSITION, SB_THUMBPOSITION}, ScrollTo::kThumb}, {{SB_THUMBTRACK, SB_THUMBTRACK}, ScrollTo::kThumb},
};

LONG Clamp(int64_t value, LONG minimum, LONG maximum) {
  // std::clamp needs its lower limit not above its upper one. For a reversed range the minimum
  // wins: value 7 with limits 5 and 3 gives 5.
  return static_cast<LONG>(std::clamp<int64_t>(value, minimum, std::max(minimum, maximum)));
}

bool FitsShort(LONG value) { return value >= INT16_MIN && value <= INT16_MAX; }

}  // namespace

UINT uiCheckBoxState(LONG selectedPosition) { return selectedPosition == 0 ? BST_CHECKED : BST_UNCHECKED; }

LONG uiCheckBoxPosition(UINT state) { return state == BST_CHECKED ? 0 : 1; }

int uiScrollPosition(LONG value, LONG minimum) {
  // Only negative ranges are shifted: with minimum -50 the value -20 sits at 30, while with
  // minimum 10 the value 20 stays at 20.
  return minimum < 0 ? static_cast<int>(static_cast<int64_t>(value) - minimum) : static_cast<int>(value);
}

BOOL uiScrollNewValue(int code, DWORD direction, LONG value, LONG minimum, LONG maximum, WORD pageStep, int thumb,
                      LONG* newValue) {
  // Also keeps direction within the two columns of the code table, which it indexes next.
  if (newValue == nullptr || direction > 1) return FALSE;
  const auto row = std::find_if(std::begin(kUiScrollCmd), std::end(kUiScrollCmd),
                                [&](const UiScrollCmd& cmd) { return cmd.codes[direction] == code; });
  if (row == std::end(kUiScrollCmd)) return FALSE;
  int64_t next = value;
  switch (row->to) {
    case ScrollTo::kMaximum: next = maximum; break;
    case ScrollTo::kMinimum: next = minimum; break;
    case ScrollTo::kUp: next += 1; break;
    case ScrollTo::kDown: next -= 1; break;
    case ScrollTo::kPageUp: next += pageStep; break;
    case ScrollTo::kPageDown: next -= pageStep; break;
    // Undoes uiScrollPosition: thumb 30 with minimum -50 gives -20 again.
    case ScrollTo::kThumb: next = minimum < 0 ? static_cast<int64_t>(thumb) + minimum : thumb; break;
  }
  *newValue = Clamp(next, minimum, maximum);
  return TRUE;
}

BOOL uiSliderTakesCode(int code) {
  return code == TB_LINEUP || code == TB_LINEDOWN || code == TB_THUMBTRACK || code == TB_ENDTRACK;
}

void uiSpinSetRange(HWND updown, LONG minimum, LONG maximum) {
  if (FitsShort(minimum) && FitsShort(maximum)) {
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word.
    SendMessageW(updown, UDM_SETRANGE, 0, MAKELONG(static_cast<SHORT>(maximum), static_cast<SHORT>(minimum)));
  } else {
    SendMessageW(updown, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  }
}

void uiSpinSetPos(HWND updown, LONG position) {
  if (FitsShort(position)) {
    SendMessageW(updown, UDM_SETPOS, 0, MAKELONG(static_cast<SHORT>(position), 0));
  } else {
    SendMessageW(updown, UDM_SETPOS32, 0, position);
  }
}

LONG uiSpinScrollPos(HWND updown, WPARAM wParam) {
  int lower = 0;
  int upper = 0;
  SendMessageW(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  // The cast to SHORT keeps the sign: a high word of 0xFFFB is -5, not 65531.
  if (FitsShort(lower) && FitsShort(upper)) return static_cast<SHORT>(HIWORD(wParam));
  return static_cast<LONG>(SendMessageW(updown, UDM_GETPOS32, 0, 0));
}

LONG uiSpinStepFrom(LONG base, LONG position, LONG shown, LONG minimum, LONG maximum) {
  // Base 100 with the control moved from 5 to 6 gives 101.
  return Clamp(static_cast<int64_t>(base) + position - shown, minimum, maximum);
}

LPCWSTR uiHelpTextOf(LPCWSTR name) {
  if (name == nullptr) return u"";
  const std::u16string_view whole(name);
  const size_t cr = whole.rfind(u'\r');
  // Points into name, with no copy made, so the text lives only as long as name does.
  return cr == std::u16string_view::npos ? u"" : name + cr + 1;
}

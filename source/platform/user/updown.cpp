/*
 * Runs the up-down control: a pair of arrows that steps a number within a range and can mirror it
 * in a buddy window. UpDownProc answers the messages and keeps range, position, buddy, base and
 * steps in one UpDownState per window. With UDS_SETBUDDYINT the buddy's text counts as the newer
 * value, so arrow steps and the position messages read it back through ParseBuddy before they act.
 * Clicks and arrow keys both end in Arrow, which asks the parent, moves the position, rewrites the
 * buddy and reports the scroll.
 */
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/driver_messages.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>
#include <string>

namespace kvt::user {
namespace {

struct UpDownState : ControlState {
  int lower = 100;  // the classic default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int base = 10;
  // Never empty, because UDM_SETACCEL refuses a zero count; Arrow relies on that when it takes
  // front() for its step.
  std::vector<UDACCEL> accel{{0, 1}};
};

DWORD Style(HWND updown) { return StyleOf(updown); }

// The range may run either way, so the ends are sorted first: std::clamp needs its low bound
// first, and the default 100 down to 0 would break that.
int Clamp(const UpDownState& state, int value) {
  return std::clamp(value, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

std::u16string Format(HWND updown, const UpDownState& state) {
  std::string digits;
  if (state.base == 16) {
    char buffer[16];
    // Hexadecimal shows the low 16 bits only, so 10 appears as 0x000A and -1 as 0xFFFF.
    snprintf(buffer, sizeof(buffer), "0x%04X", static_cast<unsigned>(state.pos) & 0xFFFFu);
    digits = buffer;
  } else {
    // Widened to 64 bits before the sign is dropped, since negating the smallest int would
    // overflow.
    digits = std::to_string(state.pos < 0 ? -static_cast<int64_t>(state.pos) : state.pos);
    if ((Style(updown) & UDS_NOTHOUSANDS) == 0) {
      // Inserting from the right keeps the remaining places valid: 1234567 becomes 1234,567 at 4,
      // then 1,234,567 at 1.
      for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    }
    if (state.pos < 0) digits.insert(0, "-");
  }
  return std::u16string(digits.begin(), digits.end());
}

// The buddy's text as a number (thousands separators allowed); false when it is not one.
bool ParseBuddy(const UpDownState& state, int& value) {
  if (state.buddy == nullptr) return false;
  WCHAR text[64] = {};
  GetWindowTextW(state.buddy, text, 64);
  int64_t number = 0;
  bool negative = false;
  bool digits = false;
  for (const WCHAR* at = text; *at != u'\0'; ++at) {
    if (*at == u'-' && at == text) {
      negative = true;
    } else if (*at >= u'0' && *at <= u'9') {
      number = number * 10 + (*at - u'0');
      digits = true;
      // Checked after every digit, so the 64-bit sum cannot overflow however long the text is.
      if (number > INT32_MAX) return false;
    } else if (*at != u',') {
      return false;
    }
  }
  // Empty text, a lone minus or bare commas hold no number; value then stays as the caller set it.
  if (!digits) return false;
  value = static_cast<int>(negative ? -number : number);
  return true;
}

// Takes over a number typed into the buddy, clamped to the range; text that is no number leaves
// the old position.
void SyncFromBuddy(HWND updown, UpDownState& state) {
  int value = 0;
  if ((Style(updown) & UDS_SETBUDDYINT) != 0 && ParseBuddy(state, value)) state.pos = Clamp(state, value);
}

void ShowInBuddy(HWND updown, const UpDownState& state) {
  if (state.buddy != nullptr && (Style(updown) & UDS_SETBUDDYINT) != 0) {
    SetWindowTextW(state.buddy, Format(updown, state).c_str());
  }
}

// One arrow click: UDN_DELTAPOS (a non-zero answer cancels), the new position in the buddy, then the
// parent's scroll message with the position and the end of the scroll.
void Arrow(HWND updown, bool up) {
  UpDownState& state = StateOf<UpDownState>(updown);
  SyncFromBuddy(updown, state);
  const int step = static_cast<int>(state.accel.front().nInc);
  // Up means towards upper, so with the default lower 100 and upper 0 an up click gives -1.
  const int delta = (state.upper >= state.lower ? step : -step) * (up ? 1 : -1);
  NMUPDOWN change{};
  change.iPos = state.pos;
  change.iDelta = delta;
  if (NotifyHeader(updown, change.hdr, UDN_DELTAPOS) != 0) return;
  const int low = std::min(state.lower, state.upper);
  const int high = std::max(state.lower, state.upper);
  // iDelta is read back from the record because the parent may have changed it during the
  // notification.
  const int64_t wanted = static_cast<int64_t>(state.pos) + change.iDelta;
  if (wanted > high) {
    // Wrapping lands on the opposite end and drops the excess: in 0 to 10, position 9 plus 3 gives
    // 0, not 1.
    state.pos = (Style(updown) & UDS_WRAP) != 0 ? low : high;
  } else if (wanted < low) {
    state.pos = (Style(updown) & UDS_WRAP) != 0 ? high : low;
  } else {
    state.pos = static_cast<int>(wanted);
  }
  ShowInBuddy(updown, state);
  const UINT message = (Style(updown) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
  const HWND parent = GetParent(updown);
  SendMessageW(parent, message, MAKELONG(SB_THUMBPOSITION, static_cast<WORD>(state.pos)), reinterpret_cast<LPARAM>(updown));
  SendMessageW(parent, message, MAKELONG(SB_ENDSCROLL, static_cast<WORD>(state.pos)), reinterpret_cast<LPARAM>(updown));
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND updown, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownState& state = StateOf<UpDownState>(updown);
  switch (message) {
    case WM_CREATE:
      // The buddy is the sibling just before this one; CreateWindowExW links a child to its parent
      // before WM_CREATE, so the lookup already works here.
      if ((Style(updown) & UDS_AUTOBUDDY) != 0) state.buddy = GetWindow(updown, GW_HWNDPREV);
      return 0;
    case UDM_SETRANGE:
      // The low word is upper and the high word lower, both signed: MAKELONG(10, -5) sets upper 10
      // and lower -5.
      state.upper = static_cast<SHORT>(LOWORD(lParam));
      state.lower = static_cast<SHORT>(HIWORD(lParam));
      state.pos = Clamp(state, state.pos);
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<SHORT>(state.upper), static_cast<SHORT>(state.lower));
    case UDM_SETRANGE32:
      state.lower = static_cast<int>(wParam);
      state.upper = static_cast<int>(lParam);
      state.pos = Clamp(state, state.pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = state.lower;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = state.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Reads the buddy first so that the returned old position includes what the user typed.
      SyncFromBuddy(updown, state);
      const int old = state.pos;
      state.pos = Clamp(state, message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
      ShowInBuddy(updown, state);
      return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<SHORT>(old)) : old;
    }
    case UDM_GETPOS: {
      int value = state.pos;
      // Fails only when a buddy should hold the number but does not; the last good position is
      // then returned with 1 in the high word.
      const bool failed = (Style(updown) & UDS_SETBUDDYINT) != 0 && state.buddy != nullptr && !ParseBuddy(state, value);
      if (!failed) state.pos = Clamp(state, value);
      return MAKELONG(static_cast<SHORT>(state.pos), failed ? 1 : 0);
    }
    case UDM_GETPOS32: {
      int value = state.pos;
      const bool failed = (Style(updown) & UDS_SETBUDDYINT) != 0 && state.buddy != nullptr && !ParseBuddy(state, value);
      if (!failed) state.pos = Clamp(state, value);
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = failed ? TRUE : FALSE;
      return state.pos;
    }
    case UDM_SETBUDDY: {
      const HWND old = state.buddy;
      state.buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int old = state.base;
      state.base = static_cast<int>(wParam);
      return old;
    }
    case UDM_GETBASE: return state.base;
    case UDM_SETACCEL: {
      const auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
      if (accel == nullptr || wParam == 0) return FALSE;
      state.accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      // Copies no more entries than the caller has room for, yet returns the full count, so a null
      // buffer can be used to ask for the size.
      const size_t count = std::min<size_t>(wParam, state.accel.size());
      if (out != nullptr) std::copy_n(state.accel.begin(), count, out);
      return static_cast<LRESULT>(state.accel.size());
    }
    case kUpDownArrow: Arrow(updown, wParam != 0); return 0;
    case WM_KEYDOWN:
      if ((Style(updown) & UDS_ARROWKEYS) != 0 && (wParam == VK_UP || wParam == VK_DOWN)) Arrow(updown, wParam == VK_UP);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(updown, &paint);
      RECT area{};
      GetClientRect(updown, &area);
      DrawUpDownLook(dc, area, (Style(updown) & UDS_HORZ) != 0, IsWindowEnabled(updown) != FALSE);
      EndPaint(updown, &paint);
      return 0;
    }
    default: return DefWindowProcW(updown, message, wParam, lParam);
  }
}

}  // namespace kvt::user

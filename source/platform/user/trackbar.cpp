/*
 * Runs a trackbar control: it answers the range, position and step messages from a per-window
 * state and turns keys and drags into scroll messages for the parent. Keys go through MoveBy,
 * which stores the new position before Report tells the parent, so a parent that asks with
 * TBM_GETPOS while handling the message gets the new value. A position set by TBM_SETPOS or moved
 * by a range change is not reported; one set by a drag or key is.
 */
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/control_notify.h"
#include "platform/user/driver_messages.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>

namespace kvt::user {
namespace {

struct TrackbarState : ControlState {
  LONG minimum = 0;
  LONG maximum = 100;
  LONG pos = 0;
  LONG pageSize = 20;
  LONG lineSize = 1;
  LONG ticFrequency = 1;
};

// The parent hears a change of the thumb as WM_HSCROLL, or WM_VSCROLL for a vertical trackbar.
void Report(HWND trackbar, WORD code, LONG pos) {
  // The high word holds just the low 16 bits of the position, so 70000 arrives as 4464; TBM_GETPOS
  // returns the whole LONG.
  const UINT message = (StyleOf(trackbar) & TBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(GetParent(trackbar), message, MAKELONG(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(trackbar));
}

// Clamps before reporting: with position 95, page size 20 and maximum 100, Page Down stops at 100.
// The parent gets the scroll code and then TB_ENDTRACK, even when the thumb was already at the end
// and did not move.
void MoveBy(HWND trackbar, TrackbarState& state, LONG delta, WORD code) {
  state.pos = std::clamp(state.pos + delta, state.minimum, state.maximum);
  InvalidateRect(trackbar, nullptr, TRUE);
  Report(trackbar, code, state.pos);
  Report(trackbar, TB_ENDTRACK, state.pos);
}

}  // namespace

LRESULT CALLBACK TrackbarProc(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
  TrackbarState& state = StateOf<TrackbarState>(trackbar);
  switch (message) {
    case TBM_GETPOS: return state.pos;
    case TBM_GETRANGEMIN: return state.minimum;
    case TBM_GETRANGEMAX: return state.maximum;
    case TBM_SETPOS:
      state.pos = std::clamp(static_cast<LONG>(lParam), state.minimum, state.maximum);
      if (wParam != 0) InvalidateRect(trackbar, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
      // Both limits come as signed 16-bit halves of lParam; the cast to SHORT restores the sign,
      // so 0xFFF6 becomes -10.
      state.minimum = static_cast<SHORT>(LOWORD(lParam));
      state.maximum = static_cast<SHORT>(HIWORD(lParam));
      // std::clamp needs its low bound not above its high one; with an inverted range the position
      // becomes the minimum.
      state.pos = std::clamp(state.pos, state.minimum, std::max(state.minimum, state.maximum));
      return 0;
    case TBM_SETRANGEMIN:
      state.minimum = static_cast<LONG>(lParam);
      state.pos = std::max(state.pos, state.minimum);
      return 0;
    case TBM_SETRANGEMAX:
      state.maximum = static_cast<LONG>(lParam);
      state.pos = std::min(state.pos, state.maximum);
      return 0;
    case TBM_SETTICFREQ: state.ticFrequency = static_cast<LONG>(wParam); return 0;
    case TBM_SETPAGESIZE: {
      const LONG old = state.pageSize;
      state.pageSize = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return state.pageSize;
    case TBM_SETLINESIZE: {
      const LONG old = state.lineSize;
      state.lineSize = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return state.lineSize;
    case kTrackbarDragTo:
      SetFocus(trackbar);
      state.pos = std::clamp(static_cast<LONG>(wParam), state.minimum, state.maximum);
      InvalidateRect(trackbar, nullptr, TRUE);
      // One message stands for a whole drag, so the parent gets the track, drop and end codes in a
      // row.
      Report(trackbar, TB_THUMBTRACK, state.pos);
      Report(trackbar, TB_THUMBPOSITION, state.pos);
      Report(trackbar, TB_ENDTRACK, state.pos);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RIGHT:
        case VK_DOWN: MoveBy(trackbar, state, state.lineSize, TB_LINEDOWN); break;
        case VK_LEFT:
        case VK_UP: MoveBy(trackbar, state, -state.lineSize, TB_LINEUP); break;
        case VK_NEXT: MoveBy(trackbar, state, state.pageSize, TB_PAGEDOWN); break;
        case VK_PRIOR: MoveBy(trackbar, state, -state.pageSize, TB_PAGEUP); break;
        // The delta is the distance to the limit: position 30 with minimum 10 moves by -20.
        case VK_HOME: MoveBy(trackbar, state, state.minimum - state.pos, TB_TOP); break;
        case VK_END: MoveBy(trackbar, state, state.maximum - state.pos, TB_BOTTOM); break;
        default: break;
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(trackbar, &paint);
      const HBRUSH brush = AskColours(trackbar, dc, WM_CTLCOLORSTATIC);
      DrawTrackLook(trackbar, dc, brush, state.pos, state.minimum, state.maximum, (StyleOf(trackbar) & TBS_VERT) != 0);
      EndPaint(trackbar, &paint);
      return 0;
    }
    default: return DefWindowProcW(trackbar, message, wParam, lParam);
  }
}

}  // namespace kvt::user

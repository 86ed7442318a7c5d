/*
 * Keeps a range, page and position for scroll-bar controls and for the horizontal and vertical
 * bars of ordinary windows, and paints the control form. The window procedure finds a control's
 * record in its control state; the exported functions reach that same record, or a window's own
 * bar, through one lookup. Both routes end a change with the same clamping step, so the stored
 * position fits the range whichever is used. Painting happens later, on WM_PAINT, from whatever
 * the record then holds.
 */
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>
#include <map>

namespace kvt::user {
namespace {

struct ScrollState : ControlState {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
};

// With a page set, the last position is the one where the page's end meets nMax: range 0 to 100
// with page 10 stops at 91, while page 0 allows 100. A page longer than the range gives a limit
// below nMin, and the outer max lifts it back, because std::clamp needs its low bound not to
// exceed its high one.
void Clamp(SCROLLINFO& info) {
  const int top = info.nPage == 0 ? info.nMax : std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1);
  info.nPos = std::clamp(info.nPos, info.nMin, std::max(info.nMin, top));
}

// Fields outside the caller's mask keep their values. Clamping waits until the rest are in, so a
// new position is judged against the range and page sent with it.
void SetInfo(SCROLLINFO& info, const SCROLLINFO& in) {
  if ((in.fMask & SIF_RANGE) != 0) {
    info.nMin = in.nMin;
    info.nMax = in.nMax;
  }
  if ((in.fMask & SIF_PAGE) != 0) info.nPage = in.nPage;
  if ((in.fMask & SIF_POS) != 0) info.nPos = in.nPos;
  Clamp(info);
}

void GetInfo(const SCROLLINFO& info, SCROLLINFO& out) {
  if ((out.fMask & SIF_RANGE) != 0) {
    out.nMin = info.nMin;
    out.nMax = info.nMax;
  }
  if ((out.fMask & SIF_PAGE) != 0) out.nPage = info.nPage;
  if ((out.fMask & SIF_POS) != 0) out.nPos = info.nPos;
  if ((out.fMask & SIF_TRACKPOS) != 0) out.nTrackPos = info.nTrackPos;
}

// The scroll record of a scroll-bar control (SB_CTL) or of a window's own bar.
SCROLLINFO* InfoOf(HWND window, int bar) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  if (bar == SB_CTL) {
    if (Upper(w->windowClass->name) != Upper(WC_SCROLLBARW)) return nullptr;
    return &StateOf<ScrollState>(window).info;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  // The first lookup of a bar, even for a read, creates its record with range 0 to 100 and
  // position 0. Map nodes stay put on later inserts, so the returned pointer survives them.
  static auto* ownBars = new std::map<std::pair<HWND, int>, SCROLLINFO>();
  return &ownBars->try_emplace({window, bar}, SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0}).first->second;
}

}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  SCROLLINFO& info = StateOf<ScrollState>(bar).info;
  switch (message) {
    case SBM_SETPOS: {
      const int old = info.nPos;
      info.nPos = static_cast<int>(wParam);
      Clamp(info);
      if (lParam != 0) InvalidateRect(bar, nullptr, TRUE);
      return old;
    }
    case SBM_GETPOS: return info.nPos;
    case SBM_SETRANGE:
      info.nMin = static_cast<int>(wParam);
      info.nMax = static_cast<int>(lParam);
      Clamp(info);
      return info.nPos;
    case SBM_GETRANGE:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = info.nMin;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = info.nMax;
      return 0;
    case SBM_SETSCROLLINFO:
      if (lParam != 0) SetInfo(info, *reinterpret_cast<const SCROLLINFO*>(lParam));
      return info.nPos;
    case SBM_GETSCROLLINFO:
      if (lParam == 0) return FALSE;
      GetInfo(info, *reinterpret_cast<SCROLLINFO*>(lParam));
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(bar, &paint);
      const HBRUSH brush = AskColours(bar, dc, WM_CTLCOLORSCROLLBAR);
      DrawTrackLook(bar, dc, brush, info.nPos, info.nMin, info.nMax, (static_cast<DWORD>(GetWindowLongW(bar, GWL_STYLE)) & SBS_VERT) != 0);
      EndPaint(bar, &paint);
      return 0;
    }
    default: return DefWindowProcW(bar, message, wParam, lParam);
  }
}

}  // namespace kvt::user

BOOL WINAPI SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  SCROLLINFO* target = kvt::user::InfoOf(window, bar);
  if (target == nullptr || info == nullptr) return 0;
  kvt::user::SetInfo(*target, *info);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  // This is the position after clamping, which may differ from the one asked for; 0 can also mean
  // failure.
  return target->nPos;
}

BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  SCROLLINFO* source = kvt::user::InfoOf(window, bar);
  if (source == nullptr || info == nullptr) return FALSE;
  kvt::user::GetInfo(*source, *info);
  return TRUE;
}

int WINAPI SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  SCROLLINFO* target = kvt::user::InfoOf(window, bar);
  if (target == nullptr) return 0;
  const int old = target->nPos;
  target->nPos = pos;
  kvt::user::Clamp(*target);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  return old;
}

int WINAPI GetScrollPos(HWND window, int bar) {
  SCROLLINFO* source = kvt::user::InfoOf(window, bar);
  return source == nullptr ? 0 : source->nPos;
}

BOOL WINAPI SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO* target = kvt::user::InfoOf(window, bar);
  if (target == nullptr) return FALSE;
  target->nMin = minPos;
  target->nMax = maxPos;
  kvt::user::Clamp(*target);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

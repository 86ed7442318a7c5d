/*
 * Implements the tab control as a window procedure over a per-window list of tabs and the index of
 * the current one. Inserting and deleting keep that index on the same tab. Code changes the tab
 * silently with TCM_SETCURSEL, while a user's pick arrives as kTabPick and asks the parent first.
 * Painting reads the same state, so both ways of changing it invalidate the window.
 */
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/driver_messages.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>

namespace kvt::user {
namespace {

struct TabLine {
  std::u16string text;
  LPARAM lParam = 0;
};

struct TabState : ControlState {
  std::vector<TabLine> tabs;
  // Index into tabs, or -1 when no tab is current.
  int current = -1;
};

}  // namespace

LRESULT CALLBACK TabControlProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState& state = StateOf<TabState>(tabs);
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < static_cast<int>(state.tabs.size());
  switch (message) {
    case TCM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (item == nullptr || index < 0) return -1;
      TabLine line;
      if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) line.text = item->pszText;
      if ((item->mask & TCIF_PARAM) != 0) line.lParam = item->lParam;
      // An index past the end appends: 9 with three tabs becomes 3.
      const size_t at = std::min(static_cast<size_t>(index), state.tabs.size());
      state.tabs.insert(state.tabs.begin() + static_cast<long>(at), line);
      // With tab 1 current, an insert at 0 or 1 moves it to 2; with none current, -1 stays below
      // any position.
      if (state.current >= static_cast<int>(at)) ++state.current;
      return static_cast<LRESULT>(at);
    }
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      state.tabs.erase(state.tabs.begin() + index);
      // Deleting the current tab leaves none current, and -1 then fails the next test. Deleting
      // tab 0 while 2 is current gives 1.
      if (state.current == index) state.current = -1;
      if (state.current > index) --state.current;
      return TRUE;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      if (!valid || item == nullptr) return FALSE;
      const TabLine& line = state.tabs[static_cast<size_t>(index)];
      if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
        const size_t count = std::min(line.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(line.text.data(), count, item->pszText);
        item->pszText[count] = u'\0';
      }
      if ((item->mask & TCIF_PARAM) != 0) item->lParam = line.lParam;
      return TRUE;
    }
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(state.tabs.size());
    case TCM_GETCURSEL: return state.current;
    case TCM_SETCURSEL: {
      const int old = state.current;
      if (!valid) return -1;
      state.current = index;
      InvalidateRect(tabs, nullptr, TRUE);
      return old;
    }
    case kTabPick: {
      if (!valid) return FALSE;
      if (index == state.current) return TRUE;
      NMHDR header{};
      // A non-zero answer to TCN_SELCHANGING vetoes the change; the pick still counts as handled,
      // hence TRUE. TCN_SELCHANGE must follow the update so that a parent asking TCM_GETCURSEL
      // reads the new tab.
      if (NotifyHeader(tabs, header, static_cast<UINT>(TCN_SELCHANGING)) != 0) return TRUE;
      state.current = index;
      InvalidateRect(tabs, nullptr, TRUE);
      NotifyHeader(tabs, header, static_cast<UINT>(TCN_SELCHANGE));
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(tabs, &paint);
      std::vector<std::u16string> labels;
      for (const TabLine& line : state.tabs) labels.push_back(line.text);
      const ControlFont font(tabs, dc);
      DrawTabsLook(tabs, dc, labels, state.current);
      EndPaint(tabs, &paint);
      return 0;
    }
    default: return DefWindowProcW(tabs, message, wParam, lParam);
  }
}

}  // namespace kvt::user

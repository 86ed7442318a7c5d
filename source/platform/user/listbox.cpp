/*
 * Runs the list box window: messages read or change a ListModel kept in the window's state. Mouse
 * and keyboard picks both end in ListboxUserSelects, which updates the model, redraws and then
 * notifies the parent, while the LB_ messages that set a selection write the model directly and
 * send no notification. In a single-selection list model.current is the selection; in a
 * multi-select list it is only the caret, and each line's selected flag holds the selection.
 * Owner-drawn lines go to the parent through DrawLine, the others are collected in WM_PAINT and
 * drawn with the field.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_model.h"
#include "platform/user/list_owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"
#include "platform/gdi/gdi_bitmap.h"

#include <algorithm>
#include <vector>

namespace kvt::user {
namespace {

struct ListBoxState : ControlState {
  ListModel list;
  // Negative until the first pick in a multi-select list; a range picked before that starts at the
  // picked line itself.
  int anchor = -1;  // extended selection: where a Shift+click range starts
};

// How a user's pick changes a multi-select list's selection.
enum class Pick {
  kOnly,    // the line alone (and the range's anchor)
  kToggle,  // the line in or out, the others kept
  kRange,   // the lines from the anchor to the line, alone
};

// Tells where the selection is kept: in the lines' selected flags when true, in model.current when
// false.
bool MultiSelect(HWND list) { return (StyleOf(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

bool ListboxHasStrings(HWND list) {
  const DWORD style = StyleOf(list);
  return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS) != 0;
}

// A line's text argument: owner-drawn lines without strings keep the value as item data.
std::u16string ListboxTextArg(HWND list, LPARAM lParam) {
  // Without strings lParam is any value the caller likes, so it must not be read as a pointer;
  // ListboxDataArg passes it on as data instead.
  if (!ListboxHasStrings(list) || lParam == 0) return {};
  return reinterpret_cast<LPCWSTR>(lParam);
}

LONG_PTR ListboxDataArg(HWND list, LPARAM lParam) { return ListboxHasStrings(list) ? 0 : lParam; }

bool OwnerDrawn(HWND list) { return (StyleOf(list) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// The index must be an existing line, since a multi-select list looks it up; DrawLine checks this
// first and the paint loop stays within the count.
bool LineSelected(HWND list, const ListModel& model, int index) {
  return MultiSelect(list) ? model.At(index).selected : model.current == index;
}

// The lines' area inside the edge, narrower by the scroll bar when the lines do not all fit.
RECT LinesArea(HWND list) {
  const ListModel& model = StateOf<ListBoxState>(list).list;
  return FieldLinesArea(list, FieldRows{model.top, model.Count(), model.itemHeight});
}

// Hands one visible owner-drawn line to the parent, cut at the lines' area.
void DrawLine(HWND list, HDC dc, int index, UINT action) {
  const ListModel& model = StateOf<ListBoxState>(list).list;
  const RECT area = LinesArea(list);
  const int y = area.top + (index - model.top) * model.itemHeight;
  // Lines scrolled off, past the bottom or not there at all are skipped, so callers may pass -1 or
  // loop over the whole list. A line that only starts inside the area is drawn and clipped.
  if (!model.Valid(index) || index < model.top || y >= area.bottom) return;
  // Only the disabled bit is taken: OwnerDrawState sets the focus bit for the whole control, but
  // here it belongs to the current line alone.
  UINT state = OwnerDrawState(list) & ODS_DISABLED;
  if (LineSelected(list, model, index)) state |= ODS_SELECTED;
  if (index == model.current && GetFocus() == list) state |= ODS_FOCUS;
  // The parent draws on this same DC, so its state is restored afterwards; otherwise this line's
  // clipping would also limit the drawing that follows.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  const ControlFont font(list, dc);  // the parent draws in the list's font
  DrawOwnerItem(list, dc, ODT_LISTBOX, static_cast<UINT>(index), action, state,
                RECT{area.left, y, area.right, y + model.itemHeight}, static_cast<ULONG_PTR>(model.At(index).data));
  RestoreDC(dc, saved);
}

// A list box shows whole lines: unless it has LBS_NOINTEGRALHEIGHT, it is made as high as the
// whole lines that fit in it, as Windows does.
void FitWholeLines(HWND list) {
  const DWORD style = StyleOf(list);
  // One item height cannot describe lines of varying height, so such a list keeps its size.
  if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) != 0) return;
  const int line = std::max(StateOf<ListBoxState>(list).list.itemHeight, 1);
  RECT window{};
  GetWindowRect(list, &window);
  const LONG edges = 4;
  const LONG lines = std::max<LONG>((window.bottom - window.top - edges) / line, 1);
  SetWindowPos(list, nullptr, 0, 0, window.right - window.left, lines * line + edges, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A user's pick in a single-selection list redraws the two lines whose selection changed at once
// (ODA_SELECT), as Windows does.
void RedrawSelection(HWND list, int previous, int index) {
  if (!OwnerDrawn(list)) {
    InvalidateRect(list, nullptr, TRUE);
    return;
  }
  HDC dc = GetDC(list);
  // The model must already hold the new selection, so that the previous line is drawn without
  // ODS_SELECTED. A previous of -1 is dropped by DrawLine.
  if (previous != index) DrawLine(list, dc, previous, ODA_SELECT);
  DrawLine(list, dc, index, ODA_SELECT);
  ReleaseDC(list, dc);
}

// The model changes first, the redraw follows and the parent is told last, so a parent that reads
// the selection on LBN_SELCHANGE gets the new one. A pick that changes no selection sends nothing.
void ListboxUserSelects(HWND list, int index, Pick pick) {
  ListBoxState& state = StateOf<ListBoxState>(list);
  ListModel& model = state.list;
  // A click below the last line or a key in an empty list can name a line that does not exist.
  if (!model.Valid(index)) return;
  const int previous = model.current;
  bool changed = false;
  if (MultiSelect(list)) {
    // The flags as they were, to find out afterwards which lines need redrawing and whether the
    // parent must hear of it.
    std::vector<bool> before;
    for (int i = 0; i < model.Count(); ++i) before.push_back(model.At(i).selected);
    if ((StyleOf(list) & LBS_EXTENDEDSEL) == 0) pick = Pick::kToggle;  // a plain multiple-selection list
    if (pick == Pick::kToggle) {
      model.At(index).selected = !model.At(index).selected;
      state.anchor = index;
    } else {
      // A range keeps its anchor, so successive Shift+clicks turn about one line: with anchor 3, a
      // click on 6 selects 3 to 6, and a click on 1 then selects 1 to 3.
      if (pick == Pick::kOnly || state.anchor < 0) state.anchor = index;
      const int low = std::min(state.anchor, index), high = std::max(state.anchor, index);
      for (int i = 0; i < model.Count(); ++i) model.At(i).selected = i >= low && i <= high;
    }
    model.current = index;
    HDC dc = OwnerDrawn(list) ? GetDC(list) : nullptr;
    for (int i = 0; i < model.Count(); ++i) {
      if (before[static_cast<size_t>(i)] == model.At(i).selected) continue;
      changed = true;
      if (dc != nullptr) DrawLine(list, dc, i, ODA_SELECT);
    }
    if (dc != nullptr) ReleaseDC(list, dc);
    if (changed && !OwnerDrawn(list)) InvalidateRect(list, nullptr, TRUE);
  } else {
    // Compared before current is overwritten, or no change would ever be seen.
    changed = model.current != index;
    model.current = index;
    if (changed) RedrawSelection(list, previous, index);
  }
  if (changed && (StyleOf(list) & LBS_NOTIFY) != 0) NotifyCommand(list, LBN_SELCHANGE);
}

// The line a key moves to, or -1 for a key that moves nothing.
int KeyTarget(const ListModel& model, WPARAM key, int visibleLines) {
  // This is -1 for an empty list; a target that is no line is refused later by ListboxUserSelects.
  const int last = model.Count() - 1;
  const int from = std::max(model.current, 0);
  switch (key) {
    case VK_UP: return std::max(from - 1, 0);
    // With no current line, from is already 0, so adding 1 would skip the first line.
    case VK_DOWN: return model.current < 0 ? 0 : std::min(from + 1, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    case VK_PRIOR: return std::max(from - visibleLines, 0);
    case VK_NEXT: return std::min(from + visibleLines, last);
    default: return -1;
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxState& state = StateOf<ListBoxState>(list);
  ListModel& model = state.list;
  const bool sorted = (StyleOf(list) & LBS_SORT) != 0;
  switch (message) {
    case WM_CREATE:
      if ((StyleOf(list) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0) {
        model.itemHeight = MeasureOwnerDrawLine(list, ODT_LISTBOX, model.itemHeight);
        FitWholeLines(list);
      }
      return 0;
    case WM_SETFONT: {
      // The lines of a list that draws its own are as high as its font's characters.
      DefWindowProcW(list, message, wParam, lParam);
      // An owner-drawn list keeps the height measured at creation or set by LB_SETITEMHEIGHT,
      // whatever its font.
      if (OwnerDrawn(list)) return 0;
      model.itemHeight = std::max(FontCharacterHeight(list, wParam), 1);
      FitWholeLines(list);
      return 0;
    }
    case LB_ADDSTRING: return model.Add(ListboxTextArg(list, lParam), ListboxDataArg(list, lParam), sorted);
    case LB_INSERTSTRING: return model.Insert(static_cast<int>(wParam), ListboxTextArg(list, lParam), ListboxDataArg(list, lParam));
    case LB_DELETESTRING: return model.Delete(static_cast<int>(wParam));
    case LB_RESETCONTENT: model.Clear(); InvalidateRect(list, nullptr, TRUE); return 0;
    case LB_GETCOUNT: return model.Count();
    case LB_SETCURSEL: {
      const int index = static_cast<int>(wParam);
      if (MultiSelect(list)) return LB_ERR;
      // An index that is no line, such as -1, clears the selection and still answers LB_ERR, so
      // that answer does not mean nothing happened.
      model.current = model.Valid(index) ? index : -1;
      InvalidateRect(list, nullptr, TRUE);
      return model.Valid(index) ? index : LB_ERR;
    }
    case LB_GETCURSEL: return model.current;  // the caret line of a multi-select list
    case LB_SETSEL: {
      if (!MultiSelect(list)) return LB_ERR;
      const int index = static_cast<int>(lParam);
      // Index -1 means all the lines, and the caret then stays where it was; setting a single line
      // moves the caret to it.
      if (index == -1) {
        for (int i = 0; i < model.Count(); ++i) model.At(i).selected = wParam != 0;
        return LB_OKAY;
      }
      if (!model.Valid(index)) return LB_ERR;
      model.At(index).selected = wParam != 0;
      model.current = index;
      return LB_OKAY;
    }
    case LB_GETSEL: {
      const int index = static_cast<int>(wParam);
      if (!model.Valid(index)) return LB_ERR;
      return MultiSelect(list) ? (model.At(index).selected ? 1 : 0) : (model.current == index ? 1 : 0);
    }
    case LB_GETSELCOUNT: {
      if (!MultiSelect(list)) return LB_ERR;
      int count = 0;
      for (int i = 0; i < model.Count(); ++i) count += model.At(i).selected ? 1 : 0;
      return count;
    }
    case LB_GETSELITEMS: {
      if (!MultiSelect(list)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int count = 0;
      for (int i = 0; i < model.Count() && count < static_cast<int>(wParam); ++i) {
        if (model.At(i).selected) out[count++] = i;
      }
      return count;
    }
    case LB_GETTEXT: return model.TextMessage(static_cast<int>(wParam), lParam, ListboxHasStrings(list));
    case LB_GETTEXTLEN: return model.TextLengthMessage(static_cast<int>(wParam), ListboxHasStrings(list));
    case LB_GETITEMDATA: return model.DataMessage(static_cast<int>(wParam));
    case LB_SETITEMDATA: return model.SetDataMessage(static_cast<int>(wParam), lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return lParam == 0 ? LB_ERR
                         : model.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (lParam == 0 || MultiSelect(list)) return LB_ERR;
      const int found = model.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false);
      // When nothing matches, the earlier selection is kept.
      if (found != LB_ERR) model.current = found;
      return found;
    }
    case LB_GETTOPINDEX: return model.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list as well, though no such line exists.
      if (!model.Valid(static_cast<int>(wParam)) && !(wParam == 0 && model.Count() == 0)) return LB_ERR;
      model.top = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_SETCARETINDEX:
      if (!model.Valid(static_cast<int>(wParam))) return LB_ERR;
      model.current = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_GETCARETINDEX: return model.current;
    case LB_SETTABSTOPS:
      if ((StyleOf(list) & LBS_USETABSTOPS) == 0) return FALSE;
      // A null lParam makes the range empty whatever wParam says, which clears the stops.
      model.tabStops.assign(reinterpret_cast<const int*>(lParam), reinterpret_cast<const int*>(lParam) + (lParam == 0 ? 0 : wParam));
      return TRUE;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      model.itemHeight = LOWORD(lParam);
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return model.itemHeight;
    case LB_GETITEMRECT: {
      if (!model.Valid(static_cast<int>(wParam)) || lParam == 0) return LB_ERR;
      const RECT area = LinesArea(list);
      const LONG y = area.top + (static_cast<LONG>(wParam) - model.top) * model.itemHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{area.left, y, area.right, y + model.itemHeight};
      return LB_OKAY;
    }
    case WM_LBUTTONDOWN: {
      // Focus comes before the pick, so that DrawLine finds the list focused and marks the picked
      // line with ODS_FOCUS.
      SetFocus(list);
      const int index = model.top + (static_cast<SHORT>(HIWORD(lParam)) - LinesArea(list).top) / std::max(model.itemHeight, 1);
      // A plain click picks the line alone; Ctrl adds or removes it, Shift extends from the anchor.
      const Pick pick = (wParam & MK_CONTROL) != 0 ? Pick::kToggle : (wParam & MK_SHIFT) != 0 ? Pick::kRange : Pick::kOnly;
      // With both keys held Ctrl wins, as it is tested first.
      ListboxUserSelects(list, index, pick);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if ((StyleOf(list) & LBS_NOTIFY) != 0) NotifyCommand(list, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: {
      int target = -1;
      if ((StyleOf(list) & LBS_WANTKEYBOARDINPUT) != 0) {
        // The parent hears the key first: -2 means it handled it, -1 asks for the usual action, and a
        // line index moves there.
        const LRESULT answer =
            SendMessageW(GetParent(list), WM_VKEYTOITEM, MAKELONG(wParam, std::max(model.current, 0)), reinterpret_cast<LPARAM>(list));
        if (answer == -2) return 0;
        if (answer >= 0) target = static_cast<int>(answer);
      }
      const RECT area = LinesArea(list);
      // A page is at least one line, even when the area is lower than a line, so the page keys
      // still have a step.
      if (target < 0) target = KeyTarget(model, wParam, std::max<int>(1, (area.bottom - area.top) / std::max(model.itemHeight, 1)));
      // Space acts on the caret line, even if the parent named another line; with no caret yet,
      // target is -1 and nothing happens.
      if (wParam == VK_SPACE && MultiSelect(list)) target = model.current;
      if (target >= 0) ListboxUserSelects(list, target, wParam == VK_SPACE ? Pick::kToggle : Pick::kOnly);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(list, &paint);
      const HBRUSH brush = AskColours(list, dc, WM_CTLCOLORLISTBOX);
      // The field is the list's own; the lines of an owner-drawn list are the parent's.
      std::vector<FieldLine> lines;
      // For an owner-drawn list this collects nothing, so only the empty field is drawn before the
      // parent gets its lines.
      for (int i = std::max(model.top, 0); !OwnerDrawn(list) && i < model.Count(); ++i) {
        lines.push_back({model.At(i).text, LineSelected(list, model, i), 0});
      }
      {
        // The scope ends before the owner-drawn lines, because DrawLine sets the font for each of
        // them itself.
        const ControlFont font(list, dc);
        DrawFieldLook(list, dc, brush, lines, FieldRows{model.top, model.Count(), model.itemHeight});
      }
      if (OwnerDrawn(list)) {
        for (int i = model.top; i < model.Count(); ++i) DrawLine(list, dc, i, ODA_DRAWENTIRE);
      }
      EndPaint(list, &paint);
      return 0;
    }
    // Keeps a dialog from using the arrow keys to move between controls, so that they reach
    // WM_KEYDOWN here.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyCommand(list, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyCommand(list, LBN_KILLFOCUS); return 0;
    case WM_SETTEXT: return LB_ERR;
    default: return DefWindowProcW(list, message, wParam, lParam);
  }
}

}  // namespace kvt::user

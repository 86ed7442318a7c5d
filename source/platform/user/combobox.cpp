/*
 * Runs a combo box as one window that holds its own field, list and typed text, without child
 * windows. ComboBoxProc turns messages into changes of the ComboState and its ListModel;
 * ShowCurrent then copies the current line into the window text, and FitHeight resizes the window
 * when the list opens, closes or changes its line height. What the user does goes through
 * DropDown, UserSelects, TypeChar and CloseUp, which notify the parent, while messages that set
 * the selection change it silently. GetComboBoxInfo reports the same layout that painting uses.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/driver_messages.h"
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_model.h"
#include "platform/user/list_owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"
#include "platform/win/system.h"

namespace kvt::user {
namespace {

constexpr size_t kNoLimit = 0x7FFFFFFE;

// The limit holds back typing only: ShowCurrent copies a longer line into the text whole.
struct ComboState : ControlState {
  ListModel list;
  bool dropped = false;
  size_t limit = kNoLimit;
  LONG droppedHeight = 0;  // the template's height: the field with its list dropped
};

// The selection field: a line with a border of three pixels around it.
int FieldHeight(const ListModel& model) { return model.itemHeight + 6; }

// The kinds are the numbers 1 to 3, not separate flags: CBS_DROPDOWNLIST (3) would pass a bit test
// for CBS_SIMPLE (1), so the masked value must be compared whole.
DWORD Kind(HWND combo) { return StyleOf(combo) & 3; }
bool Editable(HWND combo) { return Kind(combo) == CBS_SIMPLE || Kind(combo) == CBS_DROPDOWN; }

// Without strings, the lParam of an add or insert is the caller's own value and not a pointer, so
// TextArg must not read through it and DataArg keeps it as the item's data.
bool HasStrings(HWND combo) {
  const DWORD style = StyleOf(combo);
  return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (style & CBS_HASSTRINGS) != 0;
}

std::u16string TextArg(HWND combo, LPARAM lParam) {
  if (!HasStrings(combo) || lParam == 0) return {};
  return reinterpret_cast<LPCWSTR>(lParam);
}

LONG_PTR DataArg(HWND combo, LPARAM lParam) { return HasStrings(combo) ? 0 : lParam; }

// The selection field shows the current line (an editable combo copies it into its edit text).
void ShowCurrent(HWND combo) {
  ComboState& state = StateOf<ComboState>(combo);
  Window* window = Find(combo, false);
  window->text = state.list.Valid(state.list.current) ? state.list.At(state.list.current).text : u"";
  InvalidateRect(combo, nullptr, TRUE);
}

// A drop-down combo box is as high as its field, and as high as its template says while its list is
// dropped; a simple one keeps its list below the field.
void FitHeight(HWND combo) {
  const ComboState& state = StateOf<ComboState>(combo);
  if (Kind(combo) == CBS_SIMPLE) return;
  RECT window{};
  GetWindowRect(combo, &window);
  const LONG height = state.dropped ? std::max<LONG>(state.droppedHeight, FieldHeight(state.list)) : FieldHeight(state.list);
  SetWindowPos(combo, nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DropDown(HWND combo) {
  ComboState& state = StateOf<ComboState>(combo);
  if (state.dropped || Kind(combo) == CBS_SIMPLE) return;
  // Sent before the list opens, so the parent can fill it in its handler.
  NotifyCommand(combo, CBN_DROPDOWN);
  state.dropped = true;
  FitHeight(combo);
}

// Closes the list: ok picks the line (CBN_SELENDOK), otherwise the pick is cancelled.
void CloseUp(HWND combo, bool ok) {
  ComboState& state = StateOf<ComboState>(combo);
  // Sent even when no list is open: a simple combo box never drops, yet a pick in it still ends
  // with CBN_SELENDOK, without CBN_CLOSEUP.
  NotifyCommand(combo, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!state.dropped) return;
  state.dropped = false;
  FitHeight(combo);
  NotifyCommand(combo, CBN_CLOSEUP);
}

void UserSelects(HWND combo, int index) {
  ComboState& state = StateOf<ComboState>(combo);
  // Picking the current line again, or stepping past either end, changes nothing and sends no
  // CBN_SELCHANGE.
  if (!state.list.Valid(index) || index == state.list.current) return;
  state.list.current = index;
  // The text is updated first, so a parent that reads it while handling CBN_SELCHANGE gets the new
  // line.
  ShowCurrent(combo);
  NotifyCommand(combo, CBN_SELCHANGE);
}

void TypeChar(HWND combo, WCHAR ch) {
  ComboState& state = StateOf<ComboState>(combo);
  if (!Editable(combo)) {
    // A drop-down list moves to the next line starting with the character.
    const int found = state.list.Find(state.list.current, std::u16string(1, ch), false);
    if (found >= 0) UserSelects(combo, found);
    return;
  }
  std::u16string& text = Find(combo, false)->text;
  if (ch == VK_BACK) {
    if (text.empty()) return;
    text.pop_back();
  } else if (ch >= u' ') {
    if (text.size() >= state.limit) return;
    text.push_back(ch);
  } else {
    // Other control characters, such as Enter or Escape, leave before the selection is dropped.
    return;
  }
  // Edited text no longer stands for a line: after picking "A4" and typing "x" the text is "A4x"
  // and CB_GETCURSEL answers -1.
  state.list.current = -1;
  NotifyCommand(combo, CBN_EDITUPDATE);
  NotifyCommand(combo, CBN_EDITCHANGE);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState& state = StateOf<ComboState>(combo);
  ListModel& model = state.list;
  // Only CB_ADDSTRING uses this; CB_INSERTSTRING puts the line where the caller says, even in a
  // sorted list.
  const bool sorted = (StyleOf(combo) & CBS_SORT) != 0;
  switch (message) {
    case WM_CREATE: {
      if ((StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) {
        model.itemHeight = MeasureOwnerDrawLine(combo, ODT_COMBOBOX, model.itemHeight);
      }
      Find(combo, false)->text.clear();
      RECT window{};
      GetWindowRect(combo, &window);
      // The height must be read before FitHeight shrinks the window to its field, as the dropped
      // height could not be found afterwards.
      state.droppedHeight = window.bottom - window.top;
      FitHeight(combo);
      return 0;
    }
    case WM_SETFONT: {
      // Lines the combo box draws itself are its font's characters with a pixel above and below.
      DefWindowProcW(combo, message, wParam, lParam);
      // An owner-drawn combo box keeps the line height measured at creation, whatever its font.
      if ((StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) return 0;
      model.itemHeight = FontCharacterHeight(combo, wParam) + 2;
      FitHeight(combo);
      return 0;
    }
    case CB_ADDSTRING: return model.Add(TextArg(combo, lParam), DataArg(combo, lParam), sorted);
    case CB_INSERTSTRING: return model.Insert(static_cast<int>(wParam), TextArg(combo, lParam), DataArg(combo, lParam));
    case CB_DELETESTRING: {
      const int left = model.Delete(static_cast<int>(wParam));
      // A drop-down list's field mirrors the current line and must follow the change; an editable
      // one keeps what was typed.
      if (!Editable(combo)) ShowCurrent(combo);
      return left;
    }
    case CB_RESETCONTENT:
      model.Clear();
      if (!Editable(combo)) ShowCurrent(combo);
      return CB_OKAY;
    case CB_GETCOUNT: return model.Count();
    case CB_SETCURSEL: {
      const int index = static_cast<int>(wParam);
      // An index of -1 clears the selection and the answer is still CB_ERR, so that answer does
      // not mean that nothing changed.
      model.current = model.Valid(index) ? index : -1;
      ShowCurrent(combo);
      return model.Valid(index) ? index : CB_ERR;
    }
    case CB_GETCURSEL: return model.current;
    case CB_GETLBTEXT: return model.TextMessage(static_cast<int>(wParam), lParam, HasStrings(combo));
    case CB_GETLBTEXTLEN: return model.TextLengthMessage(static_cast<int>(wParam), HasStrings(combo));
    case CB_GETITEMDATA: return model.DataMessage(static_cast<int>(wParam));
    case CB_SETITEMDATA: return model.SetDataMessage(static_cast<int>(wParam), lParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return lParam == 0 ? CB_ERR
                         : model.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      if (lParam == 0) return CB_ERR;
      const int found = model.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false);
      // Without a match the old selection and text stay.
      if (found != CB_ERR) {
        model.current = found;
        ShowCurrent(combo);
      }
      return found;
    }
    case CB_LIMITTEXT:
      if (!Editable(combo)) return CB_ERR;
      // Text already longer than the new limit is not cut; it can only get shorter by typing.
      state.limit = wParam == 0 ? kNoLimit : static_cast<size_t>(wParam);
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        DropDown(combo);
      } else if (state.dropped) {
        // Closing by message is no choice of the user's, so unlike CloseUp this sends neither
        // CBN_SELENDOK nor CBN_SELENDCANCEL.
        state.dropped = false;
        FitHeight(combo);
        NotifyCommand(combo, CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped ? TRUE : FALSE;
    case CB_SETITEMHEIGHT:
      // Heights from 1 to 255 are taken. wParam is not read, so the field and the lines share one
      // height.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return CB_ERR;
      model.itemHeight = LOWORD(lParam);
      FitHeight(combo);
      return CB_OKAY;
    case CB_GETITEMHEIGHT: return model.itemHeight;
    case WM_SETTEXT: {
      if (Editable(combo)) return DefWindowProcW(combo, message, wParam, lParam);
      // A drop-down list has no free text: setting it selects the line that matches in full, and
      // fails with the selection unchanged when there is none.
      const int found = lParam == 0 ? CB_ERR : model.Find(-1, reinterpret_cast<LPCWSTR>(lParam), true);
      if (found == CB_ERR) return CB_ERR;
      model.current = found;
      ShowCurrent(combo);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      SetFocus(combo);
      if (state.dropped) {
        CloseUp(combo, false);
      } else {
        DropDown(combo);
      }
      return 0;
    case kComboPickLine:
      // Plays a whole pick. On a closed drop-down the parent gets CBN_DROPDOWN, CBN_SELCHANGE (if
      // the line differs), CBN_SELENDOK and CBN_CLOSEUP, in that order.
      DropDown(combo);
      UserSelects(combo, static_cast<int>(wParam));
      CloseUp(combo, true);
      return 0;
    case WM_CHAR: TypeChar(combo, static_cast<WCHAR>(wParam)); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && state.dropped) CloseUp(combo, false);
      if (wParam == VK_RETURN && state.dropped) CloseUp(combo, true);
      if (wParam == VK_DOWN) UserSelects(combo, model.current < 0 ? 0 : model.current + 1);
      if (wParam == VK_UP) UserSelects(combo, model.current - 1);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(combo, &paint);
      // A disabled field takes a static's colours, grey as every disabled control.
      const HBRUSH brush =
          AskColours(combo, dc, !IsWindowEnabled(combo) ? WM_CTLCOLORSTATIC : Editable(combo) ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
      const bool ownerDrawn = (StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
      // An editable combo box's field is its edit, which shows the typed text even when the parent
      // draws the lines.
      const bool ownerDrawnField = ownerDrawn && !Editable(combo);
      const int field = FieldHeight(model);
      // An owner-drawn combo box keeps its field and arrow; the parent draws what the field shows, in
      // the combo box's font.
      const ControlFont font(combo, dc);
      // The look gets an empty text when the parent draws the field, so the line is not written
      // twice.
      DrawComboLook(combo, dc, brush, ownerDrawnField ? std::u16string() : Find(combo, false)->text, field);
      if (ownerDrawn) {
        // The selection field, cut at the arrow (unless the label probe looks for what runs under
        // it), then the lines of a dropped list below it.
        RECT area{};
        GetClientRect(combo, &area);
        UINT fieldState = ODS_COMBOBOXEDIT | (OwnerDrawState(combo) & ODS_DISABLED);
        if (GetFocus() == combo) fieldState |= ODS_SELECTED | ODS_FOCUS;
        // With no current line the parent gets data 0 and the item number 0xFFFFFFFF, which is -1
        // as a UINT.
        const ULONG_PTR data = model.Valid(model.current) ? static_cast<ULONG_PTR>(model.At(model.current).data) : 0;
        if (ownerDrawnField) {
          const RECT text = ComboLayout(combo, field).text;
          // The clip to the text area must be undone before the dropped lines are drawn, since
          // they lie below it.
          const int saved = SaveDC(dc);
          if (!ProbingLabels()) IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
          DrawOwnerItem(combo, dc, ODT_COMBOBOX, static_cast<UINT>(model.current), ODA_DRAWENTIRE, fieldState, text, data);
          RestoreDC(dc, saved);
        }
        if (state.dropped && !ProbingLabels()) {
          for (int i = 0; i < model.Count(); ++i) {
            const int y = field + i * model.itemHeight;
            DrawOwnerItem(combo, dc, ODT_COMBOBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, i == model.current ? ODS_SELECTED : 0,
                          RECT{0, y, area.right, y + model.itemHeight}, static_cast<ULONG_PTR>(model.At(i).data));
          }
        }
      }
      EndPaint(combo, &paint);
      return 0;
    }
    // Keeps a dialog from using arrows and characters for its own navigation, so they reach
    // WM_KEYDOWN and WM_CHAR here.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyCommand(combo, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // The list closes first, so CBN_SELENDCANCEL and CBN_CLOSEUP come before CBN_KILLFOCUS.
      if (state.dropped) CloseUp(combo, false);
      NotifyCommand(combo, CBN_KILLFOCUS);
      return 0;
    default: return DefWindowProcW(combo, message, wParam, lParam);
  }
}

}  // namespace kvt::user

BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  kvt::user::Window* window = kvt::user::Find(combo);
  // The class must be checked before StateOf, which reads the window's state as a ComboState.
  // Upper makes the comparison ignore case.
  if (window == nullptr || info == nullptr || info->cbSize != sizeof(COMBOBOXINFO) ||
      kvt::user::Upper(window->windowClass->name) != kvt::user::Upper(WC_COMBOBOXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto& state = kvt::user::StateOf<kvt::user::ComboState>(combo);
  const kvt::user::ComboParts parts = kvt::user::ComboLayout(combo, kvt::user::FieldHeight(state.list));
  info->rcItem = parts.text;
  info->rcButton = parts.button;
  info->stateButton = 0;
  info->hwndCombo = combo;
  // The edit and the list are parts of the combo box itself, so there are no handles to give.
  info->hwndItem = nullptr;
  info->hwndList = nullptr;
  return TRUE;
}

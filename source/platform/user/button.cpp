/*
 * Implements the window procedure of the button control, where the type bits of the style choose
 * between push, check, radio, group box and owner-drawn behaviour. Messages change the button's
 * ButtonState and invalidate the window where its look depends on the change; WM_PAINT later draws
 * from that state. BM_CLICK, the space key and some double clicks meet in Click, which updates the
 * auto styles before it notifies the parent.
 */
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

namespace kvt::user {
namespace {

// The image handle is only stored and handed back by BM_SETIMAGE and BM_GETIMAGE; this code does
// not free it.
struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  HANDLE image = nullptr;
};

UINT TypeOf(HWND button) { return StyleOf(button) & BS_TYPEMASK; }

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// An auto radio button clears the other auto radio buttons of its group when it is clicked.
void ClearGroupRadios(HWND button) {
  HWND parent = GetParent(button);
  HWND other = GetNextDlgGroupItem(parent, button, FALSE);
  // The walk ends when it comes back round to the clicked button, finds no next item or gets the
  // same item twice. BM_SETCHECK sends no BN_CLICKED, so the parent hears only of the clicked
  // button.
  while (other != nullptr && other != button) {
    if ((StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    HWND next = GetNextDlgGroupItem(parent, other, FALSE);
    if (next == other) break;
    other = next;
  }
}

// A click: the auto styles change their state first, then the parent hears BN_CLICKED.
void Click(HWND button) {
  ButtonState& state = StateOf<ButtonState>(button);
  const UINT type = TypeOf(button);
  if (type == BS_GROUPBOX) return;
  switch (type) {
    case BS_AUTOCHECKBOX: state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Steps from unchecked (0) to checked (1) to indeterminate (2), then (2 + 1) % 3 gives
    // unchecked again.
    case BS_AUTO3STATE: state.check = (state.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      ClearGroupRadios(button);
      state.check = BST_CHECKED;
      break;
    default: break;
  }
  InvalidateRect(button, nullptr, TRUE);
  // Comes last, so a parent that sends BM_GETCHECK from its handler reads the new state.
  NotifyCommand(button, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState& state = StateOf<ButtonState>(button);
  const UINT type = TypeOf(button);
  switch (message) {
    case BM_GETCHECK: return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? 0 : state.check;
    case BM_SETCHECK:
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX) return 0;
      // Only the three-state types can hold BST_INDETERMINATE; sent to a BS_AUTOCHECKBOX, it is
      // stored as BST_CHECKED.
      state.check = (wParam == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) ? BST_CHECKED
                                                                                              : static_cast<UINT>(wParam);
      // The checked radio button becomes a tab stop, so the Tab key can reach the group at its
      // chosen button. Unchecking leaves the style as it is.
      if (IsRadio(type) && state.check == BST_CHECKED) {
        SetWindowLongW(button, GWL_STYLE, static_cast<LONG>(StyleOf(button) | WS_TABSTOP));
      }
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    case BM_GETSTATE: return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE: state.pushed = wParam != 0; InvalidateRect(button, nullptr, TRUE); return 0;
    case BM_SETSTYLE:
      // Replaces only the low word, where the button styles live, and keeps the WS_ bits above it:
      // 0x50010000 with wParam 1 becomes 0x50010001.
      SetWindowLongW(button, GWL_STYLE, static_cast<LONG>((StyleOf(button) & ~0xFFFFu) | (wParam & 0xFFFF)));
      if (LOWORD(lParam) != 0) InvalidateRect(button, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (!IsWindowEnabled(button)) return 0;
      if (type != BS_GROUPBOX) {
        SetFocus(button);
        // The press lost its capture when the focus change took the focus back (a refused entry
        // and its message): the button goes up without a click.
        if (GetFocus() != button || !IsWindowEnabled(button)) return 0;
      }
      Click(button);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = state.image;
      state.image = reinterpret_cast<HANDLE>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(state.image);
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) Click(button);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(button, &paint);
      if (type == BS_OWNERDRAW) {
        RECT area{};
        GetClientRect(button, &area);
        DrawOwnerItem(button, dc, ODT_BUTTON, 0, ODA_DRAWENTIRE, OwnerDrawState(button) | (state.pushed ? ODS_SELECTED : 0), area, 0);
      } else {
        // Push buttons ask for their colours with WM_CTLCOLORBTN; check boxes, radio buttons and
        // group boxes ask as static controls do.
        const HBRUSH brush = AskColours(button, dc, (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        const ControlFont font(button, dc);
        DrawButtonLook(button, dc, brush, state.check, state.pushed);
      }
      EndPaint(button, &paint);
      return 0;
    }
    case WM_GETDLGCODE: {
      // The dialog manager relies on these codes to recognise the default push button and radio
      // buttons; a group box answers as a static, since it takes no clicks.
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    }
    case WM_SETFOCUS:
      state.focused = true;
      if ((StyleOf(button) & BS_NOTIFY) != 0) NotifyCommand(button, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      if ((StyleOf(button) & BS_NOTIFY) != 0) NotifyCommand(button, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Types that report double clicks send only the notification. For the others the second
      // press counts as a click, so an auto check box toggles on it.
      if (IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(button) & BS_NOTIFY) != 0) {
        NotifyCommand(button, BN_DOUBLECLICKED);
      } else {
        Click(button);
      }
      return 0;
    default: return DefWindowProcW(button, message, wParam, lParam);
  }
}

}  // namespace kvt::user

/*
 * Runs the static control, which shows text, an icon, a bitmap or a picture drawn by its owner,
 * depending on its style. A picture number given in place of a name is noted at WM_NCCREATE,
 * loaded at WM_CREATE and used to size the control. Later messages can swap the picture, and the
 * state tracks whether the control must delete the current one when it is destroyed.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

namespace kvt::user {
namespace {

struct StaticState : ControlState {
  HANDLE image = nullptr;   // the icon or bitmap shown
  WORD resourceId = 0;      // the template's icon or bitmap number
  bool ownsImage = false;   // a bitmap loaded for the template (icons are shared)
};

DWORD StaticControlKind(HWND control) { return StyleOf(control) & SS_TYPEMASK; }

// An icon or bitmap static is as large as its picture, unless it centres the picture in itself.
void FitImage(HWND control) {
  // A failed GetObjectW leaves the size at zero, and the check before SetWindowPos then keeps the
  // control as it is. The flags hold position, stacking order and activation, so only width and
  // height change.
  const StaticState& state = StateOf<StaticState>(control);
  if (state.image == nullptr || (StyleOf(control) & SS_CENTERIMAGE) != 0) return;
  SIZE size{};
  if (StaticControlKind(control) == SS_ICON) {
    size = kvt::gdi::IconSize(static_cast<HICON>(state.image));
  } else if (StaticControlKind(control) == SS_BITMAP) {
    BITMAP shape{};
    if (GetObjectW(state.image, sizeof shape, &shape) != 0) size = {shape.bmWidth, shape.bmHeight};
  }
  if (size.cx > 0 && size.cy > 0) SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HANDLE SwapImage(HWND control, HANDLE image) {
  StaticState& state = StateOf<StaticState>(control);
  // Clearing the flag covers both pictures: WM_NCDESTROY must delete neither the old one, now the
  // caller's, nor the new one, which the caller supplied.
  state.ownsImage = false;  // the image handed back is the caller's from now on
  HANDLE old = state.image;
  state.image = image;
  FitImage(control);
  InvalidateRect(control, nullptr, TRUE);
  return old;
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticState& state = StateOf<StaticState>(control);
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // A resource number travels in the name pointer itself: a pointer value of 101 means picture
      // 101, not text at that address, so it must not be read as a string.
      if (create != nullptr && create->lpszName != nullptr && IS_INTRESOURCE(create->lpszName)) {
        state.resourceId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(create->lpszName));
      }
      return DefWindowProcW(control, message, wParam, lParam);
    }
    case WM_CREATE:
      // A template's icon or bitmap number names a picture of the dialog's module.
      if (state.resourceId != 0) {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(control, GWLP_HINSTANCE));
        if (StaticControlKind(control) == SS_ICON) state.image = LoadIconW(instance, MAKEINTRESOURCEW(state.resourceId));
        if (StaticControlKind(control) == SS_BITMAP) {
          state.image = LoadBitmapW(instance, MAKEINTRESOURCEW(state.resourceId));
          // A failed load leaves nothing to own, and FitImage returns early on the null picture,
          // so creation still succeeds at the size it was given.
          state.ownsImage = state.image != nullptr;
        }
        FitImage(control);
      }
      return 0;
    case WM_NCDESTROY:
      if (state.ownsImage) DeleteObject(state.image);
      return DefWindowProcW(control, message, wParam, lParam);
    case STM_SETICON: return reinterpret_cast<LRESULT>(SwapImage(control, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(state.image);
    case STM_SETIMAGE:
      // A picture whose type doesn't match the control's style is refused with 0, and the current
      // one stays.
      if ((wParam == IMAGE_ICON && StaticControlKind(control) != SS_ICON) || (wParam == IMAGE_BITMAP && StaticControlKind(control) != SS_BITMAP)) return 0;
      return reinterpret_cast<LRESULT>(SwapImage(control, reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(state.image);
    case WM_SETTEXT:
      // The default handler stores the text first, so the repaint requested next shows the new
      // string.
      DefWindowProcW(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    case WM_LBUTTONDOWN:
      if ((StyleOf(control) & SS_NOTIFY) != 0) NotifyCommand(control, STN_CLICKED);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(control, &paint);
      if (StaticControlKind(control) == SS_OWNERDRAW) {
        RECT area{};
        GetClientRect(control, &area);
        DrawOwnerItem(control, dc, ODT_STATIC, 0, ODA_DRAWENTIRE, OwnerDrawState(control), area, 0);
      } else {
        const HBRUSH brush = AskColours(control, dc, WM_CTLCOLORSTATIC);
        // This local ends with its block, before EndPaint, so its destructor runs while dc is
        // still valid.
        const ControlFont font(control, dc);
        DrawStaticLook(control, dc, brush, state.image);
      }
      EndPaint(control, &paint);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProcW(control, message, wParam, lParam);
  }
}

}  // namespace kvt::user

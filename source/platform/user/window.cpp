/*
 * Models the Win32 window calls in process: classes, a tree of windows, focus, posted messages,
 * update areas and coordinates. Find turns a handle into its Window record, where most calls
 * begin. CreateWindowExW fills a record, links it to its parent or owner and sends the creation
 * messages; SendMessageW runs the window's procedure at once, and DefWindowProcW supplies the
 * default answers. Invalidating only records an area, which UpdateWindow turns into WM_PAINT and
 * BeginPaint consumes. Handlers can call back into these functions, so the order of state changes
 * around the sends matters.
 */
#include "platform/user/window.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/com.h"
#include "platform/user/control_look.h"
#include "platform/user/modal.h"
#include "platform/user/system_classes.h"
#include "platform/user/user_reset.h"
#include "platform/win/system.h"

#include <algorithm>
#include <cstring>
#include <string>

using kvt::user::Find;
using kvt::user::Window;

namespace {

// The window with the keyboard focus, shared by all windows here; GetFocus checks it with IsWindow
// before handing it out.
HWND g_focus = nullptr;
HCURSOR g_cursor = nullptr;

// Turns a class name or integer id into one lookup key: the id 32770 becomes "#32770", and null
// becomes an empty string. Registering, finding and removing a class must all go through it so
// that the keys agree.
std::u16string NameOf(LPCWSTR name) {
  if (name == nullptr) return {};
  if (IS_INTRESOURCE(name)) {
    const std::string number = "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return std::u16string(number.begin(), number.end());
  }
  return name;
}

// Walks up the parent links starting at the window itself, so a window counts as its own ancestor;
// IsChild rules that case out separately. Owners are not followed.
bool IsAncestor(HWND ancestor, HWND window) {
  for (Window* w = Find(window, false); w != nullptr; w = Find(w->parent, false)) {
    if (w->handle == ancestor) return true;
    if (w->parent == nullptr) break;
  }
  return false;
}

// The offset of a window's client area on the screen.
POINT ScreenOrigin(const Window& window) {
  // Each rect is relative to the parent's, so the offsets add up: a child at (10, 20) in a
  // top-level window at (100, 50) starts at (110, 70).
  POINT origin{window.rect.left, window.rect.top};
  for (Window* parent = Find(window.parent, false); parent != nullptr; parent = Find(parent->parent, false)) {
    origin.x += parent->rect.left;
    origin.y += parent->rect.top;
  }
  return origin;
}

// Takes down a window with all it owns and contains. WM_DESTROY reaches a parent before its
// children, WM_NCDESTROY after them, so the parent's last message comes when its children are
// gone.
void DestroyTree(HWND handle) {
  Window* window = Find(handle, false);
  if (window == nullptr || window->destroying) return;
  if (g_focus != nullptr && (g_focus == handle || IsAncestor(handle, g_focus))) {
    // The focused window hears that it loses the focus while its parents still stand, as edits
    // of an ending dialog do (EN_KILLFOCUS).
    const HWND focused = g_focus;
    // Cleared before the message is sent, so GetFocus already answers null inside the handler.
    g_focus = nullptr;
    SendMessageW(focused, WM_KILLFOCUS, 0, 0);
  }
  // From here on a nested DestroyWindow on this handle returns without doing the work twice, and
  // IsWindow answers FALSE.
  window->destroying = true;
  // Owned top-level windows go first.
  for (HWND top : kvt::user::TopLevelWindows()) {
    if (Window* owned = Find(top, false); owned != nullptr && owned->owner == handle) DestroyWindow(top);
  }
  if (g_focus != nullptr && (g_focus == handle || IsAncestor(handle, g_focus))) g_focus = nullptr;  // set meanwhile
  SendMessageW(handle, WM_DESTROY, 0, 0);
  // A copy is needed, because each child removes itself from the parent's list while the loop
  // runs.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) DestroyTree(child);
  SendMessageW(handle, WM_NCDESTROY, 0, 0);
  if (Window* parent = Find(window->parent, false)) std::erase(parent->children, handle);
  // Messages still waiting for the window are dropped before its record leaves the table, so none
  // is dispatched to a dead handle.
  kvt::user::DropPosted(handle);
  kvt::user::RetireWindow(handle);
}

// The index is a byte offset and the whole LONG_PTR must fit: with 16 extra bytes and 8-byte
// slots, 8 is the last valid index and 9 gives null. Negative indexes have no slot.
LONG_PTR* ExtraSlot(Window& window, int index) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window.extra.size()) return nullptr;
  return reinterpret_cast<LONG_PTR*>(window.extra.data() + index);
}

}  // namespace

namespace kvt::user {

void ResetUserState() {
  // The windows are forgotten without messages, so nothing else would clear the focus; a stale
  // handle would otherwise survive the reset.
  g_focus = nullptr;
  g_cursor = nullptr;
  ForgetAllWindows();
  ClearModalScripts();
  ResetCommonDialogs();
  ResetShellAndHelp();
  ForgetLoadedIcons();
  kvt::test::UnregisterComponents();
}

}  // namespace kvt::user

ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass) {
  // A class without a procedure is refused here because SendMessageW calls the procedure without a
  // null check.
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  kvt::user::WindowClass added;
  added.name = NameOf(windowClass->lpszClassName);
  added.proc = windowClass->lpfnWndProc;
  added.windowExtra = windowClass->cbWndExtra;
  added.instance = windowClass->hInstance;
  added.cursor = windowClass->hCursor;
  added.background = windowClass->hbrBackground;
  if (!kvt::user::AddClass(added)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  static ATOM nextAtom = 0xC000;
  return nextAtom++;
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  if (!kvt::user::RemoveClass(NameOf(className), instance)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass) {
  // Makes the built-in classes known first, so they can be queried before any window has been
  // created.
  kvt::user::EnsureSystemClasses();
  const kvt::user::WindowClass* found = kvt::user::FindClass(NameOf(className), instance);
  if (found == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  *windowClass = WNDCLASSW{};
  windowClass->lpfnWndProc = found->proc;
  windowClass->cbWndExtra = found->windowExtra;
  windowClass->hInstance = found->instance;
  windowClass->hCursor = found->cursor;
  windowClass->hbrBackground = found->background;
  // Hands back the caller's own pointer, which is valid only as long as the caller keeps that
  // string.
  windowClass->lpszClassName = className;
  return TRUE;
}

int WINAPI GetClassNameW(HWND handle, LPWSTR buffer, int size) {
  Window* window = Find(handle);
  if (window == nullptr || buffer == nullptr || size <= 0) return 0;
  const std::u16string& name = window->windowClass->name;
  // One place is kept for the terminator: "Button" with size 4 yields "But" and returns 3.
  const int count = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::copy_n(name.data(), count, buffer);
  buffer[count] = u'\0';
  return count;
}

// Creates the window, links it into the tree and lets its procedure accept or refuse it. Null
// means that the class or parent was not found, a child had no parent, or the procedure refused.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  kvt::user::EnsureSystemClasses();
  const kvt::user::WindowClass* windowClass = kvt::user::FindClass(NameOf(className), instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  if (parent != nullptr) {
    parentWindow = Find(parent);
    if (parentWindow == nullptr) return nullptr;
  } else if ((style & WS_CHILD) != 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // a child needs a parent
    return nullptr;
  }
  // Only x and width are tested for the default; each then zeroes its partner too, so y or height
  // is ignored in that case.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  Window& window = kvt::user::AddWindow();
  const HWND handle = window.handle;
  window.windowClass = windowClass;
  // The window gets its own copy of the procedure, so replacing it with SetWindowLongPtrW affects
  // this window and not the others of its class.
  window.proc = windowClass->proc;
  window.style = style;
  window.exStyle = exStyle;
  window.instance = instance;
  // Right and bottom lie just outside the window: x 10 with width 50 gives right 60.
  window.rect = RECT{x, y, x + width, y + height};
  window.extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  if ((style & WS_CHILD) != 0) {
    window.parent = parent;
    // For a child the menu argument carries its control id.
    window.id = reinterpret_cast<LONG_PTR>(menuOrId);
    // Linked before the creation messages, so handlers can already find their parent and siblings.
    // New children go to the end, which makes the list follow creation order.
    parentWindow->children.push_back(handle);
  } else if (parentWindow != nullptr) {
    // The owner of a top-level window is the top-level window of the one given.
    HWND top = parent;
    // Climbs from the given window to the one without a parent, so a dialog opened from a button
    // is owned by the window around that button.
    while (Window* w = Find(top, false)) {
      if (w->parent == nullptr) break;
      top = w->parent;
    }
    window.owner = top;
  }
  CREATESTRUCTW create{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                       className, exStyle};
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1. After a refused WM_NCCREATE the second
  // message is not sent, but either way the window is destroyed with its usual closing messages.
  if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  return handle;
}

BOOL WINAPI DestroyWindow(HWND handle) {
  if (Find(handle) == nullptr) return FALSE;
  DestroyTree(handle);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) {
  Window* window = Find(handle, false);
  // The record still exists while the window is being torn down, so the flag is needed to report
  // it as gone.
  return window != nullptr && !window->destroying;
}

BOOL WINAPI IsChild(HWND parent, HWND handle) { return handle != parent && IsAncestor(parent, handle); }

HWND WINAPI GetParent(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return nullptr;
  // Gives the parent of a child window but the owner of a top-level one, so a dialog's answer may
  // be a window that does not contain it.
  return (window->style & WS_CHILD) != 0 ? window->parent : window->owner;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
  Window* window = Find(child);
  Window* parentWindow = Find(newParent);
  if (window == nullptr || parentWindow == nullptr || (window->style & WS_CHILD) == 0) return nullptr;
  const HWND old = window->parent;
  // Leaves the old parent's list before joining the new one, so the window is never listed twice,
  // even when both parents are the same. It becomes the last sibling.
  if (Window* oldParent = Find(old, false)) std::erase(oldParent->children, child);
  window->parent = newParent;
  parentWindow->children.push_back(child);
  return old;
}

HWND WINAPI GetWindow(HWND handle, UINT relation) {
  Window* window = Find(handle);
  if (window == nullptr) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  // The sibling relations work through the parent's list, so a window without a parent gets null
  // for all of them.
  Window* parent = Find(window->parent, false);
  if (parent == nullptr) return nullptr;
  const std::vector<HWND>& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), handle);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // The comparisons guard both ends of the list: the last sibling has no next and the first no
    // previous.
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// The point is in the parent's client coordinates, as the children's rects are. Where children
// overlap, the first in the list wins; a point on no child gives the parent, and one outside the
// client area gives null.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
  Window* window = Find(parent);
  if (window == nullptr) return nullptr;
  RECT client{};
  GetClientRect(parent, &client);
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND child : window->children) {
    Window* c = Find(child, false);
    if (c != nullptr && PtInRect(&c->rect, point)) return child;
  }
  return parent;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND handle, int index) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_USERDATA: return window->userData;
    case GWLP_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    // What is not a named index is taken as a byte offset into the window's extra bytes.
    default: break;
  }
  LONG_PTR* slot = ExtraSlot(*window, index);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return *slot;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  // Read before the change, since the previous value is the result; a subclassing caller needs the
  // old procedure to pass messages on with CallWindowProcW.
  const LONG_PTR old = GetWindowLongPtrW(handle, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure would be called by the next SendMessageW, so it is refused and the old
      // one stays.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: window->owner = reinterpret_cast<HWND>(value); return old;
    case GWLP_USERDATA: window->userData = value; return old;
    case GWLP_ID: window->id = value; return old;
    // Only stores the bits: no message is sent and nothing is repainted, unlike ShowWindow and
    // EnableWindow.
    case GWL_STYLE: window->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return old;
    default: break;
  }
  LONG_PTR* slot = ExtraSlot(*window, index);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  *slot = value;
  return old;
}

LONG WINAPI GetWindowLongW(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtrW(handle, index)); }

LONG WINAPI SetWindowLongW(HWND handle, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(handle, index, value));
}

// Calls the procedure directly and returns its answer, so the handler has finished when this
// returns. A handle that is not found answers 0, which callers cannot tell from a real 0.
LRESULT WINAPI SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  return window->proc(handle, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null handle is accepted and queued as it is; any other handle must belong to a known window.
  if (handle != nullptr && Find(handle) == nullptr) return FALSE;
  kvt::user::Post(MSG{handle, message, wParam, lParam, 0, POINT{0, 0}});
  return TRUE;
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc == nullptr ? 0 : proc(handle, message, wParam, lParam);
}

BOOL WINAPI PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT remove) {
  MSG next{};
  if (msg == nullptr || !kvt::user::TakePosted(next)) return FALSE;
  *msg = next;
  // TakePosted has already removed the message, so looking without PM_REMOVE means putting it back
  // at the front, where the order of the queue is kept.
  if ((remove & PM_REMOVE) == 0) kvt::user::PutBackPosted(next);  // only looked at: it stays first
  return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
  return msg == nullptr ? 0 : SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // The first text comes from the creation record; an integer name is a resource id, not a
      // string, and must not be read as one.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        window->text = create->lpszName;
      }
      return TRUE;
    }
    case WM_SETTEXT:
      window->text = lParam == 0 ? u"" : reinterpret_cast<LPCWSTR>(lParam);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the terminator: with room for 5, "window" is cut to "wind" and 4 is
      // returned. A zero size is turned away above, as wParam - 1 would wrap round.
      const size_t count = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
      std::copy_n(window->text.data(), count, buffer);
      buffer[count] = u'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam asks for a redraw; without it the new font shows only at the next
      // paint.
      if (LOWORD(lParam) != 0) InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(window->font);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // The pair draws nothing itself, but BeginPaint erases the background if asked and clears
      // the pending update; without it UpdateWindow would send WM_PAINT again each time.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_NCPAINT: {
      // Top-level windows have a frame (and a caption when they leave room for one); children none.
      if ((window->style & WS_CHILD) != 0) return 0;
      HDC dc = GetWindowDC(handle);
      if (dc != nullptr) {
        kvt::user::DrawWindowFrame(handle, dc);
        ReleaseDC(handle, dc);
      }
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class's background brush, when it has one.
      if (window->windowClass == nullptr || window->windowClass->background == nullptr) return 0;
      RECT area{};
      GetClientRect(handle, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, window->windowClass->background);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
      // Help requests climb to the parent of a child window.
      if ((window->style & WS_CHILD) != 0) return SendMessageW(window->parent, message, wParam, lParam);
      return 0;
    default:
      if (IsCtlColorMessage(message)) {
        // Black text; fields (edits, lists) on white, everything else on the button face.
        const auto dc = reinterpret_cast<HDC>(wParam);
        const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, kvt::user::kTextColour);
        SetBkColor(dc, field ? kvt::user::kFieldColour : kvt::user::kFaceColour);
        return reinterpret_cast<LRESULT>(GetStockObject(field ? WHITE_BRUSH : LTGRAY_BRUSH));
      }
      return 0;
  }
}

HWND WINAPI SetFocus(HWND handle) {
  const HWND old = g_focus;
  if (handle != nullptr && Find(handle) == nullptr) return nullptr;
  if (handle == old) return old;
  // Set before either message, so handlers that call GetFocus see the new window.
  g_focus = handle;
  if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere; this window then no longer has it
  // and must not be told that it does.
  if (handle != nullptr && g_focus == handle) SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() { return g_focus != nullptr && IsWindow(g_focus) ? g_focus : nullptr; }

// Climbs from the focused window to its top-level window. Without a focus it falls back to the
// last top-level window in the list, or null when there is none.
HWND WINAPI GetActiveWindow() {
  HWND top = GetFocus();
  while (Window* w = Find(top, false)) {
    if (w->parent == nullptr) return top;
    top = w->parent;
  }
  const std::vector<HWND> tops = kvt::user::TopLevelWindows();
  return tops.empty() ? nullptr : tops.back();
}

BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
  // Both sides are 0 or 1, so a call that changes nothing sends no message and causes no repaint.
  // The result is the state before the call: nonzero means it was disabled.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
  } else {
    window->style |= WS_DISABLED;
    // A disabled window gives up the focus, so it hears WM_KILLFOCUS before WM_ENABLE.
    if (g_focus == handle) SetFocus(nullptr);
  }
  SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateRect(handle, nullptr, TRUE);
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr && (window->style & WS_DISABLED) == 0;
}

BOOL WINAPI ShowWindow(HWND handle, int command) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
  // Every command other than SW_HIDE simply shows the window.
  const bool show = command != SW_HIDE;
  if (wasVisible == show) return wasVisible;
  // Sent while the style still holds the old state, so a handler that asks IsWindowVisible sees
  // the window as it was.
  SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (show) {
    window->style |= WS_VISIBLE;
    InvalidateRect(handle, nullptr, TRUE);
  } else {
    window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Keys must not go on to a hidden window, so the focus is dropped when it sits in this window
    // or anywhere below it.
    if (g_focus != nullptr && (g_focus == handle || IsAncestor(handle, g_focus))) SetFocus(nullptr);
  }
  return wasVisible;
}

// A window shows only if it and every parent above it have WS_VISIBLE: a visible button in a
// hidden dialog answers FALSE.
BOOL WINAPI IsWindowVisible(HWND handle) {
  for (Window* window = Find(handle, false); window != nullptr; window = Find(window->parent, false)) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
    if (window->parent == nullptr) return TRUE;
  }
  return FALSE;
}

BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR text) {
  if (Find(handle) == nullptr) return FALSE;
  // Goes through the window's procedure rather than writing the text directly, so a control can
  // react to the change or keep the text its own way.
  return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextW(HWND handle, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Terminated first, so the caller can read the buffer even when the procedure does not fill it
  // in.
  buffer[0] = u'\0';
  return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthW(HWND handle) { return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0)); }

// Windows here have no frame of their own: the client area is the whole window.
BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
  Window* window = Find(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  *rect = RECT{origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
               origin.y + window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
  Window* window = Find(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  window->rect = RECT{x, y, x + width, y + height};
  // The new rect is stored before WM_SIZE, so a handler that lays out children gets the new size
  // from GetClientRect.
  SendMessageW(handle, WM_SIZE, 0, MAKELONG(width, height));
  if (repaint) InvalidateRect(handle, nullptr, TRUE);
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND handle, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  if ((flags & SWP_NOMOVE) == 0) {
    // Moves the corner and keeps the size: a rect from 10 to 60 moved to x 30 runs from 30 to 80.
    // The size step comes after this and measures from the new corner.
    window->rect = RECT{x, y, x + window->rect.right - window->rect.left, y + window->rect.bottom - window->rect.top};
  }
  if ((flags & SWP_NOSIZE) == 0) {
    window->rect.right = window->rect.left + cx;
    window->rect.bottom = window->rect.top + cy;
  }
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(handle, SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(handle, SW_HIDE);
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point) {
  Window* window = Find(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point) {
  Window* window = Find(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Goes through screen coordinates: adds the origin of one window and subtracts the other's. From a
// window at (110, 70) to one at (100, 50), each point moves by (10, 20). A window that is not
// found, such as null, adds nothing and so stands for the screen.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT offset{0, 0};
  if (Window* w = Find(from, false)) {
    const POINT origin = ScreenOrigin(*w);
    offset.x += origin.x;
    offset.y += origin.y;
  }
  if (Window* w = Find(to, false)) {
    const POINT origin = ScreenOrigin(*w);
    offset.x -= origin.x;
    offset.y -= origin.y;
  }
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += offset.x;
    points[i].y += offset.y;
  }
  return MAKELONG(static_cast<SHORT>(offset.x), static_cast<SHORT>(offset.y));
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  // Left and top belong to the rectangle, right and bottom do not: in 0 to 10, 9 is inside and 10
  // outside. Neighbours therefore never share a point, and an empty rectangle contains none.
  return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  RECT area{};
  GetClientRect(handle, &area);
  // The given rect is used as it comes; null means the whole client area.
  if (rect != nullptr) area = *rect;
  if (!window->updatePending) {
    window->updateRect = area;
  } else {
    // RECT is packed: its fields are read by value, never bound to references.
    const RECT u = window->updateRect;
    // Grows the waiting area to the smallest rectangle around both: {0, 0, 10, 10} and {20, 5, 30,
    // 15} give {0, 0, 30, 15}, which also covers the gap between them.
    const LONG left = u.left < area.left ? u.left : area.left;
    const LONG top = u.top < area.top ? u.top : area.top;
    const LONG right = u.right > area.right ? u.right : area.right;
    const LONG bottom = u.bottom > area.bottom ? u.bottom : area.bottom;
    window->updateRect = RECT{left, top, right, bottom};
  }
  window->updatePending = true;
  // Only ever set here: a later call without erase must not cancel an erase that an earlier one
  // asked for.
  if (erase) window->erasePending = true;
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT*) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  window->updatePending = false;
  window->erasePending = false;
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  if (rect != nullptr) *rect = window->updatePending ? window->updateRect : RECT{0, 0, 0, 0};
  return window->updatePending ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  // Paints at once, but only when something waits and the window can be seen; a hidden window
  // keeps its area for a later call.
  if (window->updatePending && IsWindowVisible(handle)) SendMessageW(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI RedrawWindow(HWND handle, const RECT* rect, HRGN, UINT flags) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  if ((flags & RDW_INVALIDATE) != 0) InvalidateRect(handle, rect, (flags & RDW_ERASE) != 0);
  if ((flags & RDW_ALLCHILDREN) != 0) {
    // Children are taken from a copy because painting handlers may create or destroy windows. They
    // get no rect, since the given one is in the parent's coordinates, and are invalidated whole.
    for (HWND child : std::vector<HWND>(window->children)) RedrawWindow(child, nullptr, nullptr, flags);
  }
  if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(handle);
  return TRUE;
}

// Hands the waiting area to the painter and marks it as dealt with. The area must be read before
// the flag is cleared, because the flag decides whether updateRect means anything.
HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  Window* window = Find(handle);
  if (window == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->hdc = GetDC(handle);
  if (window->updatePending) {
    paint->rcPaint = window->updateRect;
  } else {
    // Nothing waits to be painted (a window procedure that already painted handed the message on):
    // as on Windows, the empty update region clips every drawing away.
    paint->rcPaint = RECT{0, 0, 0, 0};
    if (paint->hdc != nullptr) IntersectClipRect(paint->hdc, 0, 0, 0, 0);
  }
  // Cleared before WM_ERASEBKGND goes out, so an area invalidated by that handler stays pending
  // for the next paint.
  window->updatePending = false;
  // The background goes first when the update asked for erasing.
  paint->fErase = window->erasePending && SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  window->erasePending = false;
  return paint->hdc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  // Only gives back the device context; BeginPaint has already cleared the update state.
  if (paint != nullptr && paint->hdc != nullptr) ReleaseDC(handle, paint->hdc);
  return TRUE;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NOT_FOUND);
    return nullptr;
  }
  // Cursors are tokens: the system's by their id, a module's by module and id.
  const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
  // For module cursors the id is mixed into the module handle: handle 0x10000 with id 5 gives
  // 0x1000A. The same pair always gives the same token, so cursors can be compared, and there is
  // nothing to free.
  return reinterpret_cast<HCURSOR>(instance == nullptr ? id : (reinterpret_cast<ULONG_PTR>(instance) ^ (id << 1)));
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  const HCURSOR old = g_cursor;
  g_cursor = cursor;
  return old;
}

HCURSOR WINAPI GetCursor() { return g_cursor; }

int WINAPI GetSystemMetrics(int index) {
  // A 1024 x 768 screen at 96 pixels per inch with the classic window metrics.
  static constexpr struct {
    int index;
    int value;
  } kMetrics[] = {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16},
                  {SM_CYCAPTION, 18},  {SM_CXBORDER, 1},   {SM_CYBORDER, 1},   {SM_CXDLGFRAME, 3},
                  {SM_CYDLGFRAME, 3},  {SM_CYVTHUMB, 16},  {SM_CXHTHUMB, 16},  {SM_CXICON, 32},
                  {SM_CYICON, 32},     {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},  {SM_CYMENU, 19},
                  {SM_CYVSCROLL, 16},  {SM_CXHSCROLL, 16}, {SM_CXEDGE, 2},     {SM_CYEDGE, 2},
                  {SM_CXSMICON, 16},   {SM_CYSMICON, 16}};
  for (const auto& metric : kMetrics) {
    if (metric.index == index) return metric.value;
  }
  // A metric outside the table answers 0, as a failed call does.
  return 0;
}

int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Rounded half away from zero, as Windows does; -1 when the result does not fit.
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  // Works on magnitudes so that both signs round alike: 5 * 1 / 2 becomes (5 + 1) / 2 = 3, and -5
  // gives -3. The sign is put back afterwards.
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

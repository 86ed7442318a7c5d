/*
 * Sends the messages that let a parent colour and draw its controls' parts, and walks a window
 * tree to paint it. The sends are synchronous, so the DC and the item record need to last only for
 * the call.
 */
#include "platform/user/paint.h"

#include "platform/user/user_messages.h"
#include "platform/user/window_store.h"

namespace kvt::user {

HBRUSH AskColours(HWND control, HDC dc, UINT message) {
  return reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(control), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

void DrawOwnerItem(HWND control, HDC dc, UINT controlType, UINT itemId, UINT action, UINT state, const RECT& rect,
                   ULONG_PTR data) {
  DRAWITEMSTRUCT item{};
  item.CtlType = controlType;
  item.CtlID = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
  item.itemID = itemId;
  item.itemAction = action;
  item.itemState = state;
  item.hwndItem = control;
  item.hDC = dc;
  item.rcItem = rect;
  item.itemData = data;
  SendMessageW(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

UINT OwnerDrawState(HWND control) {
  UINT state = 0;
  if (GetFocus() == control) state |= ODS_FOCUS;
  if (!IsWindowEnabled(control)) state |= ODS_DISABLED;
  return state;
}

void PaintWindowTree(HWND root) {
  Window* window = Find(root, false);
  // A hidden window ends the walk here, so its children are not painted either.
  if (window == nullptr || !IsWindowVisible(root)) return;
  if ((window->style & WS_CHILD) == 0) SendMessageW(root, WM_NCPAINT, 1, 0);
  InvalidateRect(root, nullptr, TRUE);
  UpdateWindow(root);
  // Walks a copy, since a paint handler may create or destroy children and change the list
  // meanwhile.
  for (HWND child : std::vector<HWND>(window->children)) PaintWindowTree(child);
}

}  // namespace kvt::user

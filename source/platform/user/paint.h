// Painting of the predefined controls: each asks its parent for colours (WM_CTLCOLOR*) and hands
// owner-drawn parts to the parent (WM_DRAWITEM), inside its own WM_PAINT; the rest it draws itself
// (control_look.h). Internal to the platform layer, except PaintWindowTree.
#pragma once

#include "platform/user/window.h"

namespace kvt::user {

// Sends message (a WM_CTLCOLOR*) for the control to its parent: the brush the parent chose.
HBRUSH AskColours(HWND control, HDC dc, UINT message);

// Hands one owner-drawn part to the parent.
void DrawOwnerItem(HWND control, HDC dc, UINT controlType, UINT itemId, UINT action, UINT state, const RECT& rect,
                   ULONG_PTR data);

// The ODS_* bits every owner-drawn part of a control shares (focus, disabled).
UINT OwnerDrawState(HWND control);

// Paints a window and every visible window under it, parents before children, as a screen update
// would: a top-level window's frame (WM_NCPAINT), then each window's WM_PAINT (and WM_ERASEBKGND
// through BeginPaint).
void PaintWindowTree(HWND root);

}  // namespace kvt::user

// The cover-sheet dialog's preview (control 4117): the base-sheet or form picture with the cover
// sheet's lines laid out by the driver data core for the first recipient, at the devmode's print
// quality scaled to the 203 x 293 pixel paper.
#pragma once

#include "platform/win/types.h"
#include "platform/user/window.h"

// Draws the preview of the page's current settings into dc over area. 0 when the picture cannot
// be drawn; the lines are left out (1) when the print quality is not a positive 16-bit value.
BOOL uiCoverSheet_DrawPaper(HWND page, HWND control, HDC dc, const RECT& area);

// The window procedure that replaces the preview control's own: it paints through a memory bitmap.
LRESULT CALLBACK uiCoverSheetDraw(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Invalidates the preview with erasing.
void uiPreviewReDraw(HWND page);

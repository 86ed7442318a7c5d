// The stamp previews of the stamp page (1451) and the stamp editor (1453): static controls of the
// templates, subclassed so that every paint draws the dialog's current stamp on its sheet of paper.
#pragma once

#include "framework/msg_info.h"
#include "platform/user/window.h"

// Row handler: WM_INITDIALOG subclasses the control (the control's own procedure saved once per
// sheet), activation and redisplay repaint it. Always 0.
int uiStampPreview(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
// The previews' window procedure: WM_PAINT draws the stamp (a setting that cannot be read leaves the
// control as it was); every other message goes to the saved procedure.
LRESULT CALLBACK uiStampDraw(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// The picture controls of a page: plain static controls of the dialog templates, subclassed when the
// dialog opens so that every WM_PAINT builds the picture from the current settings of the dialog's
// window table and draws it with the preview pictures. The procedure saved from the first control
// and the paint procedure are kept per sheet.
#pragma once

#include "bmp_result.h"

#include "platform/user/window.h"

namespace kvt::preview {

// The picture controls' window procedure. Any message other than WM_PAINT goes to the saved
// procedure; WM_PAINT paints (validating the control whatever the builder answers) and is then
// forwarded too. 0 without forwarding when the control has no parent or ID, the resource module is
// not loaded or the parent has no UI data.
LRESULT CALLBACK bmp_ControlPaintProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// WM_INITDIALOG of a picture row: subclasses the control with the paint procedure, saving the
// control's own procedure once per sheet; 6 for a missing control or UI data, 1 for a control that
// shows no picture.
BmpResult bmp_SubclassPictureControl(HWND dialog, int controlId);

}  // namespace kvt::preview

// The multi-line edits and list boxes of the fax dialogs: byte-budget fitting of typed text, undo
// of a change that does not fit, wrapping at any character and the fixed-pitch font.
#pragma once

#include "platform/win/types.h"

// 0 when the multi-line edit's text fits n lines of w bytes (its laid-out text is put back with the
// caret where it was), 1 when it does not.
int uiEditLimitCheck(HWND dialog, int controlId, int w, int n);
// With flag set and an edit that can undo, takes the last change back; the undo buffer is emptied
// in every case.
void uiUndoCheck(HWND dialog, int controlId, BOOL flag);
// Given to multi-line edits: no character is a delimiter, so lines break anywhere.
int CALLBACK WordBreakProc(LPWSTR text, int position, int length, int code);
// The fax dialogs' fixed-pitch font on a control (string 5096 face; height from 4646 or 4647, or
// the dialog font's raised to even on a Japanese UI). 1 ok, 0 when a string is missing or the font
// cannot be made. The font is made once and kept.
BOOL uiAdrListBoxSetFixedFont(HWND dialog, int controlId);
// On screens other than 96 dots per inch, the edit's formatting rectangle becomes string 4648's
// width by the edit's height.
void uiMultiEditSetRect(HWND dialog, int controlId);

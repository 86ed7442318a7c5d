// The values the simple controls show and take: check-box states, scroll codes, trackbar codes,
// up-down ranges and steps, and the explaining part of a choice name.
#pragma once

#include "platform/win/types.h"

// The check state of a box for the selected choice position: 0 checked, 1 and anything else (no
// choice matches the value) unchecked.
UINT uiCheckBoxState(LONG selectedPosition);
// The choice a box's state stands for: checked 0, else 1.
LONG uiCheckBoxPosition(UINT state);

// Scroll directions of UiScrollTbl.
inline constexpr DWORD UI_SCROLL_TOWARD_MINIMUM = 0;
inline constexpr DWORD UI_SCROLL_TOWARD_MAXIMUM = 1;

// A scroll bar runs from 0 when the item's minimum is negative: its position of a value.
int uiScrollPosition(LONG value, LONG minimum);
// The value a scroll code (SB_*) asks for, clamped to [minimum, maximum]; 0 for a code the scroll
// table does not know (nothing to hand over).
BOOL uiScrollNewValue(int code, DWORD direction, LONG value, LONG minimum, LONG maximum, WORD pageStep, int thumb,
                      LONG* newValue);

// 1 for the trackbar codes that store a value: line up, line down, thumb track and end track.
BOOL uiSliderTakesCode(int code);

// Sets an up-down control's range: the 16-bit message while both limits fit 16 bits, else the
// 32-bit one.
void uiSpinSetRange(HWND updown, LONG minimum, LONG maximum);
void uiSpinSetPos(HWND updown, LONG position);
// The position a WM_VSCROLL reports: the high word of wParam, or for 32-bit ranges the control's
// own 32-bit position.
LONG uiSpinScrollPos(HWND updown, WPARAM wParam);
// One step from a base: base + (position - shown), clamped to the range.
LONG uiSpinStepFrom(LONG base, LONG position, LONG shown, LONG minimum, LONG maximum);

// The part of a choice name after its last carriage return, empty when it has none.
LPCWSTR uiHelpTextOf(LPCWSTR name);

// The system colours as user code asks for them: the classic scheme the standard controls draw with.
#pragma once

#include "platform/win/types.h"

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20

extern "C" {

// The colour of a display element; 0 for an element this layer does not know.
DWORD WINAPI GetSysColor(int index);

}  // extern "C"

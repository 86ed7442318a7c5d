/*
 * Answers user code's colour queries from the constants the controls draw with, so both agree.
 * Several indices share one constant; an unlisted index gives 0, which as a COLORREF is black.
 */
#include "platform/user/sys_colors.h"

#include "platform/user/control_look.h"

DWORD WINAPI GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT: return kvt::user::kFieldColour;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT: return kvt::user::kTextColour;
    case COLOR_HIGHLIGHT: return kvt::user::kHighlightColour;
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE: return kvt::user::kFaceColour;
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return kvt::user::kShadowColour;
    case COLOR_BACKGROUND: return 0x00808000;
    default: return 0;
  }
}

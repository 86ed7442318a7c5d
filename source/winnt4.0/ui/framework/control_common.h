// What all control types share: the state a constraint action gives a control, the visibility
// rules of pages, picture lists kept per window, the changed-ID list of a message and the rebuild of
// an item's choices.
#pragma once

#include "framework/msg_info.h"

// Action 1 or 15: shown and disabled; 6: disabled and hidden; anything else: shown and enabled.
// 0 for a null window.
BOOL uiUpdateDisplayByConstAction(HWND control, SHORT action);

// The labels of a page: each row's label shows the name of the item its control shows, with the
// access key and suffix, and takes the state the item's constraint action and the user's
// permission give it.
#pragma once

#include "framework/msg_info.h"

// Label captions hold at most this many characters, the NUL included.
inline constexpr size_t UI_LABEL_CHARS = 257;

// Sets the labels of every row (onlyChanged: single-item rows only when their item changed).
void uiFuncNameSet(MsgInfo* info, const UiControlTbl* rows, WORD count, BOOL onlyChanged);
// The state of a label by the action, with or without permission.
void local_UpdateDisplyByConstAction(HWND label, const UiControlTbl* row, BOOL permission, SHORT action);

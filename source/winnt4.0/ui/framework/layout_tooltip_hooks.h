// The layout picture's icon tooltips as a page uses them (tools 7000 to 7005 of the tooltip window
// of the page's kind).
#pragma once

#include "framework/msg_info.h"

// Makes the sheet's layout tooltip record when absent, takes (or makes and keeps) the tooltip window
// of the context's window kind and adds the six tools with the slots' texts; 1, or 0.
BOOL local_LayoutIconToolTipInit(MsgInfo* info);
// The six texts made from the page's layout settings and set with their rectangles over the picture
// control; 0 when the settings cannot be read or a tool call failed.
BOOL local_LayoutIconToolTipUpdate(MsgInfo* info, LONG pictureId);
// Frees the sheet's layout tooltip record; 1.
BOOL uiBitmapLayoutTTDelete(UiData* data);

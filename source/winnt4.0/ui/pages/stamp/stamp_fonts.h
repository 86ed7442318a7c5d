// The stamp and header font items as the stamp dialogs keep them: whether the stored face is one of
// the sheet's face choices, and the font found for a face written into the other font items.
#pragma once

#include "framework/msg_info.h"

// 1 when the face stored in faceItem is among the item's choices: equal to a choice, or with
// prefix set the beginning of one. An empty face is never among them.
BOOL uiStampFaceListed(MsgInfo* info, DDMID faceItem, BOOL prefix);
// Writes the font found for the stored face into the set's font items (1 stamp, 2 header); with
// markChanged the items written join the changed-ID list. 1, or 0 when no font was found or an item
// was refused.
BOOL uiStampWriteFaceFont(MsgInfo* info, DDMID faceItem, int setKind, BOOL markChanged);

// The bold and italic sample fonts of a font dialog's two check boxes: made at activation, deleted
// when the dialog is left, applied or reset.
void uiStampSampleFontsFollow(MsgInfo* info, UINT message, LPARAM lParam, const int controlIds[2]);

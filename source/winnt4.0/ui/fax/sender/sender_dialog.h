// Child dialog 32 (template 4300): the user's fax senders, kept in the registry, and the sender of
// the cover sheet (devmode items 0x71B-0x71F).
#pragma once

#include "core/zolt/fax_records.h"
#include "framework/msg_info.h"
#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoSender;
// The dialog's procedure (window kind child dialog, dialog number 32).
INT_PTR CALLBACK uiDlgFrom(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills a sender combo from the stored list and brings the devmode's sender and the combo into
// agreement (mode 0: this dialog; mode 1: the cover sheet's combo); the none line follows the
// senders and is selected while no sender is chosen. 1 when a sender is chosen in mode 0, 0
// otherwise, -1 on failure.
int uiSenderListInit(MsgInfo* info, LONG comboId, int mode);
// The five sender items from a record, and back; 0 at the first failure.
BOOL uiSetSenderInfoToDevmode(void* devmode, void* printerData, const FaxSenderInfo* record);
BOOL uiSenderInfoCopy(void* devmode, void* printerData, FaxSenderInfo* record);
// The record of the combo's selected line (the none line holds an empty one); null without one.
const FaxSenderInfo* uiSenderSelected(HWND dialog, LONG comboId);
// Frees the records the combo's lines hold and empties it.
void uiFreeSenderInfo(HWND dialog, LONG comboId);

// The custom handlers of the fax send page's control rows (common signature of the control types).
#pragma once

#include "core/zolt/fax_records.h"
#include "framework/msg_info.h"

#define KVT_SEND_HANDLER(name) \
  int name(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param)

KVT_SEND_HANDLER(uiBaseFunc);
KVT_SEND_HANDLER(uiSendList);
KVT_SEND_HANDLER(uiDeleteSendListButton);
KVT_SEND_HANDLER(uiEditSendListButton);
KVT_SEND_HANDLER(uiAddSendListButton);
KVT_SEND_HANDLER(uiNumberKindCombBox);
KVT_SEND_HANDLER(uiFaxNumberEditBox);
KVT_SEND_HANDLER(uiBasCompanyEditBox);
KVT_SEND_HANDLER(uiSendInfoTextGroup);
KVT_SEND_HANDLER(uiOpenComSet);
KVT_SEND_HANDLER(uiAddAddressButton);
KVT_SEND_HANDLER(uiAddressFileEdit);
KVT_SEND_HANDLER(uiAddressFileReffer);
KVT_SEND_HANDLER(uiSetSendTimeSpin);
KVT_SEND_HANDLER(uiSendTimeEditBox);
KVT_SEND_HANDLER(uiOpenFaxCoverSheet);
KVT_SEND_HANDLER(uiBaseDefaultButton);
KVT_SEND_HANDLER(uiExeFaxToolButton);
// The phone-book search button: dialog 34, after which the recipient list box is built again.
KVT_SEND_HANDLER(uiOpenAddressFile);
// The name and company edits: the generic edit, with the typed text kept in the entry item.
KVT_SEND_HANDLER(uiFaxEntryEdit);

#undef KVT_SEND_HANDLER

// Shows the record's number, name and company in the page's edits and writes it into the entry
// items; with mark the entry items are marked changed for row. 1, or 0 when a write fails.
BOOL uiSetDefaultAddress(MsgInfo* info, const FaxAddressData* record, const UiControlTbl* row, BOOL mark);
// The settings line of the selected recipient and the buttons, after the list changed.
void uiRefreshListState(MsgInfo* info);
// The confidential-codes warning before the page lets a shared list go: 1 to go on.
int local_uiFaxSendDlgCheck(MsgInfo* info);
// The send page's default record (made as the page opens): an application's document starts from
// the printer's own settings, any other sheet from its current ones. Null when it cannot be made.
FaxAddressData* uiCreateDefaultFaxData(MsgInfo* info);
void uiDeleteDefaultFaxData(FaxAddressData* record);
// The entry fields restored after a taken recipient: the window's send-page default record, or an
// empty entry when it could not be made (a taken recipient never stays in the entry).
FaxAddressData uiSendPageDefault(HWND window);

// What the send page's handlers share: the recipients of the window's settings copy, item reads,
// the fax controller kind, the admission facts of the sheet and the page's message boxes.
#pragma once

#include "core/zolt/fax_records.h"
#include "fax/recipients/fax_recipient_rules.h"
#include "framework/ui_fax_address.h"
#include "framework/msg_info.h"

// Controls of the send page.
enum SendPageControl : LONG {
  kSendList = 4002,
  kSendAdd = 4003,
  kSendEdit = 4004,
  kSendAddAddress = 4005,
  kSendDelete = 4006,
  kSendListSettings = 4007,
  kSendAddressBook = 4008,
  kSendBrowse = 4009,
  kSendHour = 4011,
  kSendMinute = 4015,
  kSendNumberKind = 4016,
  kSendNumber = 4018,
  kSendName = 4019,
  kSendEntrySettings = 4020,
  kSendCompany = 4021,
};

inline constexpr DDMID kItemNumberKind = 0x702;
inline constexpr DDMID kItemNumber = 0x703;
inline constexpr DDMID kItemAddressBook = 0x707;
inline constexpr DDMID kItemCoverSheet = 0x178;
inline constexpr DDMID kItemOneAddressee = 0x17B;
inline constexpr DDMID kItemDestinationCount = 0x17C;
inline constexpr LONG kCaptionString = 265;

// The recipients of the window's current settings copy; null when the window has none.
UiFaxAdrInfo* uiFaxAdr_GetAFaxInfo(HWND window);
// The entry items of the context's settings as a record; 1 only when they were read and the number
// is not empty.
BOOL uiDevmodeToFaxData(const MsgInfo* info, FaxAddressData* record);
// A number item of the context's settings; false when it cannot be read.
bool uiFaxReadItem(const MsgInfo* info, DDMID id, LONG* value);
// A text item of the context's settings (empty when it cannot be read).
std::u16string uiFaxReadText(const MsgInfo* info, DDMID id);
// Writes a text item; false when it does not fit or cannot be written.
bool uiFaxWriteText(MsgInfo* info, DDMID id, const std::u16string& text);
// 1 and the kind (1: the "simple" controller, capability bit 41); 0 for a null window or out argument.
BOOL uiCom_GetFaxControlerKind(HWND window, WORD* kind);
// The sheet's facts for admitting record into the list.
FaxAdmissionFacts uiFaxAdmissionFacts(MsgInfo* info, const FaxAddressData* record);
// A message box of the page with caption string 265: the answer, or -1.
int uiFaxMessage(const MsgInfo* info, LONG textId, UINT style);
int uiFaxMessageText(const MsgInfo* info, LPCWSTR text, UINT style);
// String id of the resource module, empty when it is missing.
std::u16string uiFaxString(UINT id);
// 1 when every character is a space (also for the empty text).
BOOL uiIsSpace(LPCWSTR text);
// UIMSG_OKCHECK to every control row of the context's window: true when none refuses.
bool uiFaxAllRowsAccept(MsgInfo* info);
// Writes the recipient count into item 0x17C.
bool uiFaxSetDestinationCount(MsgInfo* info, size_t count);
// Marks ids changed for row so that the page redisplays them; false without memory.
bool uiFaxMarkChanged(MsgInfo* info, const DDMID* ids, const UiControlTbl* row);

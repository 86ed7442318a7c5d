// The owner-drawn recipient list box of the send page (and of the phone-book search dialog), kept
// in step with the recipient list: line i shows recipient i.
#pragma once

#include "framework/ui_fax_address.h"
#include "framework/msg_info.h"

#include <string>
#include <vector>

// Rebuilds the box from the list: short numbers the device no longer takes are removed from the
// list, and without the G4 option a recipient of mode 2 takes mode 0. 1, or 0 when an option item
// cannot be read.
BOOL uiAdrListBoxInit(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list);
// Appends a record to list and box; 0 (nothing added) when the list is full.
BOOL uiAdrListBoxAdd(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list, const FaxAddressData& record);
// Removes the selected lines from list and box.
BOOL uiAdrListBoxDelete(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list);
// Removes every recipient from list and box.
BOOL uiAdrListBoxAllDelete(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list);
// The line of one recipient: number column (with the line prefix or the short-number mark), name
// and company, each fitted to its column.
std::u16string uiAdrListLine(MsgInfo* info, const FaxAddressData& record);
// The message that refuses a short number (its ANSI form) as the device counts them, or 0; an
// unreadable highest number refuses nothing.
UINT uiShortNumberCheck(MsgInfo* info, const char* number);
// The settings of one recipient, each part followed by separator.
std::u16string uiMakeAdrComModeString(const FaxAddressData& record, LPCWSTR separator, WORD controllerKind);
// Shows the settings of the one selected recipient (not a short number) in textId, else a space.
void uiAdrListBoxSetComModeString(MsgInfo* info, LONG listBoxId, LONG textId, LPCWSTR separator,
                                  const UiFaxAdrInfo* list);
// Delete enabled with a selected line, Edit with exactly one.
void uiSetButtonAttrib(MsgInfo* info);
// The selected lines in order (the box allows several).
std::vector<int> uiAdrListBoxSelection(MsgInfo* info, LONG listBoxId);
// The one selected line, or -1 when none or several are selected.
int uiAdrListBoxSelected(MsgInfo* info, LONG listBoxId);
// String id (a format with three text inserts) filled with the record's number, name and company,
// each cut to its list column without padding, into out (outChars characters with the end). 1 when
// the whole message fits.
BOOL uiQvtErrString(HWND window, UINT stringId, const FaxAddressData& record, LPWSTR out, int outChars);
// Draws one line of the owner-drawn box: icon at the left, the text from x = 16.
BOOL uiDispOwnerDrawListBox(const DRAWITEMSTRUCT* draw);

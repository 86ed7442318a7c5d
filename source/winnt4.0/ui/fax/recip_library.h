// The bridge to the outside fax recipient dialog library: the send page's add-address button hands
// the recipient list to the library named by the device description and takes the list it gives
// back.
#pragma once

#include "core/zolt/fax_records.h"
#include "fax/recip_records.h"
#include "platform/win/types.h"

#include <vector>

// The whole exchange for the send page (or a child of it) with the address-book path of item
// 0x707. 1 when the list is in a defined state: accepted (the list replaced by the library's, item
// 0x17C its count), cancelled, or warning 5007/5008 shown (the list unchanged). 0 otherwise, with
// the list as it was.
BOOL local_uiOpenFaxRecipDialog(HWND page, LPCWSTR addressBookPath);

// The block's address-book and help-file paths (ANSI) and the library's file: the driver directory
// and the plain file name of the device description's companion of kind 10 with ".dll".
BOOL local_GetFaxRecipDialogFileNameMb(HWND page, LPCWSTR addressBookPath, FaxRecipDialogInfo* info,
                                       WCHAR* libraryPath, DWORD libraryChars);
// The library's registry key under HKCU (printer-information string 33 and string 4639), opened or
// made so that the library finds it, into the block.
BOOL local_GetFaxRecipDialogRegKeyMb(HWND page, FaxRecipDialogInfo* info);
// kFaxRecipFlagG4 and kFaxRecipFlagSimpleController as the page's settings have them.
BOOL local_GetFaxRecipDialogFlag(HWND page, DWORD* flags);
// The ANSI line-kit record from items 0x100F and 0x1415-0x1419; 0 when an item is unreadable.
BOOL uiMakeLineKitInfoMB(HWND page, FaxRecipLineInfoMb* line);

// maxCount zero-filled records, the first *count the current recipients in order of addition; 0
// when a recipient does not fit its ANSI fields or the list is longer than maxCount.
BOOL local_GetAddressDataMb(HWND page, WORD maxCount, std::vector<FaxRecipAddressMb>* buffer, WORD* count);
// Replaces the page's recipients with the first count records (built whole, then swapped) and
// writes count into item 0x17C; 0 and the list unchanged when a record is unsound.
BOOL local_SetAddressDataMb(HWND page, const FaxRecipAddressMb* buffer, WORD count, WORD oldCount);

// One recipient between the list's record and the library's; 0 when a text does not fit (to the
// library) or is not ended inside its field, or a kind, mode or setting is out of range (back).
BOOL local_ChangeAddressDataWctoMb(const FaxAddressData* source, FaxRecipAddressMb* destination);
BOOL local_ChangeAddressDataMbtoWc(const FaxRecipAddressMb* source, FaxAddressData* destination);
// The communication mode between the devmode's coding and the library's; 0 outside the table.
BOOL local_ChangeFaxComModeDMtoRcp(WORD devmodeMode, SHORT* libraryMode);
BOOL local_ChangeFaxComModeRcptoDM(SHORT libraryMode, WORD* devmodeMode);

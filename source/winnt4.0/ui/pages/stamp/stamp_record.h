// The stamp the devmode carries: the nine items of a StampInfo, copied between the devmode and the
// user's stamp store, the list of items a stamp change touches, and the name a new stamp takes from
// its text.
#pragma once

#include "core/stamps/stamp_info.h"
#include "framework/msg_info.h"

#include <string>
#include <string_view>

// How uiStampEntryToDevmode finds the record it writes.
inline constexpr int UI_STAMP_ENTRY_NONE = 0;      // the default stamp with empty name and text
inline constexpr int UI_STAMP_ENTRY_STORED = 1;    // the user's stamp of that name
inline constexpr int UI_STAMP_ENTRY_BUILT_IN = 2;  // the built-in stamp of that name, else the default

// Results of uiStampEntryToDevmode.
inline constexpr int UI_STAMP_ENTRY_OK = 0;
inline constexpr int UI_STAMP_ENTRY_WRITE_FAILED = -1;
inline constexpr int UI_STAMP_ENTRY_NOT_FOUND = -3;

// The stamp items of the settings as a record; texts are cut at their item's room, so an
// unterminated text in an application's devmode never reads past it. 1, or 0 when an item fails.
BOOL uiStampGetInfoFromDevmode(HWND dialog, CdddHandle* ddd, void* devmode, void* printerData, StampInfo* record);
// Writes a record into the nine stamp items; 1, or 0 when an item was refused.
BOOL uiStampSetInfoToDevmode(const StampInfo& record, void* devmode, void* printerData);
// Fetches a stamp (see the modes above; a null or empty name is the default stamp) with the printer of
// the dialog's sheet and writes it into the settings.
int uiStampEntryToDevmode(LPCWSTR name, HWND dialog, int mode, CdddHandle* ddd, void* devmode, void* printerData);
// Marks every stamp item as changed; 1, or 0 without memory.
BOOL uiAddStampChangedId(MsgInfo* info);
// The stamp name list (item 0x12A) of the stamp page made again, and the name and list marked as
// changed for the redisplay, reported by the control (a button of the page) that caused it.
BOOL uiStampNameTblUpDate(HWND dialog, MsgInfo* info, LONG controlId);
// The name a new stamp takes from its text: the text in the ANSI code page cut to the last whole
// character within 32 bytes, walking from the start, so that a trail byte with a lead-byte value
// never ends the name.
std::u16string uiStampNameFromText(std::u16string_view text);
// A string item copied out, at most maxChars characters; empty when it cannot be read.
std::u16string uiStampReadText(DDMID id, void* devmode, void* printerData, DWORD maxChars);
// A string item written from text; 1 when stored.
BOOL uiStampWriteText(DDMID id, void* devmode, void* printerData, std::u16string_view text);

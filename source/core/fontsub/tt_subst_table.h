// The TrueType substitution table of a printer: UTF-16 pairs {TrueType face, NUL, device font, NUL}
// ended by one more NUL, kept as the chunked printer-data value "FontSubTable" and defaulting to the
// substitute names the device description lists for each device font. Tables are GlobalAlloc blocks
// that the caller frees.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

LPWSTR ttsb_DefaultTrueTypeSubstTable(CdddHandle* ddd);
// The stored table when it can be read, else the default of the printer's device description.
LPWSTR ttsb_CurrentTrueTypeSubstTable(HANDLE printer, DWORD reserved);
LPWSTR ttsb_CurrentTrueTypeSubstTableNODEFAULT(HANDLE printer, DWORD reserved);
// The device font of the first pair whose face equals the name exactly, or null.
LPCWSTR ttsb_FindTrueTypeSubstTable(LPCWSTR table, LPCWSTR face);
BOOL ttsb_SetTrueTypeSubstTable(HANDLE printer, DWORD reserved, LPCWSTR table);
// A new table: the face's pair set to the device font (added at the end when missing), or removed
// when no device font is given.
LPWSTR ttsb_ModifyTrueTypeSubstTable(LPCWSTR table, LPCWSTR face, LPCWSTR deviceFont);
// Stores the default table when the printer has none; 1 when a table is (now) stored.
BOOL UpgradeTrueTypeSubstTable(HANDLE printer, DWORD reserved, CdddHandle* ddd);
// Bytes of a table up to and including its final NUL.
DWORD ttsb_TableBytes(LPCWSTR table);

// Small helpers of the devmode core: typed comparison and conversion of item values, stamp colours,
// and the skip array that the all-items constraint pass keeps its changed items in.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// 0 equal, 1 when b < a, -1 when b > a, 2 for a missing operand or an unknown type.
int cdmCompare(WORD type, const void* a, const void* b);
// Byte count of a value of the type: 4 (types 1, 4, 5, 10), 2 (2, 3), 1 (8), 92 (a LOGFONTW), the
// string's characters x 2 + 2 (6, value points at the string); -1 for other types or a missing string.
LONG cdmSetParamSize(WORD type, const void* value);
// The value (read in the type's width) widened to 32 bits; 0 for a null value or another type.
LONG cdmDmConvertLONG(WORD type, const void* value);
DWORD cdmDmConvertDWORD(WORD type, const void* value);
// The value as a new GlobalAlloc text ("%d", "%ld" or the string itself); null for other types.
LPWSTR cdmDmConvertStr(WORD type, const void* value);

// Stamp colour choices 1-7 have a colour; 8 and others none (0).
BOOL cdmStampColorGet(LONG choice, COLORREF* colour, LONG* index);

// The skip array: 100 entries {DDMID, changed flag}, from GlobalAlloc (the caller frees it).
struct CdmSkipEntry {
  DDMID id;
  DWORD changed;
};
static_assert(sizeof(CdmSkipEntry) == 8);
inline constexpr int kCdmSkipEntries = 100;

CdmSkipEntry* cdmNewSkipArray();
void cdmInitSkipFlag(CdmSkipEntry* skip);
// Adds the item (or finds it), setting its flag when asked; 0 when the array is full.
BOOL cdmSkipAddID(CdmSkipEntry* skip, DDMID id, BOOL setFlag);
// 1 when the item is in the array (its flag set when asked).
BOOL cdmFindSkipDataByDdmID(CdmSkipEntry* skip, DDMID id, BOOL setFlag);
// 1 when no flag is set; else 0 with the first flagged item.
BOOL cdmIsSkipFlagOffAll(const CdmSkipEntry* skip, DDMID* firstFlagged);

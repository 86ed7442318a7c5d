// User-defined papers: 20 slots, paper ids 262-266 (slots 0-4) and 287-301 (slots 5-19); their
// width and length items are 0x1701-0x1728.
#pragma once

#include "platform/win/types.h"

inline constexpr WORD kUsrDefPapCount = 20;
inline constexpr WORD kUsrDefPapNone = 0xFFFF;

BOOL qvLib_IsUsrDefPaper(WORD paperId);
BOOL qvLib_IsUsrDefPapSizeDdmId(WORD ddmId);
// Slot 0-19 of a user paper id, 0xFFFF for any other id.
WORD qvLib_GetUsrDefPapIndex(WORD paperId);
// Paper id of a slot, 0xFFFF for slots 20 and above.
WORD qvLib_GetUsrDefPapID(WORD slot);
// The default name of a slot: string 16 of the resource module (or the built-in name) followed by
// slot + 1, cut to textChars - 1 characters. 0 without an output.
BOOL qvLib_GetUsrDefPap_DefaultName(WORD slot, LPWSTR text, DWORD textChars);

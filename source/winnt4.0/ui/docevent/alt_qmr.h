// The accounting identity taken by the outside accounting component instead of dialog 3550.
#pragma once

#include <string>

#include "core/handle/cddd_handle.h"
#include "platform/user/window.h"
#include "platform/win/types.h"

// Runs the component: defines its three fields, prompts, and stores the answered user ID (0x1436),
// account ID (0x1438) and password (0x1437, encoded). 1 when all three were answered, passed their
// entry rules and were stored; else -1 and nothing stored.
int local_CallAltQMR(HWND owner, BYTE* devmode, BYTE* printerData, CdddHandle* ddd);
// Sets the prompt-flag item to 1 and the user-ID type 0x143F to 0 (confirmation user); 1 / 0.
int local_PrintSettingForAltQMR(BYTE* devmode, BYTE* printerData, DWORD promptItem);
// Stores the component's answer (answerBytes bytes). 1 when all three values were stored.
int local_SaveAltQMRInputString(const char* answer, size_t answerBytes, BYTE* devmode, BYTE* printerData,
                                CdddHandle* ddd);

// The allowed-character text of a field: string 9266, the 1-byte ranges of the classes named by
// oneByte, a "," when both parts are there, and the lead-byte ranges of the 2-byte classes.
std::string local_Make1b2bCodeRange(const UINT* oneByte, const UINT* twoByte);
// One part of it: the texts of the 0-ended string list joined with "," (uiCodeRangeText).
std::string local_GetCodeRange(const UINT* stringIds, bool twoByte);
// Comma-separated hexadecimal values as ranges: for 2-byte classes only the lead bytes of each group
// of four; read as pairs "low-high" ("low" when equal); a pair that is reversed or no number is
// dropped with its comma (the comma before a dropped last pair stays); a value without its partner
// is no range.
std::string uiCodeRangeText(const std::string& joined, bool twoByte);

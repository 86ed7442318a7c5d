// User-defined papers in the printer data: which items hold a user paper's width, length and name,
// and the paper as stored.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// 1 when the paper number (read in the value type) is a user paper's, with its width, length and name
// items and, when asked, its default name as a new GlobalAlloc string; 0 otherwise.
BOOL cdmSearchDefineId(const void* value, WORD type, DDMID* widthId, DDMID* lengthId, DDMID* nameId,
                       LPWSTR* defaultName);
// 1 with the user paper of that number as stored: {number, width, length, new copy of the name};
// 0 for another number or an unreadable item.
BOOL cdmSearchDefineInfo(void* devmode, void* printerData, CdddPaper* paper, WORD paperNumber);

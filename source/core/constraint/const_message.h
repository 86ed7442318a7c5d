// Texts of the constraint messages: item and value names, setting lines, the conflicting settings
// and the settings that solutions change, and the prohibition and warning texts built from them.
#pragma once

#include "core/constraint/const_data.h"
#include "core/constraint/const_values.h"
#include "core/util/ordered_sprintf.h"

#include <span>

inline constexpr DWORD kConstMessageChars = 1024;

// Loads string id and fills its inserts into a new GlobalAlloc text of at most maxChars (0: 1024)
// characters. A text that would need the whole buffer is refused. 1 made, 0 failed (*out null).
BOOL CnsMkMsg_MakeMsg(HINSTANCE module, LPWSTR* out, DWORD maxChars, UINT id, std::span<const OrderedArg> inserts);

// The display name of an item (value null) or of one of its values, first line only, as a new
// GlobalAlloc text. 1 made, 0 failed.
BOOL CnsMkMsg_MakeFunctionItemName(BOOL sizeString, HINSTANCE module, const ConstContext& ctx, LPWSTR* out, DDMID id,
                                   const ConstItemValue* value);

// The prohibition (withSolutions 0: 701/724) or warning (705/725) text for the matched category-7
// rules of data. 1 made, 0 failed.
BOOL cnsMkMsg_MakeConfirm7or8(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                              const ConstData& data, BOOL withSolutions, LPWSTR* out);

// The changed-settings text (712) listing the current value of every item of a 0-ended list, never-
// listed items and duplicates left out. 1 made, 0 failed or nothing to list (*out null).
BOOL cnsMkMsg_ShowChangeDevmodeConfirm(HINSTANCE module, const ConstContext& ctx, const WORD* changed, LPWSTR* out);

// Walking the master item table, and comparing the current settings with a favourite.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

#include <string>

inline constexpr WORD kItemGroupCount = 12;

// The area (0 devmode, 1 non-device data, 2 printer data) of group 0..11; 0 for a group above 11.
BOOL dmGetDevmodeTableKind(WORD group, WORD* area);
// The item id in column (from 0) of a group's table; 0 past its end or for a group above 11.
DDMID dmGetDevmodeDdmID(WORD group, WORD column);

// 1 for the stamp items.
BOOL ddm_IsStampDdmId(DDMID id);

// 1 when the devmodes are equal in every compared item (identity, paths, positions, fonts and
// passwords are not compared; stamps only when one of the two has a stamp name).
BOOL ddm_CompFavoriteDevmode(void* a, void* b, void* printerData);

// An item's value as cdmCompare takes it. Strings are copied: inside the records they may lie at an
// odd offset.
struct ItemOperand {
  DWORD type = 0;
  ULONG_PTR number = 0;
  std::u16string text;
  const void* get() const { return type == DdmTypeWStr ? static_cast<const void*>(text.c_str()) : &number; }
};
// False when the read fails.
bool fav_ReadOperand(DDMID id, void* devmode, void* printerData, ItemOperand* out);

// The item tables of the access core: the group table that maps identifier ranges to item tables,
// the item tables themselves and the bit-mask tables of the flag items. All are built at compile
// time from the one item list (core/devmode/ddm_item_list.h).
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// Item table row; a row with id 0 ends a table.
struct DmaItemRow {
  WORD id;
  WORD type;       // DdmValueType as stored
  WORD shownType;  // DdmValueType shown to callers, 0 = the stored type
  WORD reserved;
  DWORD offset;    // within the item's area
  DWORD largestBytes;
};

// Group row; a row with null items ends the table.
struct DmaGroupRow {
  WORD area;  // DdmArea
  WORD firstId;
  WORD lastId;
  WORD reserved;
  const DmaItemRow* items;
};

// Bit-mask row; a row with id 0 ends a table.
struct DmaBitFlagRow {
  WORD id;
  WORD reserved;
  DWORD mask;
};

// The 12 groups in lookup order, then the end row.
extern const DmaGroupRow aId_FuncTbl[13];

// The group whose range holds the identifier, or null.
const DmaGroupRow* dma_FindGroup(DWORD id);
// The row of the identifier in a group's table, or null.
const DmaItemRow* dma_FindRow(const DmaGroupRow& group, DWORD id);
// 1 with the mask of a flag identifier (the devmode flags, then the option flags, then the
// printer-data flags are searched), 0 when the identifier is none of them.
BOOL dma_GetBitFlagValue(DWORD id, DWORD* mask);

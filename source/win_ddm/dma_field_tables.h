// The saved-entry records that outside programs keep in lists (stamps, fax senders, paper margins,
// fax destinations) and the field tables that map each record field to a devmode or printer-data
// item. The tables are item-table rows whose offsets are record offsets.
#pragma once

#include "core/devmode/ddm_items.h"
#include "win_ddm/dma_item_tables.h"
#include "win_ddm/kvtdma.h"

#include <cstddef>

extern const DmaItemRow* const tableStampInfo;
extern const DmaItemRow* const tableFaxSenderInfo;
extern const DmaItemRow* const tableFaxAddressData;
extern const DmaItemRow* const tablePaperMarginInfo;
// The four margins of a PaperMarginInfo, offsets from its first margin.
extern const DmaItemRow* const tableUiMarginValue;
inline constexpr DWORD kPaperMarginValuesOffset = 4;

// What each record kind is: its size, fields, key item, list in DmaAccessInfo and the result when
// no entry matches.
struct DmaKindInfo {
  int kind;
  DWORD recordSize;
  const DmaItemRow* fields;  // null for a kind that only has a size
  DDMID key;                 // 0: entries are found by position
  DmaEntryList DmaAccessInfo::*list;
  int notFound;
};

// The kind's row, or null for an unknown kind.
const DmaKindInfo* dma_FindKind(int kind);

// Bytes a field takes in a record: strings their room, fonts 92, flags a whole 32-bit word, other
// numbers the size of the type shown to callers.
constexpr DWORD dma_FieldBytes(const DmaItemRow& row) {
  const WORD shown = row.shownType != DdmTypeSame ? row.shownType : row.type;
  switch (row.type) {
    case DdmTypeWStr:
      return row.largestBytes;
    case DdmTypeLogFont:
      return 92;
    case DdmTypeFlag:
      return 4;
    default:
      return shown == DdmTypeByte ? 1 : (shown == DdmTypeI16 || shown == DdmTypeU16) ? 2 : 4;
  }
}

// The cover-sheet texts of the fax destination block header, addressed by DmaID 0xA001 and 0xA002.
struct DmaFaxSheetField {
  DWORD dmaId;
  DWORD offset;
  DWORD bytes;
};
// The field of a cover-sheet DmaID, or null.
const DmaFaxSheetField* dma_FindFaxSheetField(DWORD dmaId);

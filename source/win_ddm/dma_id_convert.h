// Conversion between the stable outside item identifier (DmaID) that callers of kvtdma use and the
// item identifier (DDMID) of the records.
#pragma once

#include "platform/win/types.h"

// {DmaID, DDMID}; a pair with DmaID 0 ends a table.
struct DmaIdPair {
  WORD dmaId;
  WORD ddmId;
};

// {pair table, first DmaID, last DmaID}; a row with a null table ends the list.
struct DmaIdRange {
  const DmaIdPair* pairs;
  WORD firstDmaId;
  WORD lastDmaId;
};

// The 13 ranges of kvtdma, then the end row. The driver modules' copy is the first 12: it lacks the
// password range, whose items only kvtdma handles.
extern const DmaIdRange SerchConvertFuncID_Tbl[14];
inline constexpr size_t kDmaIdRangesOfDriverModules = 12;
inline constexpr size_t kDmaIdRangesOfKvtdma = 13;

// Data of this structure version first looks its identifiers up in a table of their own.
inline constexpr WORD kDmaIdStructVersion5002 = 0x5002;

// The DDMID of a DmaID, searched in the first rangeCount ranges: the first range that holds it, then
// the first pair in that range's table; 0 when there is none. For data of structure version 0x5002
// that version's table is searched first.
WORD dma_DmaIdToDdmId(DWORD dmaId, size_t rangeCount, WORD structVersion);

// The DmaID of the first pair, over every table of the first rangeCount ranges in order, whose DDMID
// matches; 0 when there is none.
WORD dma_DdmIdToDmaId(DWORD ddmId, size_t rangeCount);

// The historic devmode layouts: for each old structure version, where its items lay in the stored
// devmode. A stored devmode of version V is read by applying every list of its generation up to V.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

struct TransDmRow {
  WORD id;
  DdmValueType type;  // the type as stored in the old layout
  DWORD offset;       // in the stored devmode
  DWORD bytes;        // strings and fonts
};

struct TransDmVersion {
  const TransDmRow* rows;  // ended by id 0
  WORD version;
};

struct TransDmGeneration {
  const TransDmVersion* versions;
  size_t count;
  WORD first;
  WORD last;
};

extern const TransDmGeneration TransDM_GenerationTbl[2];

// The generation a structure version belongs to, or null.
const TransDmGeneration* transdm_FindGeneration(WORD structVersion);
// Bytes an old row occupies in the stored devmode.
DWORD transdm_RowBytes(const TransDmRow& row);

#include "favourites/fav_compare.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "favourites/fav_store.h"
#include "win_ddm/dma_item_tables.h"

namespace {

constexpr DDMID kStampName = 0x0129;

struct IdRange {
  DDMID first;
  DDMID last;
};

// Public fields other than orientation, paper size, scale, copies, colour, duplex, collate and ICM
// intent; versions, paths and positions; the selected favourite; the non-device version.
constexpr IdRange kNotCompared[] = {
    {0x0001, 0x0006}, {0x0009, 0x000A}, {0x000D, 0x000E}, {0x0011, 0x0011}, {0x0013, 0x0016}, {0x0018, 0x0019},
    {0x0101, 0x0102}, {0x0104, 0x0105}, {0x010A, 0x010A}, {0x015D, 0x015D}, {0x016D, 0x0174}, {0x0176, 0x0176},
    {0x01B7, 0x01B7}, {0x01BA, 0x01BA}, {0x01CF, 0x01CF}, {0x050F, 0x050F}, {0x0701, 0x0701}, {0x0720, 0x0724},
};

bool InRanges(DDMID id) {
  for (const IdRange& r : kNotCompared)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

bool HasStampName(void* devmode, void* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(kStampName, devmode, printerData, &type, &size, &value) != DdmOk || value == 0) return false;
  return reinterpret_cast<const WCHAR*>(value)[0] != u'\0';
}

}  // namespace

BOOL dmGetDevmodeTableKind(WORD group, WORD* area) {
  if (group >= kItemGroupCount || area == nullptr) return FALSE;
  *area = aId_FuncTbl[group].area;
  return TRUE;
}

DDMID dmGetDevmodeDdmID(WORD group, WORD column) {
  if (group >= kItemGroupCount) return 0;
  const DmaItemRow* rows = aId_FuncTbl[group].items;
  for (WORD i = 0; rows[i].id != 0; ++i)
    if (i == column) return rows[i].id;
  return 0;
}

BOOL ddm_IsStampDdmId(DDMID id) { return (id >= 0x0129 && id <= 0x013F) || (id >= 0x0506 && id <= 0x0508); }

bool fav_ReadOperand(DDMID id, void* devmode, void* printerData, DWORD* type, ULONG_PTR* number,
                     const void** operand) {
  DWORD size = 0;
  if (ddm_GetValue(id, devmode, printerData, type, &size, number) != DdmOk) return false;
  *operand = *type == DdmTypeWStr ? reinterpret_cast<const void*>(*number) : number;
  return true;
}

BOOL ddm_CompFavoriteDevmode(void* a, void* b, void* printerData) {
  const bool stamps = HasStampName(a, printerData) || HasStampName(b, printerData);
  for (WORD group = 0; group < kItemGroupCount; ++group) {
    WORD area = 0;
    if (!dmGetDevmodeTableKind(group, &area) || area == DdmAreaPrinterData) continue;
    for (const DmaItemRow* row = aId_FuncTbl[group].items; row->id != 0; ++row) {
      const DDMID id = row->id;
      if (row->type == DdmTypeLogFont || InRanges(id) || fav_IsPasswordItem(id) || (!stamps && ddm_IsStampDdmId(id)))
        continue;
      DWORD typeA = 0, typeB = 0;
      ULONG_PTR numberA = 0, numberB = 0;
      const void* opA = nullptr;
      const void* opB = nullptr;
      if (!fav_ReadOperand(id, a, printerData, &typeA, &numberA, &opA) ||
          !fav_ReadOperand(id, b, printerData, &typeB, &numberB, &opB))
        return FALSE;
      if (typeA != typeB || cdmCompare(static_cast<WORD>(typeA), opA, opB) != 0) return FALSE;
    }
  }
  return TRUE;
}

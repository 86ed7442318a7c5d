/*
 * Compares two devmodes item by item and offers small lookups on the master item table. The
 * comparison walks the table group by group, leaves out printer data, log fonts and the ids in an
 * exclusion list, reads each remaining item from both devmodes into an operand, and lets
 * cdmCompare judge the pair. The first item that cannot be read or that differs ends the walk with
 * FALSE.
 */
#include "favourites/fav_compare.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "favourites/fav_store.h"
#include "win_ddm/dma_item_tables.h"

#include <cstring>

namespace {

constexpr DDMID kStampNameItem = 0x0129;

struct ComparedIdRange {
  DDMID first;
  DDMID last;
};

// Public fields other than orientation, paper size, scale, copies, colour, duplex, collate and ICM
// intent; versions, paths and positions; the selected favourite; the non-device version.
constexpr ComparedIdRange kNotCompared[] = {
    {0x0001, 0x0006}, {0x0009, 0x000A}, {0x000D, 0x000E}, {0x0011, 0x0011}, {0x0013, 0x0016}, {0x0018, 0x0019},
    {0x0101, 0x0102}, {0x0104, 0x0105}, {0x010A, 0x010A}, {0x015D, 0x015D}, {0x016D, 0x0174}, {0x0176, 0x0176},
    {0x01B7, 0x01B7}, {0x01BA, 0x01BA}, {0x01CF, 0x01CF}, {0x050F, 0x050F}, {0x0701, 0x0701}, {0x0720, 0x0724},
};

bool InRanges(DDMID id) {
  for (const ComparedIdRange& r : kNotCompared)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

bool HasStampName(void* devmode, void* printerData) {
  ItemOperand name;
  return fav_ReadOperand(kStampNameItem, devmode, printerData, &name) && !name.text.empty();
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
  // The row with id 0 ends a group's table, so a column past the end gives 0 instead of reading
  // beyond it.
  for (WORD i = 0; rows[i].id != 0; ++i)
    if (i == column) return rows[i].id;
  return 0;
}

BOOL ddm_IsStampDdmId(DDMID id) { return (id >= 0x0129 && id <= 0x013F) || (id >= 0x0506 && id <= 0x0508); }

bool fav_ReadOperand(DDMID id, void* devmode, void* printerData, ItemOperand* out) {
  DWORD size = 0;
  out->text.clear();
  if (ddm_GetValue(id, devmode, printerData, &out->type, &size, &out->number) != DdmOk) return false;
  if (out->type != DdmTypeWStr) return true;
  const auto* bytes = reinterpret_cast<const BYTE*>(out->number);
  if (bytes == nullptr) return false;
  // Stops at the terminator or at the last whole character within size: with size 5, offsets 0 and
  // 2 are read and the odd byte is left. A string without a terminator is therefore never overrun.
  for (DWORD at = 0; at + sizeof(char16_t) <= size; at += sizeof(char16_t)) {
    char16_t c = 0;
    std::memcpy(&c, bytes + at, sizeof(c));
    if (c == u'\0') break;
    out->text += c;
  }
  return true;
}

BOOL ddm_CompFavoriteDevmode(void* a, void* b, void* printerData) {
  // A name on either side is enough to compare the stamp items. With none, leftover stamp
  // attributes cannot make two devmodes differ.
  const bool stamps = HasStampName(a, printerData) || HasStampName(b, printerData);
  for (WORD group = 0; group < kItemGroupCount; ++group) {
    WORD area = 0;
    if (!dmGetDevmodeTableKind(group, &area) || area == DdmAreaPrinterData) continue;
    for (const DmaItemRow* row = aId_FuncTbl[group].items; row->id != 0; ++row) {
      const DDMID id = row->id;
      // Passwords count too, in the scrambled form the devmode holds them in.
      if (row->type == DdmTypeLogFont || InRanges(id) || (!stamps && ddm_IsStampDdmId(id)))
        continue;
      ItemOperand opA, opB;
      if (!fav_ReadOperand(id, a, printerData, &opA) || !fav_ReadOperand(id, b, printerData, &opB)) return FALSE;
      // The types must match first, because get() returns text or the number's address according
      // to its own operand's type.
      if (opA.type != opB.type || cdmCompare(static_cast<WORD>(opA.type), opA.get(), opB.get()) != 0) return FALSE;
    }
  }
  return TRUE;
}

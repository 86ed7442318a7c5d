/*
 * Holds the lookup tables that tell where each setting is stored and which bit a flag uses. They
 * are built at compile time from kDdmItems, and static assertions check group sizes, areas and
 * flag masks, so a broken item list stops the build. At run time an identifier goes through
 * dma_FindGroup to its group and then dma_FindRow to its row, while dma_GetBitFlagValue searches
 * the mask tables separately. The searches run until a zero or null end row, which must therefore
 * stay last.
 */
#include "win_ddm/dma_item_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr bool InRange(const DdmItemInfo& item, WORD first, WORD last) {
  return item.id >= first && item.id <= last;
}

// Gives BuildItemTable its array size, which must be known before the rows are filled in.
constexpr size_t CountItems(WORD first, WORD last) {
  size_t n = 0;
  for (const DdmItemInfo& item : kDdmItems) n += InRange(item, first, last) ? 1 : 0;
  return n;
}

// Every item of a group lies in the group's area.
constexpr bool GroupInArea(WORD first, WORD last, DdmArea area) {
  for (const DdmItemInfo& item : kDdmItems) {
    if (InRange(item, first, last) && item.area != area) return false;
  }
  return true;
}

// The rows of one group in identifier order, followed by the end row.
template <WORD First, WORD Last>
constexpr auto BuildItemTable() {
  // The extra row stays zero and serves as the end row for dma_FindRow.
  std::array<DmaItemRow, CountItems(First, Last) + 1> rows{};
  size_t n = 0;
  for (const DdmItemInfo& item : kDdmItems) {
    if (!InRange(item, First, Last)) continue;
    // Numbers and flags get 0 as their largest size; only strings and fonts carry a limit.
    rows[n++] = DmaItemRow{item.id, item.type, item.shown, 0, item.offset,
                           item.type == DdmTypeWStr || item.type == DdmTypeLogFont ? item.largestBytes : 0};
  }
  // The sort covers only the n filled rows. Sorting the whole array would bring the zero end row
  // to the front, and every search in the table would stop at once.
  std::sort(rows.begin(), rows.begin() + n, [](const DmaItemRow& a, const DmaItemRow& b) { return a.id < b.id; });
  return rows;
}

// The bit number of a flag item, -1 for any other identifier.
constexpr int BitOf(WORD id) {
  for (const DdmItemInfo& item : kDdmItems) {
    if (item.id == id) return item.bit;
  }
  return -1;
}

// The masks of the flags First..Last, bit k mod 32 for the k-th row.
template <WORD First, WORD Last>
constexpr auto BuildBitFlagTable() {
  // One row per identifier plus the end row: 0x0501 to 0x0560 makes 96 + 1 = 97.
  std::array<DmaBitFlagRow, Last - First + 2> rows{};
  // Last must stay below 0xFFFF, because a WORD counter would wrap to 0 and the loop would not
  // end.
  for (WORD id = First; id <= Last; ++id) {
    // An identifier without an item or a bit gets mask 0, which MasksFollowRowOrder then rejects.
    rows[id - First] = DmaBitFlagRow{id, 0, BitOf(id) >= 0 ? DWORD{1} << BitOf(id) : 0};
  }
  return rows;
}

// Row 0 must have mask 0x00000001, row 31 0x80000000 and row 32 0x00000001 again. The mask tells
// only the bit; which 32-bit word it belongs to comes from the offset in the item row.
template <size_t N>
constexpr bool MasksFollowRowOrder(const std::array<DmaBitFlagRow, N>& rows) {
  for (size_t k = 0; k + 1 < N; ++k) {
    if (rows[k].mask != DWORD{1} << (k % 32)) return false;
  }
  return rows[N - 1].id == 0;
}

// A table may have fewer rows than its range has identifiers: 0x0190 to 0x01BF spans 48 but holds
// 28 items. An identifier in such a gap finds its group but no row.
constexpr auto kDevmodeTblPrivate1 = BuildItemTable<0x0101, 0x012F>();
constexpr auto kDevmodeTblPrivate2 = BuildItemTable<0x0130, 0x015F>();
constexpr auto kDevmodeTblPrivate3 = BuildItemTable<0x0160, 0x018F>();
constexpr auto kDevmodeTblPrivate4 = BuildItemTable<0x0190, 0x01BF>();
constexpr auto kDevmodeTblPrivate5 = BuildItemTable<0x01C0, 0x01D0>();
constexpr auto kDevmodeTblBitFlag = BuildItemTable<0x0501, 0x0560>();
constexpr auto kNonDevDatTbl = BuildItemTable<0x0701, 0x0745>();
constexpr auto kPrtDataTblOption = BuildItemTable<0x1001, 0x1109>();
constexpr auto kPrtDataTblBitFlag = BuildItemTable<0x1201, 0x1220>();
constexpr auto kPrtDataTblInit = BuildItemTable<0x1401, 0x1442>();
constexpr auto kPrtDataTblOther = BuildItemTable<0x1601, 0x2013>();
constexpr auto kDevmodeTblPublic = BuildItemTable<0x0001, 0x0019>();

// The group sizes are part of the table layout; a lost or misplaced row in the list shows here.
static_assert(kDevmodeTblPrivate1.size() - 1 == 45);
static_assert(kDevmodeTblPrivate2.size() - 1 == 46);
static_assert(kDevmodeTblPrivate3.size() - 1 == 47);
static_assert(kDevmodeTblPrivate4.size() - 1 == 28);
static_assert(kDevmodeTblPrivate5.size() - 1 == 17);
static_assert(kDevmodeTblBitFlag.size() - 1 == 96);
static_assert(kNonDevDatTbl.size() - 1 == 69);
static_assert(kPrtDataTblOption.size() - 1 == 73);
static_assert(kPrtDataTblBitFlag.size() - 1 == 32);
static_assert(kPrtDataTblInit.size() - 1 == 59);
static_assert(kPrtDataTblOther.size() - 1 == 178);
static_assert(kDevmodeTblPublic.size() - 1 == 25);

// The first check spans six groups and the gaps between them, since only identifiers that have an
// item are tested.
static_assert(GroupInArea(0x0001, 0x01D0, DdmAreaDevmode) && GroupInArea(0x0501, 0x0560, DdmAreaDevmode));
static_assert(GroupInArea(0x0701, 0x0745, DdmAreaNonDevDat));
static_assert(GroupInArea(0x1001, 0x2013, DdmAreaPrinterData));

constexpr auto kDevmodeBitFlagTbl = BuildBitFlagTable<0x0501, 0x0560>();
constexpr auto kOptionTbl = BuildBitFlagTable<0x1001, 0x1040>();
constexpr auto kPrinterDataBitFlagTbl = BuildBitFlagTable<0x1201, 0x1220>();
static_assert(MasksFollowRowOrder(kDevmodeBitFlagTbl));
static_assert(MasksFollowRowOrder(kOptionTbl));
static_assert(MasksFollowRowOrder(kPrinterDataBitFlagTbl));

}  // namespace

// The bounds repeat those given to BuildItemTable and must change together with them. The ranges
// do not overlap, so the order of the rows affects only how long a search takes.
const DmaGroupRow aId_FuncTbl[13] = {
    {DdmAreaDevmode, 0x0101, 0x012F, 0, kDevmodeTblPrivate1.data()},
    {DdmAreaDevmode, 0x0130, 0x015F, 0, kDevmodeTblPrivate2.data()},
    {DdmAreaDevmode, 0x0160, 0x018F, 0, kDevmodeTblPrivate3.data()},
    {DdmAreaDevmode, 0x0190, 0x01BF, 0, kDevmodeTblPrivate4.data()},
    {DdmAreaDevmode, 0x01C0, 0x01D0, 0, kDevmodeTblPrivate5.data()},
    {DdmAreaDevmode, 0x0501, 0x0560, 0, kDevmodeTblBitFlag.data()},
    {DdmAreaNonDevDat, 0x0701, 0x0745, 0, kNonDevDatTbl.data()},
    {DdmAreaPrinterData, 0x1001, 0x1109, 0, kPrtDataTblOption.data()},
    {DdmAreaPrinterData, 0x1201, 0x1220, 0, kPrtDataTblBitFlag.data()},
    {DdmAreaPrinterData, 0x1401, 0x1442, 0, kPrtDataTblInit.data()},
    {DdmAreaPrinterData, 0x1601, 0x2013, 0, kPrtDataTblOther.data()},
    {DdmAreaDevmode, 0x0001, 0x0019, 0, kDevmodeTblPublic.data()},
    {0, 0, 0, 0, nullptr},
};

// Only the low 16 bits count, so 0x00010101 finds the same group as 0x0101. Identifier 0 finds
// none, as the lowest range starts at 1.
const DmaGroupRow* dma_FindGroup(DWORD id) {
  const WORD key = static_cast<WORD>(id);
  for (const DmaGroupRow* group = aId_FuncTbl; group->items != nullptr; ++group) {
    if (key >= group->firstId && key <= group->lastId) return group;
  }
  return nullptr;
}

// Expects the group that dma_FindGroup returned, not the end row, whose items pointer is null.
const DmaItemRow* dma_FindRow(const DmaGroupRow& group, DWORD id) {
  const WORD key = static_cast<WORD>(id);
  for (const DmaItemRow* row = group.items; row->id != 0; ++row) {
    if (row->id == key) return row;
  }
  return nullptr;
}

// A null mask simply asks whether the identifier is a flag. When it is not, the caller's mask
// keeps its old value, so callers that ignore the result set it to 0 first.
BOOL dma_GetBitFlagValue(DWORD id, DWORD* mask) {
  const WORD key = static_cast<WORD>(id);
  for (const DmaBitFlagRow* table : {kDevmodeBitFlagTbl.data(), kOptionTbl.data(), kPrinterDataBitFlagTbl.data()}) {
    for (const DmaBitFlagRow* row = table; row->id != 0; ++row) {
      if (row->id != key) continue;
      if (mask != nullptr) *mask = row->mask;
      return TRUE;
    }
  }
  return FALSE;
}

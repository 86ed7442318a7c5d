/*
 * Translates item numbers in both directions between the DmaIDs of callers and the DDMIDs of the
 * records. Compact runs of consecutive numbers are unrolled at compile time into pair tables that
 * end in a zero pair, and static assertions check their lengths and that their targets exist in
 * kDdmItems. SerchConvertFuncID_Tbl ties the ordinary tables to their DmaID ranges; a forward
 * lookup picks a range and scans that one table, while the reverse lookup scans table after table.
 * A result of 0 means no match in both directions.
 */
#include "win_ddm/dma_id_convert.h"

#include "core/devmode/ddm_items.h"

#include <array>
#include <cstddef>

namespace {

// count DmaIDs from firstDma map to count DDMIDs from firstDdm.
struct Run {
  WORD firstDma;
  WORD firstDdm;
  WORD count;
};

// Unrolls the runs in the order given: {0x0121, 0x0728, 2} becomes the pairs 0x0121 to 0x0728 and
// 0x0122 to 0x0729.
template <size_t N>
constexpr auto Pairs(const Run (&runs)[N]) {
  // The longest table has 156 pairs, and at least one slot must stay zero because PairCount stops
  // there. Raising the bound means changing it in PairCount and Trim as well.
  constexpr size_t kMax = 160;
  std::array<DmaIdPair, kMax> pairs{};
  size_t n = 0;
  for (const Run& run : runs) {
    for (WORD k = 0; k < run.count; ++k) pairs[n++] = {static_cast<WORD>(run.firstDma + k), static_cast<WORD>(run.firstDdm + k)};
  }
  return pairs;
}

// Works only while no run starts at DmaID 0, which would look like the end.
constexpr size_t PairCount(const std::array<DmaIdPair, 160>& pairs) {
  size_t n = 0;
  while (pairs[n].dmaId != 0) ++n;
  return n;
}

// A pair table of exactly its pairs and the end pair.
template <size_t N>
constexpr std::array<DmaIdPair, N + 1> Trim(const std::array<DmaIdPair, 160>& pairs) {
  // Element N is never assigned, so it stays {0, 0} and becomes the end pair at which the lookups
  // stop.
  std::array<DmaIdPair, N + 1> out{};
  for (size_t i = 0; i < N; ++i) out[i] = pairs[i];
  return out;
}

// The pair count must be a constant before it can size the final array, so the runs, the full-size
// table and the trimmed table are separate constants.
#define KVT_PAIR_TABLE(name, ...)                                   \
  constexpr Run name##Runs[] = {__VA_ARGS__};                       \
  constexpr auto name##All = Pairs(name##Runs);                     \
  constexpr auto name = Trim<PairCount(name##All)>(name##All);

KVT_PAIR_TABLE(CnvFnkID_DM_Public, {0x0001, 0x0001, 25})
KVT_PAIR_TABLE(CnvFnkID_DM_Private1, {0x0101, 0x0101, 32}, {0x0121, 0x0728, 2}, {0x0123, 0x0123, 13})
KVT_PAIR_TABLE(CnvFnkID_DM_Private2, {0x0130, 0x0130, 33}, {0x0151, 0x0725, 1}, {0x0152, 0x0152, 9},
               {0x015B, 0x0727, 1}, {0x015C, 0x015C, 4})
KVT_PAIR_TABLE(CnvFnkID_DM_Private3, {0x0160, 0x0160, 26}, {0x017A, 0x0726, 1}, {0x017B, 0x017B, 21})
KVT_PAIR_TABLE(CnvFnkID_DM_Private4, {0x0190, 0x0190, 15}, {0x019F, 0x072A, 20}, {0x01B3, 0x01B3, 13})
KVT_PAIR_TABLE(CnvFnkID_DM_Private5, {0x1001, 0x01C0, 8}, {0x1009, 0x01CA, 7})
KVT_PAIR_TABLE(CnvFnkID_DM_BitFlag, {0x01C1, 0x0501, 51}, {0x01F4, 0x0537, 11})
KVT_PAIR_TABLE(CnvFnkID_NonDev, {0x0201, 0x0701, 36}, {0x0225, 0x073F, 4}, {0x0229, 0x0745, 1})
KVT_PAIR_TABLE(CnvFnkID_PD_Option, {0x0301, 0x1001, 32}, {0x0321, 0x1101, 9})
KVT_PAIR_TABLE(CnvFnkID_PD_BitFlag, {0x0381, 0x1201, 32})
KVT_PAIR_TABLE(CnvFnkID_PD_Init, {0x0401, 0x1401, 1}, {0x0402, 0x0535, 1}, {0x0403, 0x1403, 1},
               {0x0404, 0x0534, 1}, {0x0405, 0x1405, 3}, {0x0408, 0x0536, 1}, {0x0409, 0x1409, 4},
               {0x040D, 0x01C8, 1}, {0x040E, 0x140E, 5}, {0x0413, 0x0743, 1}, {0x0414, 0x0744, 1},
               {0x0415, 0x1415, 10}, {0x041F, 0x01C9, 1}, {0x0420, 0x1420, 35})
KVT_PAIR_TABLE(CnvFnkID_PD_Other, {0x0501, 0x2009, 1}, {0x0511, 0x200A, 2}, {0x051B, 0x200C, 4},
               {0x051F, 0x1701, 10}, {0x0529, 0x1715, 10}, {0x0533, 0x1729, 10}, {0x053D, 0x1801, 75},
               {0x0588, 0x1901, 10}, {0x0592, 0x2010, 4}, {0x0596, 0x170B, 10}, {0x0600, 0x171F, 10},
               {0x060A, 0x1733, 10})
KVT_PAIR_TABLE(CnvFnkID_WithEncripting, {0x9001, 0x1427, 3}, {0x9004, 0x1437, 1}, {0x9005, 0x0742, 1},
               {0x9006, 0x143D, 2}, {0x9008, 0x1441, 1})
KVT_PAIR_TABLE(CnvFnkID_0x5002IDtoCurrentID, {0x01C0, 0x01C0, 3}, {0x0501, 0x0501, 50})

#undef KVT_PAIR_TABLE

static_assert(CnvFnkID_DM_Public.size() - 1 == 25 && CnvFnkID_DM_Private1.size() - 1 == 47);
// size() includes the end pair, hence the minus one; the runs of CnvFnkID_DM_Private2 add up to 33
// + 1 + 9 + 1 + 4 = 48.
static_assert(CnvFnkID_DM_Private2.size() - 1 == 48 && CnvFnkID_DM_Private3.size() - 1 == 48);
static_assert(CnvFnkID_DM_Private4.size() - 1 == 48 && CnvFnkID_DM_Private5.size() - 1 == 15);
static_assert(CnvFnkID_DM_BitFlag.size() - 1 == 62 && CnvFnkID_NonDev.size() - 1 == 41);
static_assert(CnvFnkID_PD_Option.size() - 1 == 41 && CnvFnkID_PD_BitFlag.size() - 1 == 32);
static_assert(CnvFnkID_PD_Init.size() - 1 == 66 && CnvFnkID_PD_Other.size() - 1 == 156);
static_assert(CnvFnkID_WithEncripting.size() - 1 == 8 && CnvFnkID_0x5002IDtoCurrentID.size() - 1 == 53);

// Every pair names a stored item: a mistyped run shows here rather than as an unreadable setting.
template <size_t N>
constexpr bool NamesStoredItems(const std::array<DmaIdPair, N>& pairs) {
  // The loop stops one short of N because the end pair names no item.
  for (size_t i = 0; i + 1 < N; ++i) {
    bool found = false;
    for (const DdmItemInfo& item : kDdmItems) found = found || item.id == pairs[i].ddmId;
    if (!found) return false;
  }
  return true;
}
static_assert(NamesStoredItems(CnvFnkID_DM_Public) && NamesStoredItems(CnvFnkID_DM_Private1));
static_assert(NamesStoredItems(CnvFnkID_DM_Private2) && NamesStoredItems(CnvFnkID_DM_Private3));
static_assert(NamesStoredItems(CnvFnkID_DM_Private4) && NamesStoredItems(CnvFnkID_DM_Private5));
static_assert(NamesStoredItems(CnvFnkID_DM_BitFlag) && NamesStoredItems(CnvFnkID_NonDev));
static_assert(NamesStoredItems(CnvFnkID_PD_Option) && NamesStoredItems(CnvFnkID_PD_BitFlag));
static_assert(NamesStoredItems(CnvFnkID_PD_Init) && NamesStoredItems(CnvFnkID_PD_Other));
static_assert(NamesStoredItems(CnvFnkID_WithEncripting) && NamesStoredItems(CnvFnkID_0x5002IDtoCurrentID));

WORD FindDdmId(const DmaIdPair* pairs, WORD dmaId) {
  for (const DmaIdPair* pair = pairs; pair->dmaId != 0; ++pair) {
    if (pair->dmaId == dmaId) return pair->ddmId;
  }
  return 0;
}

}  // namespace

// The ranges do not overlap, so their order does not affect a forward lookup. The bounds must
// cover the first and last DmaID of the table beside them, since an identifier outside them is not
// looked up there.
const DmaIdRange SerchConvertFuncID_Tbl[14] = {
    {CnvFnkID_DM_Public.data(), 0x0001, 0x0019},      {CnvFnkID_DM_Private1.data(), 0x0101, 0x012F},
    {CnvFnkID_DM_Private2.data(), 0x0130, 0x015F},    {CnvFnkID_DM_Private3.data(), 0x0160, 0x018F},
    {CnvFnkID_DM_Private4.data(), 0x0190, 0x01BF},    {CnvFnkID_DM_Private5.data(), 0x1001, 0x100F},
    {CnvFnkID_DM_BitFlag.data(), 0x01C1, 0x01FE},     {CnvFnkID_NonDev.data(), 0x0201, 0x0229},
    {CnvFnkID_PD_Option.data(), 0x0301, 0x0329},      {CnvFnkID_PD_BitFlag.data(), 0x0381, 0x03A0},
    {CnvFnkID_PD_Init.data(), 0x0401, 0x0442},        {CnvFnkID_PD_Other.data(), 0x0501, 0x0613},
    {CnvFnkID_WithEncripting.data(), 0x9001, 0x9008}, {nullptr, 0, 0},
};

WORD dma_DmaIdToDdmId(DWORD dmaId, size_t rangeCount, WORD structVersion) {
  const auto key = static_cast<WORD>(dmaId);
  if (key == 0) return 0;
  // The same number can mean different items: 0x0501 gives 0x0501 under version 0x5002 but 0x2009
  // otherwise. An identifier missing from the version's table goes on to the ordinary ranges.
  if (structVersion == kDmaIdStructVersion5002) {
    const WORD ddmId = FindDdmId(CnvFnkID_0x5002IDtoCurrentID.data(), key);
    if (ddmId != 0) return ddmId;
  }
  for (size_t i = 0; i < rangeCount && SerchConvertFuncID_Tbl[i].pairs != nullptr; ++i) {
    const DmaIdRange& range = SerchConvertFuncID_Tbl[i];
    // The range decides even where its table has a gap: 0x0502 lies between 0x0501 and 0x0613 but
    // has no pair, so the result is 0.
    if (key >= range.firstDmaId && key <= range.lastDmaId) return FindDdmId(range.pairs, key);
  }
  return 0;
}

// The range bounds are DmaIDs and cannot narrow this search. The table of version 0x5002 is not
// consulted, so DDMID 0x0501 gives 0x01C1.
WORD dma_DdmIdToDmaId(DWORD ddmId, size_t rangeCount) {
  const auto key = static_cast<WORD>(ddmId);
  if (key == 0) return 0;
  for (size_t i = 0; i < rangeCount && SerchConvertFuncID_Tbl[i].pairs != nullptr; ++i) {
    for (const DmaIdPair* pair = SerchConvertFuncID_Tbl[i].pairs; pair->dmaId != 0; ++pair) {
      if (pair->ddmId == key) return pair->dmaId;
    }
  }
  return 0;
}

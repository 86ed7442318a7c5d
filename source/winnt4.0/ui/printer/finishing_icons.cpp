/*
 * Picks icon resource ids for the choices of four finishing lists from constant tables. Each
 * public function receives a pointer to a choice's value, settles on a column and leaves the
 * search to Lookup, which gives 0 when the pointer is null or the value is not in the table.
 * Staple and punch read the current orientation or hole setting on each call, so their icons
 * follow it.
 */
#include "printer/finishing_icons.h"

#include "core/devmode/ddm_access.h"

#include <array>
#include <span>

namespace {

constexpr DDMID kFinishingIconsOrientation = 0x0007;
constexpr DDMID kFinishingIconsPunchHoles = 0x01BD;
constexpr LONG kFinishingIconsLandscape = 2;
// Closes a table, so -1 cannot serve as a choice value.
constexpr SHORT kFinishingIconsEnd = -1;

// A choice value and its icons, one per column; a table ends with value -1.
template <size_t Columns>
struct IconRow {
  SHORT value;
  std::array<WORD, Columns> icons;
};

constexpr IconRow<1> kPboDivision[] = {{0x202, {2379}}, {0x303, {2380}}, {0x404, {2381}}, {kFinishingIconsEnd, {0}}};
// Portrait, landscape.
constexpr IconRow<2> kFinishingIconsStaple[] = {
    {0, {2382, 2382}},  {1, {2388, 2388}},  {2, {2386, 2386}}, {3, {2390, 2390}}, {4, {2384, 2384}},
    {5, {2389, 2389}},  {6, {2383, 2383}},  {7, {2387, 2387}}, {8, {2385, 2385}}, {9, {2392, 2391}},
    {10, {2394, 2393}}, {11, {2424, 2423}}, {kFinishingIconsEnd, {0, 0}}};
// Two, three, four holes.
constexpr IconRow<3> kFinishingIconsPunch[] = {{0, {2408, 2408, 2408}}, {1, {2409, 2413, 2417}}, {2, {2410, 2414, 2418}},
                                 {3, {2411, 2415, 2419}}, {4, {2412, 2416, 2420}}, {kFinishingIconsEnd, {0, 0, 0}}};
// Kept out of the table because its icon depends on the orientation and not on the holes.
constexpr SHORT kPunchByOrientation = 5;
constexpr WORD kPunchPortrait = 2421, kPunchLandscape = 2422;
constexpr IconRow<1> kFoldPaper[] = {{0, {2395}}, {1, {2396}}, {2, {2398}}, {3, {2399}}, {4, {2397}}, {kFinishingIconsEnd, {0}}};

// Callers spell out the column count because it cannot be deduced from a plain array passed as a
// span.
template <size_t Columns>
WORD Lookup(std::span<const IconRow<Columns>> table, const SHORT* value, size_t column) {
  if (value == nullptr) return 0;
  for (const IconRow<Columns>& row : table) {
    if (row.value == kFinishingIconsEnd) break;
    if (row.value == *value) return row.icons[column];
  }
  return 0;
}

LONG FinishingIconsReadItem(DDMID id, void* devmode, void* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk) return -1;
  return static_cast<LONG>(value);
}

// A failed read gives -1 and so counts as portrait.
bool Landscape(void* devmode, void* printerData) { return FinishingIconsReadItem(kFinishingIconsOrientation, devmode, printerData) == kFinishingIconsLandscape; }

}  // namespace

WORD ItemIcon_SelectIconResID_PboDivision(LONG, const SHORT* value, void*, void*) {
  return Lookup<1>(kPboDivision, value, 0);
}

// The orientation matters for values 9 to 11: 9 gives 2392 in portrait and 2391 in landscape,
// while 0 to 8 repeat one icon.
WORD ItemIcon_SelectIconResID_Staple(LONG, const SHORT* value, void* devmode, void* printerData) {
  return Lookup<2>(kFinishingIconsStaple, value, Landscape(devmode, printerData) ? 1 : 0);
}

WORD ItemIcon_SelectIconResID_Punch(LONG, const SHORT* value, void* devmode, void* printerData) {
  if (value != nullptr && *value == kPunchByOrientation) {
    return Landscape(devmode, printerData) ? kPunchLandscape : kPunchPortrait;
  }
  const LONG holes = FinishingIconsReadItem(kFinishingIconsPunchHoles, devmode, printerData);
  // A failed read, -1, lands in the last column. With hole setting 2 the column is 1, so value 2
  // gives icon 2414.
  const size_t column = holes == 0 ? 0 : holes == 2 ? 1 : 2;
  return Lookup<3>(kFinishingIconsPunch, value, column);
}

WORD ItemIcon_SelectIconResID_FoldPaper(LONG, const SHORT* value, void*, void*) {
  return Lookup<1>(kFoldPaper, value, 0);
}

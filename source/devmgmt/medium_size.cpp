/*
 * Translates what a device reports about an input tray: dimensions become a size code with a feed
 * direction, and a sheet level becomes a percentage. Both conversions write through their pointers
 * only when the unit is the expected one, so callers have to store defaults beforehand. Sizes are
 * found by a linear search in which the first row within tolerance wins.
 */
#include "devmgmt/medium_size.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kvt::devmgmt {

namespace {

// Sides are matched with this tolerance, in micrometres.
constexpr int64_t kTolerance = 2000;

// Short side first in each row, since the search sorts the measured sides the same way. Row order
// matters where sizes lie within the tolerance of each other: 104775 x 241300 gives 10017, because
// that row stands before the one with code 5.
constexpr MediumSizeRow kSizes[] = {
    {215900, 279400, 1},      {215900, 355600, 2},      {254000, 330200, 3},      {228600, 304800, 4},
    {104800, 241300, 10017},  {104775, 241300, 5},      {177800, 228600, 6},      {228600, 279400, 7},
    {254000, 355600, 8},      {152400, 228600, 10},     {254000, 381000, 11},     {98400, 190500, 12},
    {431800, 558800, 15},     {558800, 863600, 16},     {863600, 1117600, 17},
    // ISO 216 A0 .. A10
    {841000, 1189000, 21},    {594000, 841000, 22},     {420000, 594000, 23},     {297000, 420000, 24},
    {210000, 297000, 25},     {148000, 210000, 26},     {105000, 148000, 27},     {74000, 105000, 28},
    {52000, 74000, 29},       {37000, 52000, 30},       {26000, 37000, 31},
    // ISO 216 B0 .. B10
    {1000000, 1414000, 41},   {707000, 1000000, 42},    {500000, 707000, 43},     {353000, 500000, 44},
    {250000, 353000, 45},     {176000, 250000, 46},     {125000, 176000, 47},     {88000, 125000, 48},
    {62000, 88000, 49},       {44000, 62000, 50},       {31000, 44000, 51},
    // ISO 269 C0 .. C8
    {917000, 1297000, 61},    {648000, 917000, 62},     {458000, 648000, 63},     {324000, 458000, 64},
    {229000, 324000, 65},     {162000, 229000, 66},     {114000, 162000, 67},     {81000, 114000, 68},
    {57000, 81000, 69},
    {110000, 220000, 70},
    // JIS B0 .. B10
    {1030000, 1456000, 81},   {728000, 1030000, 82},    {515000, 728000, 83},     {364000, 515000, 84},
    {257000, 364000, 85},     {182000, 257000, 86},     {128000, 182000, 87},     {91000, 128000, 88},
    {64000, 91000, 89},       {45000, 64000, 90},       {32000, 45000, 91},
    {279400, 431800, 10001},  {215900, 330200, 10002},  {100000, 148000, 10003},  {267000, 388000, 10005},
    {194000, 267000, 10006},  {140000, 215900, 10007},  {203200, 254000, 10008},  {304800, 457200, 10009},
    {304800, 482600, 10010},  {320000, 457200, 10011},  {320000, 450000, 10012},  {120000, 235000, 10013},
    {184200, 266700, 10014},  {270000, 390000, 10015},  {195000, 270000, 10016},  {223000, 297000, 10018},
    {226000, 310000, 10019},  {328000, 453000, 10020},  {148000, 200000, 10021},  {320000, 487700, 10022},
    {330200, 457200, 10023},  {330200, 482600, 10024},  {215000, 351000, 10025},
};
// Stops the build when a row is added or lost without a deliberate change of the count.
static_assert(std::size(kSizes) == 81);

// Takes 64-bit values so that the difference of two 32-bit sides cannot overflow. The limit is
// inclusive: 2000 apart matches, 2001 does not.
bool Near(int64_t a, int64_t b) { return std::llabs(a - b) <= kTolerance; }

}  // namespace

std::span<const MediumSizeRow> MediumSizeTable() { return kSizes; }

void MediaDimensionToMediumSize(int32_t unit, int32_t feed, int32_t cross_feed, int32_t* code, int32_t* direction) {
  // Negative dimensions carry no measurement, so the caller's defaults stand.
  if (unit != kUnitMicrometres || feed < 0 || cross_feed < 0) return;
  // Sorting the sides lets one row serve both orientations; the direction is taken from the
  // unsorted values. Feed 210000 with cross-feed 297000 finds code 25 and direction 2, and the
  // same sides swapped give code 25 and direction 3.
  int64_t shorter = std::min(feed, cross_feed);
  int64_t longer = std::max(feed, cross_feed);
  for (const MediumSizeRow& row : kSizes) {
    if (Near(row.short_side, shorter) && Near(row.long_side, longer)) {
      *code = row.code;
      *direction = feed >= cross_feed ? 3 : 2;
      return;
    }
  }
}

// With maximum 500, level 250 gives 25050 / 500 = 50 percent, and level 600 gives 60050 / 500 =
// 120, which is not capped at 100.
void ConvertMediumLevel(int32_t unit, int32_t maximum, int32_t level, int32_t* capacity, int32_t* percent) {
  if (unit != kUnitSheets) return;
  *capacity = maximum;
  // The capacity is already stored at this point, so a tray with an unknown level still reports
  // it. The test on maximum also keeps zero out of the division below.
  if (level < 0 || maximum <= 0) {
    *percent = -1;
    return;
  }
  // level x 100 overflows 32 bits for large answers; a level past the maximum is kept as answered.
  int64_t value = (int64_t{level} * 100 + 50) / maximum;
  *percent = static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace kvt::devmgmt

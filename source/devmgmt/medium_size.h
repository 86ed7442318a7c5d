// Input tray conversions: medium dimensions to a medium-size code, tray level to a percentage.
#pragma once

#include <cstdint>
#include <span>

namespace kvt::devmgmt {

struct MediumSizeRow {
  int32_t short_side;  // micrometres
  int32_t long_side;
  int32_t code;
};

// The 81 known sizes in search order.
std::span<const MediumSizeRow> MediumSizeTable();

inline constexpr int32_t kUnitMicrometres = 4;
inline constexpr int32_t kUnitSheets = 8;

// Leaves code and direction as they are unless the unit is micrometres and a row matches.
void MediaDimensionToMediumSize(int32_t unit, int32_t feed, int32_t cross_feed, int32_t* code, int32_t* direction);
// Capacity and percent stay -1 unless the unit is sheets.
void ConvertMediumLevel(int32_t unit, int32_t maximum, int32_t level, int32_t* capacity, int32_t* percent);

}  // namespace kvt::devmgmt

// The mixed-size picture (control 1527): a lower and an upper sheet of two sizes stacked with
// their staple and punch marks, chosen from the settings through a search key and row indexes.
#pragma once

#include "bmp_result.h"

#include "ui_layer_tables.h"

#include <cstdint>
#include <vector>

namespace kvt::preview {

// The items as read (full width).
struct MixSettings {
  std::int16_t orientation;  // 0x7
  std::int16_t item148;
  std::uint32_t paperSize;   // 0x8
  std::uint32_t item156;     // staple
  std::uint32_t item157;     // punch
  std::uint32_t rotation;    // 0x1B5
  std::uint32_t item531;     // mixed
  std::uint32_t punchHoles;  // 0x1BD
};

// A row index meaning "no row".
inline constexpr std::int16_t kNoRow = 0x7FFF;

struct MixSearchKey {
  std::int16_t mixed, sizeClass, large, flag4, flag5, flag6, rotation, stapleKind, punchKind;
};
struct MixSearchIndex {
  std::int16_t paper, size, white, staple, punch;
};

MixSearchKey mix_GetSearchKey(const MixSettings& settings);
MixSearchIndex mix_GetSearchIndex(const MixSearchKey& key);

// The eight steps' rows in order (rows with ID 0 included); an index outside its table adds none.
std::vector<kvt::ui::UiLayerRow> mix_MakeLayerLayoutMix(const MixSearchIndex& index);

}  // namespace kvt::preview

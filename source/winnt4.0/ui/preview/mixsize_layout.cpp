/*
 * Reduces the mixed-size settings to small digits, packs those digits into row indexes and copies
 * the selected rows out of the layer tables. The three public functions run in that order, each
 * fed by the result of the one before. The ranges of the key fields are the radixes of the index
 * formulas, so a new value in one needs a change in the other and in the tables.
 */
#include "mixsize_layout.h"

#include <span>

namespace kvt::preview {
namespace {

std::int16_t SizeClass(std::uint32_t paper) {
  switch (paper) {
    case 9: case 8: return 0;
    case 13: case 12: return 1;
    case 1: case 3: return 2;
    case 258: case 283: case 257: case 282: return 3;
    default: return kNoRow;
  }
}

bool SmallPaper(std::uint32_t paper) { return paper == 1 || paper == 9 || paper == 13 || paper == 258 || paper == 283; }

// kNoRow takes this way out too, as long as the table has no more than 32767 rows.
void Append(std::span<const kvt::ui::UiLayerRow> table, std::int16_t index, std::vector<kvt::ui::UiLayerRow>& rows) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return;
  rows.push_back(table[static_cast<std::size_t>(index)]);
}

}  // namespace

MixSearchKey mix_GetSearchKey(const MixSettings& s) {
  MixSearchKey key{};
  key.mixed = s.item531 != 0 ? 1 : 0;
  key.sizeClass = SizeClass(s.paperSize);
  // A paper the list does not know counts as large, though its size class is kNoRow.
  key.large = SmallPaper(s.paperSize) ? 0 : 1;
  const std::int16_t turned = s.orientation != 1 ? 1 : 0;
  const std::int16_t other = s.item148 != 1 ? 1 : 0;
  // The flags change meaning with the paper. Orientation 1 with item148 at 2 gives flags 1, 1, 0
  // for large paper and 0, 0, 1 for small.
  if (key.large == 1) {
    key.flag4 = s.orientation == 1 ? 1 : 0;
    key.flag5 = other;
    key.flag6 = turned;
  } else {
    key.flag4 = turned;
    key.flag5 = turned;
    key.flag6 = other;
  }
  const std::uint32_t rotation = s.rotation & 0xFF;
  key.rotation = static_cast<std::int16_t>(rotation <= 3 ? rotation : 0);
  const std::uint32_t staple = s.item156 & 0xFF;
  key.stapleKind = static_cast<std::int16_t>(staple == 1 || staple == 2 ? staple : 0);
  if (s.item157 != 0) {
    // The hole setting is renumbered, 0, 2, 1 becoming 1, 2, 3, because kind 0 is taken by "no
    // punch".
    switch (s.punchHoles & 0xFF) {
      case 0: key.punchKind = 1; break;
      case 2: key.punchKind = 2; break;
      case 1: key.punchKind = 3; break;
      default: key.punchKind = 0;
    }
  }
  return key;
}

MixSearchIndex mix_GetSearchIndex(const MixSearchKey& k) {
  MixSearchIndex index{};
  index.paper = static_cast<std::int16_t>((k.mixed * 2 + k.large) * 2 + k.flag4);
  // The digits give 0 to 255: mixed 1, class 0, large 0, flag5 1, flag6 0 and rotation 2 make 138.
  // kNoRow must be caught first, since with mixed 1 the narrowed result would land on the valid
  // indexes 96 to 127.
  index.size = k.sizeClass == kNoRow
                   ? kNoRow
                   : static_cast<std::int16_t>(
                         ((((k.mixed * 4 + k.sizeClass) * 2 + k.large) * 2 + k.flag5) * 2 + k.flag6) * 4 + k.rotation);
  index.white = k.mixed == 1 && k.large == 1 && k.flag6 == 1 ? 0 : kNoRow;
  index.staple = static_cast<std::int16_t>((k.large * 2 + k.flag4) * 3 + k.stapleKind);
  index.punch = static_cast<std::int16_t>((k.large * 2 + k.flag4) * 4 + k.punchKind);
  return index;
}

std::vector<kvt::ui::UiLayerRow> mix_MakeLayerLayoutMix(const MixSearchIndex& index) {
  std::vector<kvt::ui::UiLayerRow> rows;
  Append(kvt::ui::MixLowerPaper, index.paper, rows);
  Append(kvt::ui::MixLowerSize, index.size, rows);
  Append(kvt::ui::MixUpperPaper, index.paper, rows);
  Append(kvt::ui::MixLowerSizeGray, index.size, rows);
  Append(kvt::ui::MixUpperSize, index.size, rows);
  Append(kvt::ui::MixZSizeWhite, index.white, rows);
  Append(kvt::ui::MixStaple, index.staple, rows);
  Append(kvt::ui::MixPunch, index.punch, rows);
  return rows;
}

}  // namespace kvt::preview

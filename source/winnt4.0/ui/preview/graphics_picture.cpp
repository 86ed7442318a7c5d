/*
 * Picks the one bitmap that illustrates the graphics settings and adds it to the layer at the
 * origin. Choose selects a table by colour mode and item125, then looks up either a single key or
 * a halftone row with an item186 column. GraphicsPictureId turns a missing entry into a status,
 * and bmp_MakeLayerGraphics loads the chosen ID through the shared palette.
 */
#include "graphics_picture.h"

#include "bmp_load.h"

#include <array>
#include <optional>
#include <span>

namespace kvt::preview {
namespace {

// The key is a halftone value in kGrey and an item125 value in the two By125 tables. Those leave
// out 2, which goes to the halftone tables instead.
struct KeyedId {
  std::int32_t key;
  WORD id;
};

// Rows of a two-key table: the halftone values of the row, then the bitmap per column of 0x186
// (0 for an empty cell).
struct HalftoneRow {
  std::array<std::int32_t, 4> halftones;  // unused slots repeat the first value
  std::array<WORD, 8> ids;
};

constexpr KeyedId kGrey[] = {{1, 903}, {513, 901}, {769, 902}, {8, 902},
                             {264, 903}, {776, 902}, {257, 901}, {1288, 902}};
constexpr KeyedId kColorBy125[] = {{1, 896}, {3, 915}, {4, 917}};
constexpr KeyedId kAutoBy125[] = {{1, 895}, {3, 914}, {4, 916}};

// The -1 columns are padding; their cells hold 0, so even an item186 of -1 finds nothing.
constexpr std::array<std::int32_t, 8> kColorColumns = {0, 1, 2, 4, 6, 8, -1, -1};
constexpr HalftoneRow kColor2[] = {
    {{1, 257, 1, 1}, {906, 912, 936, 943, 931, 922, 0, 0}},
    {{8, 769, 8, 8}, {905, 911, 935, 942, 932, 921, 0, 0}},
    {{1032, 1032, 1032, 1032}, {907, 913, 937, 944, 930, 923, 0, 0}},
};
constexpr std::array<std::int32_t, 8> kAutoColumns = {0, 1, 2, 3, 4, 6, 8, 9};
constexpr HalftoneRow kAuto2[] = {
    {{1, 264, 1, 1}, {900, 909, 926, 1333, 940, 947, 925, 1015}},
    {{257, 513, 257, 257}, {897, 0, 924, 1331, 938, 945, 0, 1013}},
    {{8, 769, 776, 1288}, {898, 908, 919, 1332, 939, 946, 918, 1014}},
    {{1032, 1032, 1032, 1032}, {899, 910, 948, 0, 941, 933, 920, 0}},
};

std::optional<WORD> ByKey(std::span<const KeyedId> table, std::int32_t key) {
  for (const KeyedId& row : table) {
    if (row.key == key) return row.id;
  }
  return std::nullopt;
}

// The first row that lists the halftone decides. In kColor2, halftone 257 with item186 4 is row 0,
// column 3, so 943. In kAuto2, halftone 513 with item186 1 meets an empty cell and gives nothing;
// no other row is tried.
std::optional<WORD> ByHalftone(std::span<const HalftoneRow> table, const std::array<std::int32_t, 8>& columns,
                               const GraphicsSettings& s) {
  for (const HalftoneRow& row : table) {
    bool matches = false;
    for (std::int32_t h : row.halftones) matches = matches || h == s.halftone;
    if (!matches) continue;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (columns[c] == s.item186 && row.ids[c] != 0) return row.ids[c];
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<WORD> Choose(const GraphicsSettings& s) {
  switch (s.colorMode) {
    case 1:
      return ByKey(kGrey, s.halftone);
    case 2:
      return s.item125 == 2 ? ByHalftone(kColor2, kColorColumns, s) : ByKey(kColorBy125, s.item125);
    case 0:
    case 3:
      // Modes 0 and 3 depend on the mode choices, so there is no picture until these are known.
      if (!s.modeChoicesKnown) return std::nullopt;
      if (s.item125 == 2) return ByHalftone(kAuto2, kAutoColumns, s);
      // With item125 3 this gives 914 when a mode choice has colour and 915 otherwise.
      return ByKey(s.modeChoiceHasColor ? std::span<const KeyedId>(kAutoBy125) : kColorBy125, s.item125);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::variant<WORD, BmpResult> GraphicsPictureId(const GraphicsSettings& settings) {
  if (const auto id = Choose(settings)) return *id;
  return BmpResult::kDrawFailed;
}

BmpResult bmp_MakeLayerGraphics(HMODULE module, HWND window, const GraphicsSettings& settings,
                                UiPalette& palette, UiLayer& layer) {
  const auto chosen = GraphicsPictureId(settings);
  // No matching picture: the layer and the palette are left untouched.
  if (const auto* failed = std::get_if<BmpResult>(&chosen)) return *failed;
  HBITMAP bitmap = nullptr;
  const BmpResult loaded = bmp_LoadBitmap(module, window, std::get<WORD>(chosen), palette, &bitmap);
  layer.Add(bitmap, 0, 0);
  return loaded;
}

}  // namespace kvt::preview

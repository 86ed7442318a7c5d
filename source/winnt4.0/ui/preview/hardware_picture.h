// The printer-hardware picture (controls 1187 and 1310): the images of the model's image-condition
// records whose conditions hold for the current settings, stacked in record order.
#pragma once

#include "bmp_result.h"
#include "ui_layer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace kvt::preview {

// Link bytes of a condition.
inline constexpr std::uint8_t kLinkOr = 2;
inline constexpr std::uint8_t kRelationDiffers = 2;

struct HwCondition {
  DWORD item;
  std::uint8_t relation;  // 2: holds when the value differs
  std::uint8_t link;      // 2 OR with the next, 3 or 4 ends an alternative, else AND
  std::vector<BYTE> expected;  // in the item's own type
};

// Whether a condition takes part in the picture of this control.
bool CheckOptionFuncID(const HwCondition& condition, int controlId, DWORD capabilities);

// An item's value as read: its type and its bytes (strings: UTF-16 code units, not necessarily
// NUL-ended inside the record).
struct ItemValue {
  DWORD type;
  std::span<const BYTE> bytes;
};

// 0 holds, 1 does not hold: compares by the item's type within both values' bounds.
int CompareCondition(const HwCondition& condition, const ItemValue& value);

// Evaluates one applicable condition: 0 holds, 1 does not, -1 the item could not be read.
using ConditionEvaluator = std::function<int(const HwCondition&)>;

// Whether the record is shown, or 3 when an item could not be read. The walk never reads past the
// list, whatever link its last condition has.
std::variant<bool, BmpResult> RecordShown(std::span<const HwCondition> conditions, int controlId, DWORD capabilities,
                                          const ConditionEvaluator& evaluate);

struct HwImageRecord {
  std::vector<HwCondition> conditions;
  std::uint16_t x, y;
  std::span<const BYTE> image;  // the DIB, empty when missing
};

// Stacks the shown records' images; a damaged image skips its record. On any failure the layer is
// left empty.
BmpResult bmp_MakeLayerHardware(HWND window, std::span<const HwImageRecord> records, int controlId,
                                DWORD capabilities, const ConditionEvaluator& evaluate, UiPalette& palette,
                                UiLayer& layer);

}  // namespace kvt::preview

/*
 * Answers repeated single-colour conversions from a table of 256 slots. Convert packs steps, kind
 * and colour into one key, looks in the slot the key hashes to, and calls the real conversion on a
 * miss. The parameter block is not part of the key, so one memo must serve one set of parameters.
 */
#include "winnt4.0/spool/colorconv/object_color_memo.h"

#include <cstring>

#include "winnt4.0/spool/colorconv/text_graph.h"

namespace {

// Set in each key, so none can equal the 0 of an empty slot.
constexpr uint32_t kUsed = 1u << 31;
constexpr WORD kAllSteps =
    kStepFlatGray | kStepLcc | kStepGrayLcc | kStepWhitePointGamma | kStepIccProfile1 | kStepBlack;
static_assert(kAllSteps < 0x40, "the steps take six bits of the key");

}  // namespace

// Graphics with steps 0x01 and colour bytes 10 20 30 (hex) give 0xC1102030.
uint32_t ColorMemo::Key(WORD steps, int kind, const BYTE* bgr) {
  const uint32_t graphics = kind == kTextGraphText ? 0 : 1;
  return kUsed | graphics << 30 | static_cast<uint32_t>(steps & kAllSteps) << 24 | static_cast<uint32_t>(bgr[0]) << 16 |
         static_cast<uint32_t>(bgr[1]) << 8 | bgr[2];
}

// The product wraps at 32 bits and its top eight bits give a slot from 0 to 255.
size_t ColorMemo::SlotOf(uint32_t key) { return (key * 2654435761u) >> 24; }

int ColorMemo::Convert(const ColorParamBlock* block, WORD steps, int kind, const BYTE* bgr, BYTE* out) {
  const uint32_t key = Key(steps, kind, bgr);
  Entry& entry = entries_[SlotOf(key)];
  if (entry.key == key) {
    std::memcpy(out, entry.out, sizeof entry.out);
    return entry.result;
  }
  BYTE converted[3] = {};
  const int result = ColorConv_ConvertTextGraph(block, steps, kind, bgr, 1, converted);
  std::memcpy(out, converted, sizeof converted);
  // Other results are not stored, so the same colour is tried again next time.
  if (result == kTextGraphColour || result == kTextGraphGray) {
    entry.key = key;
    entry.result = result;
    std::memcpy(entry.out, converted, sizeof converted);
  }
  return result;
}

/*
 * Builds a layered picture from image records, keeping those whose conditions are met by values a
 * callback supplies. bmp_MakeLayerHardware hands each record's list to RecordShown, which lets
 * CheckOptionFuncID decide whether a condition counts for the control before it calls the
 * evaluator. CompareCondition does the typed comparison and answers 0 or 1 in the same sense as an
 * evaluator. No state is kept between calls.
 */
#include "hardware_picture.h"

#include "bmp_load.h"

#include <cstring>
#include <string_view>

namespace kvt::preview {
namespace {

constexpr DWORD kOptionPageControl = 1310;
constexpr DWORD kCapabilityNoItem1012 = 0x100000;

bool EndsAlternative(std::uint8_t link) { return link == 3 || link == 4; }

template <typename T>
bool ReadAs(std::span<const BYTE> bytes, T& out) {
  if (bytes.size() < sizeof(T)) return false;
  std::memcpy(&out, bytes.data(), sizeof(T));
  return true;
}

// A value too short for T gives no answer rather than false, so missing bytes cannot make a
// "differs" condition hold. Bytes beyond the width of T are ignored.
template <typename T>
std::optional<bool> EqualAs(std::span<const BYTE> a, std::span<const BYTE> b) {
  T x{}, y{};
  if (!ReadAs(a, x) || !ReadAs(b, y)) return std::nullopt;
  return x == y;
}

// UTF-16 strings up to their NUL or the end of their bytes.
std::u16string_view StringIn(std::span<const BYTE> bytes) {
  const std::size_t units = bytes.size() / sizeof(char16_t);
  std::size_t length = 0;
  char16_t unit = 0;
  while (length < units) {
    std::memcpy(&unit, bytes.data() + length * sizeof(char16_t), sizeof unit);
    if (unit == 0) break;
    ++length;
  }
  return {reinterpret_cast<const char16_t*>(bytes.data()), length};
}

std::optional<bool> Equal(DWORD type, std::span<const BYTE> value, std::span<const BYTE> expected) {
  switch (type) {
    case 1: case 4: case 5: return EqualAs<std::uint32_t>(value, expected);
    case 2: case 3: return EqualAs<std::uint16_t>(value, expected);
    case 8: return EqualAs<std::uint8_t>(value, expected);
    case 6: {
      const auto a = StringIn(value), b = StringIn(expected);
      return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    }
    default: return std::nullopt;
  }
}

}  // namespace

bool CheckOptionFuncID(const HwCondition& condition, int controlId, DWORD capabilities) {
  // For control 1310 only items 0x1001 to 0x1109 and 0x1403 count. For other controls every item
  // counts, except 0x1012 when the capability bit is set.
  if (static_cast<DWORD>(controlId) == kOptionPageControl) {
    return (condition.item >= 0x1001 && condition.item <= 0x1109) || condition.item == 0x1403;
  }
  return !(condition.item == 0x1012 && (capabilities & kCapabilityNoItem1012) != 0);
}

int CompareCondition(const HwCondition& condition, const ItemValue& value) {
  const auto equal = Equal(value.type, value.bytes, condition.expected);
  // An unlisted type or short bytes must be turned away before the relation is applied, because
  // negating a plain false would make "differs" hold.
  if (!equal) return 1;
  const bool holds = condition.relation == kRelationDiffers ? !*equal : *equal;
  return holds ? 0 : 1;
}

// Links 2, 1, 3 on A, B, C read as (A or B) and C. If A holds, B is skipped and C decides; if A
// and B both fail, the walk jumps past C and the result is false.
std::variant<bool, BmpResult> RecordShown(std::span<const HwCondition> conditions, int controlId, DWORD capabilities,
                                          const ConditionEvaluator& evaluate) {
  if (conditions.empty()) return true;
  bool held = false;
  std::size_t i = 0;
  while (i < conditions.size()) {
    const HwCondition& c = conditions[i];
    held = false;
    // A condition that does not count for this control is taken as failed, and the evaluator is
    // not called for it.
    if (CheckOptionFuncID(c, controlId, capabilities)) {
      const int result = evaluate(c);
      if (result < 0) return BmpResult::kSettingUnread;
      held = result == 0;
    }
    if (held) {
      if (EndsAlternative(c.link)) return true;
      if (c.link == kLinkOr) {
        while (i + 1 < conditions.size() && conditions[i].link == kLinkOr) ++i;
        if (EndsAlternative(conditions[i].link)) return true;
      }
      ++i;
      continue;
    }
    if (c.link == kLinkOr) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < conditions.size() && !EndsAlternative(conditions[end].link)) ++end;
    i = end < conditions.size() ? end + 1 : i + 1;
  }
  return held;
}

BmpResult bmp_MakeLayerHardware(HWND window, std::span<const HwImageRecord> records, int controlId,
                                DWORD capabilities, const ConditionEvaluator& evaluate, UiPalette& palette,
                                UiLayer& layer) {
  // Images gather in a local layer, so an unreadable setting returns before the caller's layer is
  // touched.
  UiLayer built;
  for (const HwImageRecord& record : records) {
    const auto shown = RecordShown(record.conditions, controlId, capabilities, evaluate);
    if (const auto* failed = std::get_if<BmpResult>(&shown)) return *failed;
    if (!std::get<bool>(shown) || record.image.empty()) continue;
    HBITMAP bitmap = nullptr;
    if (bmp_CreateDIBitmap(window, record.image.data(), record.image.size(), palette, &bitmap) == BmpResult::kDone) {
      built.Add(bitmap, record.x, record.y);
    }
  }
  layer.Take(built);
  return BmpResult::kDone;
}

}  // namespace kvt::preview

/*
 * Turns a device's raw tray and version answers into driver values: a paper id with its size, an
 * orientation, a paper type, one packed version number. It also decides whether a tray-index
 * record applies by testing its conditions against option items already collected, so those
 * options must be complete before the test. The functions share no state and work only on their
 * arguments.
 */
#include "winnt4.0/addon/adc_items.h"

#include <algorithm>
#include <cstring>

namespace {

// Paper sizes come in 0.1 mm and tray dimensions in 0.001 mm, so an exact match needs a dimension
// that is a multiple of 100: 297000 equals a paper side of 2970, 297040 does not.
constexpr long long kExact = 0;
constexpr long long kNear = 1000;  // 1 mm in 0.001 mm
constexpr WORD kFirstUserType = 13;
constexpr WORD kLastUserType = 17;

// Both differences are tested, so the tolerance is inclusive on either side: with 1000, a target
// of 210000 accepts 209000 to 211000.
bool Within(long long value, long long target, long long tolerance) {
  return value - target <= tolerance && target - value <= tolerance;
}

bool TrayLists(const DddTrayData& tray, WORD paper) {
  for (WORD i = 0; i < tray.papers.count; ++i) {
    if (tray.papers.items[i] == paper) return true;
  }
  return false;
}

// Signed or unsigned 32-bit value of an item or condition, by its value type.
long long AsNumber(WORD type, DWORD raw) {
  // The casts restore the sign that the DWORD lost: raw 0xFFFF is -1 as a 16-bit signed value but
  // 65535 as an unsigned one. The 64-bit result lets both kinds be compared without wrapping.
  switch (type) {
    case DDD_TYPE_I16: return static_cast<SHORT>(raw);
    case DDD_TYPE_I32: return static_cast<LONG>(raw);
    default: return raw;
  }
}

// Guards the copy into a 4-byte DWORD in ConditionHolds. Texts pass with any size because they are
// read up to their terminator instead of being copied.
bool ValueFits(WORD type, WORD size) {
  switch (type) {
    case DDD_TYPE_FLAG:
    case DDD_TYPE_I32:
    case DDD_TYPE_U32: return size == 4;
    case DDD_TYPE_I16:
    case DDD_TYPE_U16: return size == 2;
    case DDD_TYPE_U8: return size == 1;
    case DDD_TYPE_TEXT: return true;
    default: return false;
  }
}

// 1 holds, 0 fails, -1 cannot be judged.
int ConditionHolds(const DddCondition& condition, const std::vector<AdcItem>& options) {
  const DddItem& c = condition.item;
  const BYTE code = c.op;
  if (code == 0 || code == 9 || code > 12) return -1;
  const AdcItem* item = nullptr;
  // The search does not stop at a hit, so the last item with a given id counts when the list holds
  // duplicates.
  for (const AdcItem& o : options) {
    if (o.id == c.ddmid) item = &o;
  }
  if (item == nullptr || item->type != c.value.type || c.value.value == nullptr || !ValueFits(c.value.type, c.value.size)) {
    return -1;
  }
  const bool flagOrText = c.value.type == DDD_TYPE_FLAG || c.value.type == DDD_TYPE_TEXT;
  // Flags and texts have no order, so only equal (1) and not equal (2) can be judged for them.
  if (flagOrText && code != 1 && code != 2) return -1;
  bool equal = false;
  long long wanted = 0, have = 0;
  if (c.value.type == DDD_TYPE_TEXT) {
    const auto* text = static_cast<LPCWSTR>(c.value.value);
    const auto* itemText = reinterpret_cast<LPCWSTR>(item->value);
    equal = itemText != nullptr && std::u16string_view(text) == std::u16string_view(itemText);
  } else {
    DWORD raw = 0;
    std::memcpy(&raw, c.value.value, c.value.size);
    wanted = AsNumber(c.value.type, raw);
    have = AsNumber(item->type, static_cast<DWORD>(item->value));
    equal = wanted == have;
  }
  // The condition's value stands on the left of the comparison: code 3 with a condition value of
  // 10 holds for an item value of 9 and fails for 10.
  switch (code) {
    case 2: return equal ? 0 : 1;
    case 3: return wanted > have ? 1 : 0;
    case 4: return wanted >= have ? 1 : 0;
    case 5: return wanted < have ? 1 : 0;
    case 6: return wanted <= have ? 1 : 0;
    default: return equal ? 1 : 0;  // 1, 7, 8, 10, 11, 12
  }
}

bool ClosesGroup(BYTE join) { return join == 3 || join == 4; }

}  // namespace

bool IsUserDefinedPaper(WORD id) { return (id >= 262 && id <= 266) || (id >= 287 && id <= 301); }

WORD local_MatchTrayPaper(const std::vector<AdcPaper>& papers, const DddTrayData& tray,
                          const std::vector<AdcUserPaper>& users, LONG feed, LONG cross, WORD* width, WORD* length) {
  *width = 0;
  *length = 0;
  if (feed < 0 || cross < 0) return kAdcPaperUnknown;
  // Sorting the two dimensions makes the match independent of how the paper lies in the tray:
  // 297000 x 210000 and 210000 x 297000 both become 2100 x 2970 in 0.1 mm.
  const long long s = std::min<long long>(feed, cross);
  const long long l = std::max<long long>(feed, cross);
  *width = static_cast<WORD>(std::min<long long>(s / 100, 0xFFFF));
  *length = static_cast<WORD>(std::min<long long>(l / 100, 0xFFFF));
  for (long long tolerance : {kExact, kNear}) {
    for (const AdcPaper& paper : papers) {
      // User-defined ids are left to the later loop, which compares with the sizes held in the
      // user list.
      if (IsUserDefinedPaper(paper.id)) continue;
      const long long ps = std::min(paper.size.x, paper.size.y) * 100LL;
      const long long pl = std::max(paper.size.x, paper.size.y) * 100LL;
      if (!Within(ps, s, tolerance) || !Within(pl, l, tolerance)) continue;
      if (TrayLists(tray, paper.id)) return paper.id;
      // If the tray does not list that paper, the exact pass gives way to the 1 mm pass, and the 1
      // mm pass to the user sizes. Later papers of similar size are not tried, so the order of
      // `papers` matters.
      break;  // the first paper in tolerance decides this pass
    }
  }
  for (const AdcUserPaper& user : users) {
    // Width is compared with the shorter side and length with the longer one, without swapping, so
    // an entry stored with the longer side as its width does not match.
    if (Within(user.width * 100LL, s, kNear) && Within(user.length * 100LL, l, kNear)) return user.paperId;
  }
  const bool fits = s / 100 >= tray.lower.x && s / 100 <= tray.upper.x && l / 100 >= tray.lower.y && l / 100 <= tray.upper.y;
  return fits ? kAdcPaperTrayFits : kAdcPaperUnknown;
}

WORD local_TrayOrientation(LONG direction, LONG feed, LONG cross, bool feedFirst) {
  switch (direction) {
    // Only direction 1 looks at the dimensions, and equal sides count as landscape (2).
    case 1: return (feedFirst ? feed >= cross : cross >= feed) ? 2 : 1;
    case 2: return feedFirst ? 1 : 2;
    case 3: return feedFirst ? 2 : 1;
    default: return 1;
  }
}

WORD local_TrayPaperType(const std::vector<std::pair<WORD, std::u16string>>& types, const std::u16string& media,
                         std::u16string* userName) {
  // List order decides: an exact name returns at once and leaves *userName untouched. For user
  // type 13 named "Custom", the text "Custom(Thick)" has its bracket at index 6 and yields
  // "Thick"; without a closing bracket the search goes on with the next type.
  for (const auto& [id, name] : types) {
    if (name == media) return id;
    if (id < kFirstUserType || id > kLastUserType || name.empty()) continue;
    if (media.size() > name.size() + 1 && media.compare(0, name.size(), name) == 0 && media[name.size()] == u'(') {
      const size_t close = media.find(u')', name.size() + 1);
      if (close == std::u16string::npos) continue;
      *userName = media.substr(name.size() + 1, close - name.size() - 1);
      return id;
    }
  }
  return kAdcPaperTypeDefault;
}

// Connectors 3 and 4 separate groups, and one group that holds is enough. Inside a group, runs
// joined by 2 are alternatives and the runs must all hold: A(2) B(1) C(3) D means (A or B) and C,
// or else D.
int local_TrayIndexHolds(const DddTrayIndexData& record, const std::vector<AdcItem>& options) {
  const WORD count = record.conditions.count;
  if (count == 0) return 1;
  WORD at = 0;
  while (at < count) {
    // One group: up to and including the condition whose connector closes it (or the list's end).
    WORD end = at;
    while (end < count && !ClosesGroup(record.conditions.items[end].join)) ++end;
    const WORD last = end < count ? end : static_cast<WORD>(count - 1);
    bool groupHolds = true;
    bool chainHolds = false;
    bool inChain = false;
    for (WORD i = at; i <= last; ++i) {
      const int holds = ConditionHolds(record.conditions.items[i], options);
      // Conditions are evaluated even after one in the group has failed, so an unjudgeable one
      // still ends the search with -1. An earlier group that held has already returned 1.
      if (holds < 0) return -1;
      // Connector 2 joins a condition with the next one as alternatives.
      chainHolds = chainHolds || holds == 1;
      inChain = record.conditions.items[i].join == 2 && i < last;
      if (!inChain) {
        groupHolds = groupHolds && chainHolds;
        chainHolds = false;
      }
    }
    if (groupHolds) return 1;
    at = static_cast<WORD>(last + 1);
  }
  return 0;
}

long long local_PackRomVersion(LONG first, LONG second, LONG third) {
  // The parts are widened before multiplying, so large values cannot overflow 32 bits: 1, 2, 3
  // gives 65536 + 512 + 3 = 66051. Parts are not masked, so 0, 256, 0 equals 1, 0, 0.
  return static_cast<long long>(first) * 65536 + static_cast<long long>(second) * 256 + third;
}

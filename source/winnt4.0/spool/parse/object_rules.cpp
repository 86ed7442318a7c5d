/*
 * Describes the payload layout of each drawing or state command as one table row and checks
 * payloads against it. A code is mapped to its row through a lookup table built at compile time.
 * The row then tells LocateParts where the counts and offsets lie in the fixed part. ReadObject
 * calls LocateParts with only the fixed bytes in hand, before the rest of the payload has arrived,
 * and calls CheckPartContent once the whole payload is in memory. The tables are constant, so
 * lookups share no changing state.
 */
#include "winnt4.0/spool/parse/object_rules.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/parse/kvt_object.h"

namespace {

using kvt::stream::CodeValue;
using PL = PartLength;

constexpr VariablePart kNone{};
// The u32 at `countAt` is already a byte length, so LocateParts does not apply `unit` to this
// kind.
constexpr VariablePart U32Part(BYTE countAt, BYTE offsetAt) { return {PL::U32, countAt, offsetAt, 1, 1}; }
// `unit` turns the count into bytes, while `element` only sets the width that is reversed on
// writing. For 'BP' a count of 3 gives 3 x 4 = 12 bytes, written as six two-byte values.
constexpr VariablePart U16Part(BYTE countAt, BYTE offsetAt, BYTE unit, BYTE element) {
  return {PL::U16, countAt, offsetAt, unit, element};
}

// `fixed` must equal the bytes the form letters cover, with 'P' counting as nothing: "hP----" is 2
// + 4 = 6. Every count and offset slot must lie inside those bytes, because LocateParts reads them
// after checking only `fixed`. ReadObject also refuses a row whose fixed part is larger than its
// 64-byte buffer.
constexpr ObjectRule kRules[] = {
    {CodeValue('F', 'F'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'I'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'B'), 8, {kNone, kNone}, "hhhh"},
    {CodeValue('A', 'b'), 16, {kNone, kNone}, "llll"},
    {CodeValue('A', 'C'), 0, {kNone, kNone}, ""},
    {CodeValue('A', 'D'), 2, {kNone, kNone}, "h"},
    {CodeValue('A', 'd'), 4, {kNone, kNone}, "l"},
    {CodeValue('A', 'E'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'F'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'G'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'g'), 4, {kNone, kNone}, "l"},
    // Line styles: the dash fields are written only for kind 6 (the emitter cuts the form there).
    {CodeValue('A', 'H'), 8, {{PL::U8IfDash, 3, 4, 2, 2}, kNone}, "bhbP----"},
    {CodeValue('A', 'h'), 10, {{PL::U8IfDash, 5, 6, 4, 4}, kNone}, "blbP----"},
    {CodeValue('A', 'J'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'K'), 1, {kNone, kNone}, "b"},
    {CodeValue('A', 'L'), 5, {kNone, kNone}, "bl"},
    {CodeValue('A', 'R'), 0, {kNone, kNone}, ""},
    {CodeValue('B', 'A'), 0, {kNone, kNone}, ""},
    {CodeValue('B', 'B'), 4, {kNone, kNone}, "hh"},
    {CodeValue('B', 'b'), 8, {kNone, kNone}, "ll"},
    {CodeValue('B', 'C'), 0, {kNone, kNone}, ""},
    {CodeValue('B', 'D'), 0, {kNone, kNone}, ""},
    {CodeValue('B', '0'), 10, {U32Part(2, 6), kNone}, "h--------P"},
    {CodeValue('B', 'P'), 6, {U16Part(0, 2, 4, 2), kNone}, "hP----"},
    {CodeValue('B', 'p'), 6, {U16Part(0, 2, 8, 4), kNone}, "hP----"},
    {CodeValue('B', 'U'), 6, {U16Part(0, 2, 12, 2), kNone}, "hP----"},
    {CodeValue('B', 'u'), 6, {U16Part(0, 2, 24, 4), kNone}, "hP----"},
    {CodeValue('B', 'V'), 4, {kNone, kNone}, "hh"},
    {CodeValue('B', 'v'), 8, {kNone, kNone}, "ll"},
    {CodeValue('C', 'C'), 12, {kNone, kNone}, "hhhhhh"},
    {CodeValue('C', 'c'), 24, {kNone, kNone}, "llllll"},
    {CodeValue('C', 'G'), 8, {kNone, kNone}, "hhhh"},
    {CodeValue('C', 'g'), 16, {kNone, kNone}, "llll"},
    {CodeValue('C', 'P'), 29, {{PL::U32, 21, 25, 1, 1}, kNone}, "hhhhbhhhhhhlP----"},
    {CodeValue('C', 'p'), 45, {{PL::U32, 37, 41, 1, 1}, kNone}, "llhhblllllllP----"},
    {CodeValue('D', 'A'), 2, {kNone, kNone}, "h"},
    {CodeValue('D', 'B'), 12, {kNone, kNone}, "hhhhhh"},
    {CodeValue('D', 'b'), 24, {kNone, kNone}, "llllll"},
    {CodeValue('D', 'C'), 13, {U16Part(7, 9, 1, 2), kNone}, "hhbhhP----"},
    {CodeValue('D', 'c'), 19, {U16Part(13, 15, 1, 2), kNone}, "llblhP----"},
    {CodeValue('D', 'D'), 17, {U16Part(5, 7, 2, 2), U16Part(11, 13, 1, 2)}, "hhbhP----hP----"},
    {CodeValue('D', 'd'), 21, {U16Part(9, 11, 4, 4), U16Part(15, 17, 1, 2)}, "llbhP----hP----"},
    {CodeValue('D', 'E'), 19, {U32Part(15, 11), kNone}, "hhbhkh--------P"},
    {CodeValue('D', 'e'), 27, {U32Part(23, 19), kNone}, "llblKh--------P"},
    {CodeValue('D', 'F'), 20, {U16Part(6, 8, 2, 2), U32Part(16, 12)}, "hhbbhP------------P"},
    {CodeValue('D', 'f'), 24, {U16Part(10, 12, 4, 4), U32Part(20, 16)}, "llbbhP------------P"},
    {CodeValue('D', 'L'), 10, {U32Part(2, 6), kNone}, "h--------P"},
    {CodeValue('D', 'H'), 12, {U32Part(4, 8), kNone}, "l--------P"},
    {CodeValue('D', 'M'), 6, {kNone, kNone}, "hhh"},
    {CodeValue('D', 'm'), 10, {kNone, kNone}, "llh"},
    {CodeValue('D', 'N'), 4, {kNone, kNone}, "hh"},
    {CodeValue('D', 'I'), 8, {kNone, kNone}, "hhl"},
    {CodeValue('D', 'i'), 12, {kNone, kNone}, "lll"},
    {CodeValue('D', 'J'), 8, {kNone, kNone}, "ll"},
    {CodeValue('F', 'E'), 1, {kNone, kNone}, "b"},
    {CodeValue('F', 'I'), 1, {kNone, kNone}, "b"},
    {CodeValue('F', 'A'), 3, {kNone, kNone}, "bh"},
    {CodeValue('F', 'a'), 5, {kNone, kNone}, "bl"},
    {CodeValue('A', 'a'), 24, {kNone, kNone}, "llllll"},
    // Colours and patterns: components by colour space ('C' bytes, 'F' floats).
    {CodeValue('A', 'M'), 7, {kNone, kNone}, "-bbC"},
    {CodeValue('A', 'Q'), 7, {kNone, kNone}, "bbbC"},
    {CodeValue('A', 'N'), 11, {kNone, kNone}, "hhbbCb"},
    {CodeValue('A', 'n'), 15, {kNone, kNone}, "llbbFb"},
    {CodeValue('A', 'O'), 19, {{PL::MaskRows, 11, 15, 1, 1}, kNone}, "hhbbCbhhP----"},
    {CodeValue('A', 'o'), 23, {{PL::MaskRows, 15, 19, 1, 1}, kNone}, "llbbFbhhP----"},
    {CodeValue('A', 'P'), 20, {U32Part(12, 16), kNone}, "hhbbbhhblP----"},
    {CodeValue('A', 'p'), 24, {U32Part(16, 20), kNone}, "llbbbhhblP----"},
    {CodeValue('E', 'H'), 4, {U16Part(2, kInlinePart, 1, 1), kNone}, "hhP"},
    {CodeValue('E', 'E'), 2, {U16Part(0, kInlinePart, 1, 1), kNone}, "hP"},
    // The overlay's name is converted on the way out (its own emitter); the form only spans the fields.
    {CodeValue('E', 'g'), 36, {U16Part(0, kInlinePart, 2, 2), kNone}, "hllllllbbllP"},
};

// Row number + 1 by code, 0 for none, made by the compiler: the first row of a code wins, as a search
// from the top would find it.
static_assert(std::size(kRules) < 0xFF);
// A slot is one byte, which is why the row count is limited by the assertion above.
constexpr std::array<BYTE, 0x10000> kRuleSlots = [] {
  std::array<BYTE, 0x10000> slots{};
  // Filling from the last row up lets an earlier row overwrite a later one with the same code.
  for (size_t i = std::size(kRules); i > 0; --i) slots[kRules[i - 1].code] = static_cast<BYTE>(i);
  return slots;
}();

}  // namespace

// Any WORD is a valid index into the 0x10000 slots, so no range check is needed. Slot 1 stands for
// kRules[0], which leaves 0 free to mean no row.
const ObjectRule* FindObjectRule(WORD code) {
  const BYTE slot = kRuleSlots[code];
  return slot == 0 ? nullptr : &kRules[slot - 1];
}

// `size` is the length of the whole payload, yet only the first `rule.fixed` bytes may be read
// here, since the caller may hold no more than those. For 'DD' with counts 3 and 2, the parts are
// 3 x 2 = 6 bytes at 17 and 2 bytes at 23, so the payload must be 25 bytes.
bool LocateParts(const ObjectRule& rule, const BYTE* payload, DWORD size, PartSpan spans[2]) {
  if (size < rule.fixed) return false;
  bool anyPart = false;
  uint64_t end = rule.fixed;
  for (int i = 0; i < 2; ++i) {
    const VariablePart& part = rule.parts[i];
    spans[i] = PartSpan{};
    if (part.length == PartLength::None) continue;
    uint64_t length = 0;
    switch (part.length) {
      case PartLength::U32:
        length = KvtU32(payload + part.countAt);
        break;
      case PartLength::U16:
        length = static_cast<uint64_t>(KvtU16(payload + part.countAt)) * part.unit;
        break;
      case PartLength::U8IfDash:
        // This moves on to the next part, not just out of the switch: the span stays empty and
        // `anyPart` unset, so an 'AH' payload of another kind must be exactly 8 bytes.
        if (payload[0] != 6) continue;
        length = static_cast<uint64_t>(payload[part.countAt]) * part.unit;
        break;
      case PartLength::MaskRows:
        // Each mask row is padded to whole bytes: 20 across and 10 down need 3 x 10 = 30 bytes.
        length = (static_cast<uint64_t>(KvtU16(payload + part.countAt)) + 7) / 8 *
                 KvtU16(payload + part.countAt + 2);
        break;
      case PartLength::None:
        break;
    }
    // Kept in 64 bits so that a large offset plus a large length cannot wrap around and pass the
    // comparison with `size`.
    const uint64_t offset = part.offsetAt == kInlinePart ? rule.fixed : KvtU32(payload + part.offsetAt);
    if (offset < rule.fixed || offset + length > size) return false;
    spans[i] = PartSpan{static_cast<DWORD>(offset), static_cast<DWORD>(length)};
    end = std::max<uint64_t>(end, offset + length);
    anyPart = true;
  }
  // Without parts the payload is exactly the fixed part; with parts nothing may trail the last one.
  return anyPart ? end == size : size == rule.fixed;
}

// The span points at the static table, so it stays valid for the life of the program.
std::span<const ObjectRule> ObjectRules() { return kRules; }

namespace {

// The deltas begin right after the 10-byte fixed part of 'B0', whose first two bytes hold the
// point count.
constexpr DWORD kLineToVDeltas = 10;
constexpr BYTE kMoreBytes = 0x80;
constexpr int kLongestDelta = 3;

// n pairs of deltas, each 1 to 3 bytes (bit 7 set on all but the last), filling the part exactly.
bool CheckLineToVDeltas(const BYTE* payload, DWORD size) {
  // Two deltas per point, one for each coordinate. One point coded as 85 01 05 holds a two-byte
  // and a one-byte delta, so `at` runs from 10 to 13 and the payload must be 13 bytes long.
  const uint64_t deltas = 2ull * KvtU16(payload);
  DWORD at = kLineToVDeltas;
  for (uint64_t i = 0; i < deltas; ++i) {
    int bytes = 0;
    do {
      // The bound is tested before the byte is read, and a third byte that still has bit 7 set
      // fails here when the fourth is asked for.
      if (at >= size || ++bytes > kLongestDelta) return false;
    } while ((payload[at++] & kMoreBytes) != 0);
  }
  // Bytes left over after the last delta fail too; with a count of zero the payload must end at
  // byte 10.
  return at == size;
}

}  // namespace

// Needs the whole payload in memory and a prior successful LocateParts, which guarantees that the
// count field read here exists.
bool CheckPartContent(WORD code, const BYTE* payload, DWORD size) {
  if (code == CodeValue('B', '0')) return CheckLineToVDeltas(payload, size);
  return true;
}

#include "winnt4.0/spool/cache/attr_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/parse/code_index.h"
#include "winnt4.0/spool/parse/object_rules.h"

namespace {

using kvt::stream::CodeValue;

struct SlotRow {
  WORD code;
  int slot;
};

constexpr SlotRow kPlainSlots[] = {
    {CodeValue('A', 'A'), 0}, {CodeValue('A', 'a'), 0}, {CodeValue('A', 'D'), 1},  {CodeValue('A', 'd'), 1},
    {CodeValue('A', 'E'), 2}, {CodeValue('A', 'F'), 3}, {CodeValue('A', 'G'), 4},  {CodeValue('A', 'g'), 4},
    {CodeValue('A', 'H'), 5}, {CodeValue('A', 'h'), 5}, {CodeValue('A', 'J'), 7},  {CodeValue('A', 'K'), 8},
    {CodeValue('A', 'L'), 9}, {CodeValue('D', 'A'), 14}, {CodeValue('D', 'B'), 15}, {CodeValue('D', 'b'), 15},
    {CodeValue('D', 'H'), 16}, {CodeValue('D', 'L'), 16}, {CodeValue('D', 'J'), 17}, {CodeValue('D', 'N'), 17},
};

// Colour and pattern codes with the payload byte that holds their target.
struct TargetRow {
  WORD code;
  DWORD targetAt;
};

constexpr TargetRow kColorTargets[] = {
    {CodeValue('A', 'M'), 1}, {CodeValue('A', 'N'), 4}, {CodeValue('A', 'O'), 4}, {CodeValue('A', 'P'), 4},
    {CodeValue('A', 'n'), 8}, {CodeValue('A', 'o'), 8}, {CodeValue('A', 'p'), 8},
};
constexpr WORD kBackColor = CodeValue('A', 'Q');

// The bytes of a code's fixed part that the device never gets ('-' in its object's form: a solid
// colour's use byte, the count and offset of a variable part). Attributes that differ only there are
// the same to the device; the colour a use byte chose is already in the colour bytes.
uint64_t UnwrittenBytes(const char* form) {
  uint64_t bytes = 0;
  unsigned at = 0;
  for (const char* f = form; *f != 0 && at < 64; ++f) {
    switch (*f) {
      case '-':
        bytes |= uint64_t{1} << at;
        at += 1;
        break;
      case 'b':
        at += 1;
        break;
      case 'h':
      case 'k':
        at += 2;
        break;
      case 'l':
      case 'K':
      case 'C':
      case 'F':
        at += 4;
        break;
      default:  // 'P' marks where a variable part goes and takes no payload bytes
        break;
    }
  }
  return bytes;
}

constexpr int kNoSlot = -1;
constexpr DWORD kNoTarget = 0xFFFFFFFF;

// What the cache needs of one code, found with one look-up per object: its plain slot, where a
// colour keeps its target, and the bytes left out of the comparison.
struct AttrRow {
  WORD code;
  int plainSlot = kNoSlot;
  DWORD targetAt = kNoTarget;  // colours and patterns; the background colour's is byte 0
  bool back = false;
  uint64_t unwritten = 0;  // bit i: byte i of the payload
};

std::vector<AttrRow> MakeAttrRows() {
  std::vector<AttrRow> rows;
  auto rowOf = [&rows](WORD code) -> AttrRow& {
    for (AttrRow& row : rows)
      if (row.code == code) return row;
    rows.push_back(AttrRow{code});
    return rows.back();
  };
  for (const SlotRow& slot : kPlainSlots) {
    AttrRow& row = rowOf(slot.code);
    if (row.plainSlot == kNoSlot) row.plainSlot = slot.slot;
  }
  for (const TargetRow& target : kColorTargets) {
    AttrRow& row = rowOf(target.code);
    if (row.targetAt == kNoTarget) row.targetAt = target.targetAt;
  }
  AttrRow& back = rowOf(kBackColor);
  back.targetAt = 0;
  back.back = true;
  for (const ObjectRule& rule : ObjectRules()) {
    const uint64_t bytes = UnwrittenBytes(rule.form);
    if (bytes == 0) continue;
    AttrRow& row = rowOf(rule.code);
    if (row.unwritten == 0) row.unwritten = bytes;
  }
  return rows;
}

const AttrRow* AttrRowOf(WORD code) {
  static const std::vector<AttrRow> rows = MakeAttrRows();
  static const CodeIndex<AttrRow> index(rows);
  return index.Find(code);
}

bool IsColor(const AttrRow* row) { return row != nullptr && row->targetAt != kNoTarget; }

// The target byte of a colour object, or null for other objects.
BYTE* TargetByte(const AttrRow* row, KvtObject* object) {
  return IsColor(row) && object->size > row->targetAt ? object->Payload() + row->targetAt : nullptr;
}

int AttrID(const AttrRow* row, const KvtObject* object) {
  if (row != nullptr && row->plainSlot != kNoSlot) return row->plainSlot;
  if (!IsColor(row)) return kAttrNone;
  const BYTE* target = TargetByte(row, const_cast<KvtObject*>(object));
  const BYTE value = target != nullptr ? *target : 0;
  if (value == 1) return row->back ? 12 : 10;
  if (value == 2) return row->back ? 13 : 11;
  return row->back ? kAttrOtherBackColor : kAttrOtherColor;
}

bool SameAttr(const AttrRow* row, const KvtObject* cached, const KvtObject* object) {
  if (cached == nullptr) return object == nullptr;
  if (object == nullptr || cached->code != object->code || cached->size != object->size) return false;
  // Variable parts live inside the payload, so equal payloads mean equal objects; the bytes the device
  // never gets are left out of the comparison.
  const BYTE* a = cached->Payload();
  const BYTE* b = object->Payload();
  const uint64_t unwritten = row != nullptr ? row->unwritten : 0;
  if (unwritten == 0) return std::memcmp(a, b, object->size) == 0;
  const DWORD reach = std::min<DWORD>(object->size, 64);
  for (DWORD i = 0; i < reach; ++i) {
    if ((unwritten >> i & 1) == 0 && a[i] != b[i]) return false;
  }
  return std::memcmp(a + reach, b + reach, object->size - reach) == 0;
}

BOOL Emit(SplJobContext* context, KvtObject* object) {
  return object->emitter != nullptr ? object->emitter(context, object) : FALSE;
}

void EmptySlots(SplJobContext* context) {
  for (KvtObject*& slot : context->attrSlots) {
    KVTFreeObj(context, slot);
    slot = nullptr;
  }
}

BOOL CGSPutAttrObject(SplJobContext* context, const AttrRow* row, KvtObject* object, int slot) {
  if (slot == kAttrOtherColor || slot == kAttrOtherBackColor) {
    const int targetTwo = slot == kAttrOtherColor ? 11 : 13;
    KVTFreeObj(context, context->attrSlots[targetTwo]);
    context->attrSlots[targetTwo] = nullptr;
    slot = targetTwo - 1;
  }
  KvtObject*& cached = context->attrSlots[slot];
  if (SameAttr(row, cached, object)) {
    KVTFreeObj(context, object);
    return TRUE;
  }
  KVTFreeObj(context, cached);
  cached = object;
  return Emit(context, object);
}

}  // namespace

int GetAttrID(const KvtObject* object) { return AttrID(AttrRowOf(object->code), object); }

bool IsSameAttr(const KvtObject* cached, const KvtObject* object) {
  return SameAttr(object != nullptr ? AttrRowOf(object->code) : nullptr, cached, object);
}

BOOL CGSPutObject(SplJobContext* context, KvtObject* object) {
  const AttrRow* row = AttrRowOf(object->code);
  BYTE* target = TargetByte(row, object);
  // Target 3 is both targets (1 the pen, 2 the brush): the target-2 copy goes first.
  if (target != nullptr && *target == 3) {
    KvtObject* targetTwo = KVTCopyObj(context, object);
    if (targetTwo != nullptr) {
      *TargetByte(row, targetTwo) = 2;
      *target = 1;
      if (!CGSPutAttrObject(context, row, targetTwo, AttrID(row, targetTwo))) {
        KVTFreeObj(context, object);
        return FALSE;
      }
    }
  }
  const int slot = AttrID(row, object);
  if (slot == kAttrNone) {
    const BOOL result = Emit(context, object);
    KVTFreeObj(context, object);
    return result;
  }
  return CGSPutAttrObject(context, row, object, slot);
}

BOOL cgs_init_atPage(SplJobContext* context) {
  if (context == nullptr) return FALSE;
  EmptySlots(context);
  std::memset(context->palette, 0, sizeof(context->palette));
  context->paletteEntries = 0;
  context->paletteSpace = 0;
  context->ropKind = 0;
  context->ropCode = 0;
  return TRUE;
}

BOOL cgs_dispose_atPage(SplJobContext* context) {
  if (context == nullptr) return FALSE;
  EmptySlots(context);
  return TRUE;
}

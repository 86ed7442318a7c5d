#include "core/zolt/zolt_conditions.h"

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_items.h"
#include "core/zolt/zolt_item.h"

#include <cstring>

namespace {

constexpr WORD kJoinOr = 2;
constexpr size_t kCutKeyLimit = 128;
const std::u16string kJobAttrCommand = u"@PJL SET JOBATTR=";

std::u16string TextOf(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

bool EndsGroup(BYTE join) { return join == 3 || join == 4; }

// The condition's own value read from its block, never past its size.
bool ConditionNumber(const DddValue& v, DWORD width, DWORD* number) {
  if (v.value == nullptr || v.size < width) return false;
  BYTE bytes[4] = {};
  std::memcpy(bytes, v.value, width);
  *number = DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
  return true;
}

template <class T>
INT Compare(BYTE op, T v, T x) {
  switch (op) {
    case 2:
      return v != x;
    case 3:
      return v > x;
    case 4:
      return v >= x;
    case 5:
      return v < x;
    case 6:
      return v <= x;
    case 1:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
      return v == x;
    default:
      return kZoltBadOperator;
  }
}

// The attribute key of an argument: up to and including its first "=", without a leading quote.
bool AttributeKey(const std::u16string& argument, std::u16string* key) {
  const size_t eq = argument.find(u'=');
  if (eq == std::u16string::npos) return false;
  const size_t from = !argument.empty() && argument[0] == u'"' ? 1 : 0;
  *key = argument.substr(from, eq + 1 - from);
  return true;
}

void Remember(ZoltCutState& cut, const std::u16string& key, bool isAttributeKey, bool holds) {
  if (key.size() >= kCutKeyLimit) {
    cut.lastCommand.clear();
    cut.lastAttributeKey.clear();
    cut.hasValue = 0;
    return;
  }
  // Only the latest record counts: a stale key of the other kind must not cut a later record.
  cut.lastCommand = isAttributeKey ? u"" : key;
  cut.lastAttributeKey = isAttributeKey ? key : u"";
  cut.hasValue = holds ? 1 : 0;
}

// The record's cut key and whether it is an attribute key; false when it has none.
bool CutKey(const ZoltWriter& w, const DddZoltData& r, std::u16string* key, bool* isAttributeKey) {
  const std::u16string command = TextOf(ddd_GetZOLTCommand(&r.h));
  const std::u16string argument = TextOf(ddd_GetZOLTArgument(&r.h));
  *isAttributeKey = false;
  if (w.attributeSyntax && !argument.empty()) {
    if (r.ddmid != 0) {
      *key = argument;
      *isAttributeKey = true;
      return true;
    }
    if (command == kJobAttrCommand) {
      *isAttributeKey = true;
      return AttributeKey(argument, key);
    }
  }
  *key = command;
  return true;
}

}  // namespace

INT local_CheckCondition(const ZoltWriter& w, const DddCondition& condition) {
  const DddItem& c = condition.item;
  if (c.value.value == nullptr || c.value.count == 0) return 0;
  ZoltItem item;
  if (const INT r = zoltItem_Read(w, c.ddmid, &item); r != 0) return r;
  // A model may name the item's stored type (a byte item shown as 16 bits) or the type it is shown as.
  const DdmItemInfo* info = ddm_FindItem(c.ddmid);
  if (item.type != c.value.type && (info == nullptr || info->type != c.value.type)) return kZoltConditionTypeMismatch;
  const WORD type = c.value.type;
  if (type == DdmTypeFlag || type == DdmTypeWStr) {
    if (c.op != 1 && c.op != 2) return kZoltBadFlagOperator;
    bool equal;
    if (type == DdmTypeWStr) {
      if (item.text == nullptr) return kZoltConditionTypeMismatch;
      std::u16string want(c.value.size / 2, u'\0');
      std::memcpy(want.data(), c.value.value, want.size() * 2);
      want = want.substr(0, want.find(u'\0'));
      equal = want == zoltItem_CopyText(item);
    } else {
      // A model stores a flag in one byte; any width up to four is read as it stands.
      DWORD v = 0;
      if (c.value.size == 0 || !ConditionNumber(c.value, c.value.size < 4 ? c.value.size : 4, &v)) {
        return kZoltSizeMismatch;
      }
      equal = (v != 0) == (item.raw != 0);
    }
    return c.op == 1 ? equal : !equal;
  }
  DWORD width;
  bool isSigned;
  switch (type) {
    case DdmTypeI16:
      width = 2, isSigned = true;
      break;
    case DdmTypeI32:
    case DdmTypeLogFontI32:
      width = 4, isSigned = true;
      break;
    case DdmTypeU16:
      width = 2, isSigned = false;
      break;
    case DdmTypeU32:
      width = 4, isSigned = false;
      break;
    case DdmTypeByte:
      width = 1, isSigned = false;
      break;
    default:
      return kZoltBadConditionType;
  }
  bool itemSigned = false;
  LONG xs = 0;
  DWORD xu = 0;
  if (const INT r = zoltItem_Number(item, &itemSigned, &xs, &xu); r != 0) return r;
  DWORD v = 0;
  if (!ConditionNumber(c.value, width, &v)) return kZoltSizeMismatch;
  if (isSigned) {
    const LONG vs = width == 2 ? static_cast<SHORT>(v) : static_cast<LONG>(v);
    return Compare<LONG>(c.op, vs, itemSigned ? xs : static_cast<LONG>(xu));
  }
  return Compare<DWORD>(c.op, width == 1 ? (v & 0xFF) : width == 2 ? (v & 0xFFFF) : v, xu);
}

INT zoltUtil_CheckConditionsOf(ZoltWriter& w, const DddZoltData& record) {
  const WORD n = record.conditions.count;
  const DddCondition* list = record.conditions.items;
  INT m = n == 0 ? 1 : 0;
  for (WORD i = 0; i < n;) {
    const INT r = local_CheckCondition(w, list[i]);
    if (r < 0) return r;
    const BYTE join = list[i].join;
    if (r == 0) {
      if (join == kJoinOr) {
        ++i;
        continue;
      }
      m = 0;
      WORD j = i;
      while (j < n && !EndsGroup(list[j].join)) ++j;
      i = j < n ? static_cast<WORD>(j + 1) : static_cast<WORD>(i + 1);
      // An AND group left open by its last condition has no later group: the record does not
      // apply. Going on with the condition after the false one would let a true one there make
      // [false AND true] hold.
      if (j >= n) break;
      continue;
    }
    ++m;
    if (EndsGroup(join)) {
      m = 1;
      break;
    }
    if (join == kJoinOr) {
      WORD j = i;
      while (j < n && list[j].join == kJoinOr) ++j;
      if (j >= n || EndsGroup(list[j].join)) {
        m = 1;
        break;
      }
      i = static_cast<WORD>(j + 1);
      continue;
    }
    ++i;
  }
  const bool holds = m != 0;

  const std::u16string command = TextOf(ddd_GetZOLTCommand(&record.h));
  const std::u16string argument = TextOf(ddd_GetZOLTArgument(&record.h));
  if (w.attributeSyntax && !argument.empty() && record.ddmid != 0) {
    Remember(w.cut, argument, true, holds);
  } else if (w.attributeSyntax && !argument.empty() && command == kJobAttrCommand) {
    std::u16string key;
    if (!AttributeKey(argument, &key)) return kZoltBadArgument;
    Remember(w.cut, key, true, holds);
  } else {
    Remember(w.cut, command, false, holds);
  }
  return holds ? 1 : 0;
}

bool zoltUtil_IsCutCommand(ZoltWriter& w, const DddZoltData& record) {
  std::u16string key;
  bool isAttributeKey = false;
  const bool hasKey = CutKey(w, record, &key, &isAttributeKey);
  if (hasKey && w.cut.hasValue == 1) {
    if (isAttributeKey ? (!key.empty() && w.cut.lastAttributeKey.find(key) != std::u16string::npos)
                       : key == w.cut.lastCommand) {
      return true;
    }
  }
  if ((w.cut.flags & 1) != 0) {
    WORD flag = 0;
    ddd_GetAdditionalFlag(&record.h, &flag);
    if ((flag & 1) == 0) {
      if (hasKey && key.size() < kCutKeyLimit) Remember(w.cut, key, isAttributeKey, true);
      return true;
    }
  }
  return false;
}

/*
 * Builds the texts that tell the user which settings conflict, what would be changed and what has
 * been changed. The public functions collect lines through ConflictLines, SolutionLines or
 * ChangedLines, each of which turns an item into a line with SettingLine. SettingLine asks
 * ItemName twice, once for the item and once for its value, and the finished lines become inserts
 * of a message that CnsMkMsg_MakeMsg loads and formats. A list of ids already shown keeps an item
 * from being repeated. Results are handed out as GlobalAlloc blocks, and a null output pointer is
 * refused.
 */
#include "core/constraint/const_message.h"

#include "core/constraint/const_condition.h"
#include "core/constraint/const_message_parts.h"
#include "core/util/units.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kConstMessageSettingLine = 706;
constexpr UINT kEdgeSuffix = 305;
constexpr UINT kEmptyText = 306;
constexpr UINT kProhibitionNamed = 701, kProhibition = 724, kWarningNamed = 705, kWarning = 725;
constexpr BYTE kConstMessageOpSize = 9;
// Compared with the whole action word: rules with exactly this action add no lines to the conflict
// listing.
constexpr WORD kSkipRuleAction = 4;
// Caps on how many shown ids are remembered for the duplicate test. Items past the cap are still
// written.
constexpr size_t kRememberedConditions = 19;
constexpr size_t kRememberedSolutions = 20;
// Items left out of the solution listing and of the change listing. The two sets differ only in
// their last entry.
constexpr DDMID kNeverSolutionListed[] = {0x015A, 0x015C, 0x200D, 0x0187};
constexpr DDMID kNeverChangeListed[] = {0x015A, 0x015C, 0x200D, 0x01BB};
constexpr UINT kChangedSettings = 712;
// Values of these items are printed as numbers instead of being looked up by name. The items in
// the next list are the ones printed in tenths with one decimal.
constexpr DDMID kNumberItems[] = {0x000C, 0x0107, 0x010C, 0x010D, 0x0143};
constexpr DDMID kTenthsItems[] = {0x010C, 0x010D};
constexpr DDMID kTextItem = 0x1409;
constexpr UINT kUserPaperSize = 703;
constexpr UINT kUserPaperSizeInch = 9247;
constexpr UINT kTraySizeRange = 704;
constexpr DDMID kConstMessageUserPaperNameFirst = 0x1729;
// For item 0x0106 this value is named from the device description, even if its number passes as a
// user paper.
constexpr WORD kConstMessageOutputPaperSameAsDocument = 267;

// The paper and tray items a condition flag stands for, in listing order.
struct FlagItem {
  WORD flag;
  DDMID id;
};
// One bit for each item. Flags 0x5 select items 0x0008 and 0x000D, and the table order is the
// order of the lines.
constexpr FlagItem kFlagItems[] = {{0x1, 0x0008},   {0x2, 0x0106},   {0x4, 0x000D},   {0x8, 0x0109},
                                   {0x10, 0x0185},  {0x20, 0x010A},  {0x40, 0x019A},  {0x80, 0x019B},
                                   {0x100, 0x0197}, {0x200, 0x0198}, {0x400, 0x0199}, {0x800, 0x014D}};

struct TrayRow {
  DDMID id;
  WORD category;
  WORD noRangeValue;  // a value named without a size range (0: none)
};
constexpr TrayRow kTrayItems[] = {{0x0109, DDD_CAT_INPUT_TRAY, 258}, {0x000D, DDD_CAT_INPUT_TRAY, 15},
                                  {0x0185, DDD_CAT_INPUT_TRAY, 0}, {0x010A, DDD_CAT_OUTPUT_TRAY, 0}};

template <size_t N>
bool ConstMessageIn(const DDMID (&list)[N], DDMID id) {
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// The size of a user paper in millimetres, or in inches when the unit says so.
std::u16string UserPaperSizeText(HINSTANCE module, const PaperSizeUnit* unit, LONG width, LONG length);

}  // namespace

namespace cnst_text {

// A string that cannot be loaded comes back empty. CnsMkMsg_MakeMsg treats an empty format as
// failure, while other callers just insert nothing.
std::u16string LoadText(HINSTANCE module, UINT id) {
  WCHAR buffer[kConstMessageChars] = {};
  const INT n = LoadStringW(module, id, buffer, static_cast<INT>(kConstMessageChars));
  return n > 0 ? std::u16string(buffer, static_cast<size_t>(n)) : std::u16string();
}

// GPTR zeroes the block, so the extra character is already the terminator. Empty text still gives
// a valid block, and null means only that the allocation failed. The receiver frees it with
// GlobalFree.
LPWSTR GlobalText(const std::u16string& text) {
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (out != nullptr) std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  return out;
}

// Cuts at the first carriage return or line feed, since a name goes into a single setting line.
std::u16string FirstLine(std::u16string text) {
  const size_t end = text.find_first_of(u"\r\n");
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

// Number text of a value: whole, or in tenths with one decimal.
std::u16string NumberText(LONGLONG value, bool tenths) {
  if (!tenths) return std::u16string(u"") + [&] {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
  }();
  // Division drops the sign when the whole part is 0, so it is put back by hand: -5 gives whole 0
  // and rest 5 and prints as -0.5. For -123 the whole part is already -12, and the result is
  // -12.3.
  const std::string whole = std::to_string(value / 10), rest = std::to_string(std::llabs(value % 10));
  const std::string s = (value < 0 && value / 10 == 0 ? "-" : "") + whole + "." + rest;
  return std::u16string(s.begin(), s.end());
}

// A null value asks for the name of the item itself. The name is copied and the block freed here,
// and *name is left alone on failure.
bool DddName(const ConstContext& ctx, DDMID id, const void* value, std::u16string* name) {
  LPWSTR text = nullptr;
  if (ddma_GetNameFromDDD(ctx.ddd->main, ctx.ddd->linked, id, value, &text) != DDD_OK || text == nullptr) return false;
  *name = text;
  GlobalFree(text);
  return true;
}

// The size range a tray takes, in whole millimetres, appended to its value name.
bool AppendTrayRange(HINSTANCE module, const ConstContext& ctx, DDMID id, const ConstItemValue& value,
                     std::u16string* out) {
  // An item without a row falls through to success with nothing appended, so callers may pass any
  // item.
  for (const TrayRow& row : kTrayItems) {
    if (row.id != id) continue;
    ConstScalar tray{};
    if (!cnstUtil_ScalarFromItemValue(value, &tray)) return false;
    // This value is named without a range, as with 258 for item 0x0109.
    if (row.noRangeValue != 0 && tray.number == row.noRangeValue) return true;
    DddPoint lower{}, upper{};
    if (cnstUtil_getTrayAcceptableSize(ctx, row.category, static_cast<WORD>(tray.number), &lower, &upper) ==
        kConstFailure) {
      return false;
    }
    WCHAR range[128] = {};
    // The inserts are the lower and upper x, then the lower and upper y, each cut to whole
    // millimetres: 2105 gives 210.
    wsprintfW(range, LoadText(module, kTraySizeRange).c_str(), lower.x / 10, upper.x / 10, lower.y / 10, upper.y / 10);
    *out += range;
  }
  return true;
}

bool ItemName(HINSTANCE module, const ConstContext& ctx, DDMID id, const ConstItemValue* value, std::u16string* out,
              bool sizeString, const PaperSizeUnit* unit) {
  // A null value asks for the item's name; otherwise the item's id decides how the value is
  // worded. The number, paper and text cases come before the general name lookup, which is the
  // only case where sizeString has an effect.
  if (value == nullptr) {
    if (!DddName(ctx, id, nullptr, out)) return false;
    if (id == 0x0147 || id == 0x0148) *out += LoadText(module, kEdgeSuffix);
  } else if (ConstMessageIn(kNumberItems, id) || (id >= 0x0112 && id <= 0x011D)) {
    ConstScalar s{};
    if (!cnstUtil_ScalarFromItemValue(*value, &s)) return false;
    *out = NumberText(s.number, ConstMessageIn(kTenthsItems, id));
  } else if ((id == 0x0008 || id == 0x0106) && value->value != nullptr) {
    ConstScalar paper{};
    if (!cnstUtil_ScalarFromItemValue(*value, &paper)) return false;
    const auto paperId = static_cast<WORD>(paper.number);
    if (qvLib_IsUsrDefPaper(paperId) && !(id == 0x0106 && paperId == kConstMessageOutputPaperSameAsDocument)) {
      ConstScalar name{};
      LONG width = 0, length = 0;
      const auto slot = qvLib_GetUsrDefPapIndex(paperId);
      // A user paper's name is a setting of its own, read from the item at its slot, and its size
      // is added behind it. A null name counts as empty, but one that is not text fails the whole
      // line.
      if (cnstUtil_ReadCurrent(ctx, static_cast<DDMID>(kConstMessageUserPaperNameFirst + slot), &name) != kReadOk ||
          name.type != DdmTypeWStr || !cnstUtil_getUserPaperSize(ctx, slot, &width, &length)) {
        return false;
      }
      *out = std::u16string(name.text != nullptr ? name.text : u"") + UserPaperSizeText(module, unit, width, length);
    } else if (!DddName(ctx, id, value->value, out)) {
      return false;
    }
  } else if (id == kTextItem) {
    const auto* text = static_cast<LPCWSTR>(value->value);
    *out = text != nullptr && text[0] != u'\0' ? std::u16string(text) : LoadText(module, kEmptyText);
  } else if (!DddName(ctx, id, value->value, out)) {
    return false;
  } else if (sizeString) {
    *out = FirstLine(*out);
    // The name was cut to its first line before this call, so the range appended here is not lost
    // to that cut.
    return AppendTrayRange(module, ctx, id, *value, out);
  }
  *out = FirstLine(*out);
  return true;
}

// One setting line: the item's name and the name of the value (its current one when value is null).
bool SettingLine(HINSTANCE module, const ConstContext& ctx, DDMID id, const ConstScalar* value, std::u16string* out,
                 const PaperSizeUnit* unit, bool sizeString) {
  ConstScalar current{};
  // Without a value the line shows the current setting, which suits conflicts and changes already
  // made; solutions pass the value they would set.
  if (value == nullptr) {
    if (cnstUtil_ReadCurrent(ctx, id, &current) != kReadOk) return false;
    value = &current;
  }
  // ItemName reads values through a pointer, so the number is laid out as raw bytes, low byte
  // first. For 9 they are 09 00 00 00, which reads as 9 at either two or four bytes. Text values
  // point at their own characters instead.
  BYTE bytes[4] = {};
  const auto raw = static_cast<DWORD>(value->number);
  std::memcpy(bytes, &raw, sizeof raw);
  const ConstItemValue item{id, value->type, value->type == DdmTypeWStr ? static_cast<const void*>(value->text) : bytes};
  std::u16string itemName, valueName;
  if (!ItemName(module, ctx, id, nullptr, &itemName) ||
      !ItemName(module, ctx, id, &item, &valueName, sizeString, unit)) {
    return false;
  }
  // Success with nothing appended, so the caller goes on and also remembers the item as dealt
  // with.
  if (!itemName.empty() && itemName[0] == u'!') return true;  // a hidden item gives an empty line
  const OrderedArg args[] = {itemName.c_str(), valueName.c_str()};
  *out += OrderedFormat(LoadText(module, kConstMessageSettingLine).c_str(), args);
  return true;
}

// The conflicting settings: every holding condition of the matched rules, each item once, then the
// paper and tray items that the size and tray checks read (their trays named with their size range).
bool ConflictLines(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                   std::u16string* out, const PaperSizeUnit* unit) {
  std::vector<DDMID> listed;
  // Any condition flag turns on the size ranges for the whole listing, not only for the lines that
  // the flags add.
  const bool sized = data.conditionFlags != 0;
  // The conditions are evaluated again into a scratch record, so that the matches being described
  // stay unchanged while they are walked.
  ConstData scratch{};
  cnstUtil_Init(scratch.rules7);
  cnstUtil_Init(scratch.rules8);
  cnstUtil_Init(scratch.related);
  ConstEval eval{kPassNormal, &ctx, &test, &scratch, nullptr, nullptr};
  // One line for an item not yet listed (and not the one being changed), with its current value.
  const auto line = [&](DDMID id) {
    // Returning true here means skip, not failure: the item under change is named elsewhere in the
    // message, and a listed one needs no second line.
    if (id == test.id || std::find(listed.begin(), listed.end(), id) != listed.end()) return true;
    if (!SettingLine(module, ctx, id, nullptr, out, unit, sized)) return false;
    if (listed.size() < kRememberedConditions) listed.push_back(id);
    return true;
  };
  const auto holdingConditions = [&](const DddConstraintsData& rule) {
    if (rule.action == kSkipRuleAction) return true;
    for (WORD c = 0; c < rule.conditions.count; ++c) {
      const DddItem& item = rule.conditions.items[c].item;
      if (item.op == kConstMessageOpSize || item.ddmid == test.id) continue;
      WORD flags = 0;
      // A condition that is false or cannot be evaluated is passed over in the same way, so only
      // those that hold now are shown.
      if (cnstUtil_CheckConstAcceptCondition(eval, item, &flags) != kCompareTrue) continue;
      if (!line(item.ddmid)) return false;
    }
    return true;
  };
  // An unmet requirement names the setting it needs (the duplex unit, the hard disk ...): without
  // it a refusal would list no setting at all.
  const auto requirement = [&](const DddConstraintsData& rule) {
    if (rule.action == kSkipRuleAction) return true;
    return line(rule.rule.ddmid) && holdingConditions(rule);
  };
  const bool ok = ForMatchedRules(ctx, data, holdingConditions) &&
                  ForMatchedRules(ctx, data, requirement, DDD_CAT_REQUIREMENT);
  // Runs before the result is checked, so the scratch arrays are cleared when a line failed as
  // well.
  cnstUtil_ClearConstInfo(&scratch);
  if (!ok) return false;
  // The same listed set is handed on, so the flag items add only what the rules have not already
  // named.
  return local_MakePaperTrayConstString(module, ctx, test, data.conditionFlags, &listed, out, unit);
}

// One line per condition flag, in flag order, for the paper and tray items not yet listed.
bool local_MakePaperTrayConstString(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test, WORD flags,
                                    std::vector<DDMID>* listed, std::u16string* out, const PaperSizeUnit* unit) {
  for (const FlagItem& row : kFlagItems) {
    if ((flags & row.flag) == 0 || row.id == test.id) continue;
    if (std::find(listed->begin(), listed->end(), row.id) != listed->end()) continue;
    if (!SettingLine(module, ctx, row.id, nullptr, out, unit, true)) return false;
    listed->push_back(row.id);
  }
  return true;
}

// The settings that the matched rules' solutions change, with their new values.
bool SolutionLines(HINSTANCE module, const ConstContext& ctx, const ConstData& data, std::u16string* out,
                   const PaperSizeUnit* unit) {
  std::vector<DDMID> listed;
  return ForMatchedRules(ctx, data, [&](const DddConstraintsData& rule) {
    for (WORD s = 0; s < rule.solutions.count; ++s) {
      const DddItem& item = rule.solutions.items[s];
      // Several rules may change the same item; the first one met decides the value shown.
      if (ConstMessageIn(kNeverSolutionListed, item.ddmid) ||
          std::find(listed.begin(), listed.end(), item.ddmid) != listed.end()) {
        continue;
      }
      ConstScalar value{};
      // The value comes from the rule, because the setting itself still holds the old one at this
      // point. Only the first value of a solution is used.
      if (!cnstUtil_ScalarFromDdd(item.value, 0, &value) || !SettingLine(module, ctx, item.ddmid, &value, out, unit)) {
        return false;
      }
      if (listed.size() < kRememberedSolutions) listed.push_back(item.ddmid);
    }
    return true;
  });
}

// Reads each item's current value, so the changes must already be written when this is called. A
// null list is the same as an empty one and adds no lines.
bool ChangedLines(HINSTANCE module, const ConstContext& ctx, const WORD* changed, std::u16string* out,
                  const PaperSizeUnit* unit) {
  std::vector<DDMID> listed;
  for (const WORD* p = changed; p != nullptr && *p != 0; ++p) {
    if (ConstMessageIn(kNeverChangeListed, *p) || std::find(listed.begin(), listed.end(), *p) != listed.end()) continue;
    if (!SettingLine(module, ctx, *p, nullptr, out, unit)) return false;
    listed.push_back(*p);
  }
  return true;
}

}  // namespace cnst_text

namespace {

std::u16string UserPaperSizeText(HINSTANCE module, const PaperSizeUnit* unit, LONG width, LONG length) {
  WCHAR size[128] = {};
  // Without a unit the size is given in whole millimetres, the fraction being dropped.
  if (unit == nullptr || unit->inch == 0) {
    wsprintfW(size, cnst_text::LoadText(module, kUserPaperSize).c_str(), width / 10, length / 10);
    return size;
  }
  auto inches = [&](LONG tenthsOfMm) {
    DWORD whole = 0, fraction = 0;
    qvlib_SeparatePaperSize(unit->oneDecimal, static_cast<WORD>(qvlib_MMToInch(tenthsOfMm)), &whole, &fraction);
    char text[32];
    // The second decimal needs the leading zero: whole 8 and fraction 5 must read 8.05, while with
    // one decimal the same pair reads 8.5.
    std::snprintf(text, sizeof text, unit->oneDecimal ? "%u.%u" : "%u.%02u", whole, fraction);
    return std::u16string(text, text + std::strlen(text));
  };
  const std::u16string w = inches(width), l = inches(length);
  wsprintfW(size, cnst_text::LoadText(module, kUserPaperSizeInch).c_str(), w.c_str(), l.c_str());
  return size;
}

}  // namespace

using namespace cnst_text;

BOOL CnsMkMsg_MakeMsg(HINSTANCE module, LPWSTR* out, DWORD maxChars, UINT id, std::span<const OrderedArg> inserts) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  // A maxChars of 0 selects the default limit.
  const DWORD limit = maxChars != 0 ? maxChars : kConstMessageChars;
  const std::u16string format = LoadText(module, id);
  if (format.empty()) return FALSE;
  const std::u16string text = OrderedFormat(format.c_str(), inserts);
  // Text that is too long is refused, not cut. With a limit of 100, 98 characters pass and 99
  // fail.
  if (text.size() + 1 >= limit) return FALSE;
  *out = GlobalText(text);
  return *out != nullptr;
}

BOOL CnsMkMsg_MakeFunctionItemName(BOOL sizeString, HINSTANCE module, const ConstContext& ctx, LPWSTR* out,
                                   DDMID id, const ConstItemValue* value, const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  std::u16string name;
  if (!ItemName(module, ctx, id, value, &name, sizeString != FALSE, unit)) return FALSE;
  *out = GlobalText(name);
  return *out != nullptr;
}

BOOL cnsMkMsg_MakeConfirm7or8(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                              const ConstData& data, BOOL withSolutions, LPWSTR* out, const ConfirmExtras* extras) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  const ConfirmExtras none{};
  const ConfirmExtras& x = extras != nullptr ? *extras : none;
  std::u16string itemName, valueName, conflicts, solutions;
  // Names supplied by the caller replace the lookup, so an item that the device description cannot
  // name can still be reported.
  if (x.itemName != nullptr) {
    itemName = x.itemName;
  } else if (!ItemName(module, ctx, test.id, nullptr, &itemName)) {
    return FALSE;
  }
  if (x.valueName != nullptr) {
    valueName = x.valueName;
  } else if (test.value != nullptr && !ItemName(module, ctx, test.id, &test, &valueName, false, x.unit)) {
    return FALSE;
  }
  // A value counts as named when the caller supplied its name or the test carries a value; this
  // decides both the insert list and the message id.
  const bool named = x.valueName != nullptr || test.value != nullptr;
  if (!ConflictLines(module, ctx, test, data, &conflicts, x.unit)) return FALSE;
  if (withSolutions && !SolutionLines(module, ctx, data, &solutions, x.unit)) return FALSE;
  // Extra lines go behind the collected ones, and must be added before the arguments below take
  // their pointers from these strings.
  if (x.conflictsExtra != nullptr) conflicts += x.conflictsExtra;
  if (withSolutions && x.solutionsExtra != nullptr) solutions += x.solutionsExtra;
  // The inserts are positional and must agree with the message id chosen below. The fullest form,
  // 705, receives item, value, conflicts and solutions; 724 receives only item and conflicts.
  std::vector<OrderedArg> args{itemName.c_str()};
  if (named) args.emplace_back(valueName.c_str());
  args.emplace_back(conflicts.c_str());
  if (withSolutions) args.emplace_back(solutions.c_str());
  const UINT id = withSolutions ? (named ? kWarningNamed : kWarning) : (named ? kProhibitionNamed : kProhibition);
  return CnsMkMsg_MakeMsg(module, out, 0, id, args);
}

BOOL cnsMkMsg_ShowChangeDevmodeConfirm(HINSTANCE module, const ConstContext& ctx, const WORD* changed, LPWSTR* out,
                                       const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  std::u16string lines;
  // FALSE with *out null covers both a failed line and a list with nothing to show, for instance
  // when each changed id is in kNeverChangeListed.
  if (!ChangedLines(module, ctx, changed, &lines, unit) || lines.empty()) return FALSE;
  const OrderedArg args[] = {lines.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kChangedSettings, args);
}

/*
 * Builds constraint texts from item names, value names and setting lines. The builders first clear
 * *out, gather their parts through the cnst_text helpers into local strings, then pass pointers to
 * those strings to CnsMkMsg_MakeMsg, so the strings must live until that call returns. The
 * position in args decides which insert a part fills. A failed part ends the build with *out still
 * null; a text that was made belongs to the caller as a global memory block.
 */
#include "core/constraint/const_engine.h"
#include "core/constraint/const_message.h"
#include "core/constraint/const_message_parts.h"
#include "platform/win/win32.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace cnst_text;

namespace {

constexpr UINT kRangeOver = 700;
constexpr UINT kCurrentValue = 707;
constexpr UINT kMixStaplePunch = 708, kMixStaplePunchPositions = 4733;
constexpr UINT kMarginConflict = 709;
constexpr UINT kNotOpen = 710;
constexpr UINT kSolvedSettings = 711;
// Indexed by the low four bits of the poster kind. The first two texts take item, value and
// listing, the last two the listing alone.
constexpr UINT kPosterTexts[] = {716, 715, 714, 713};
constexpr DDMID kMarginPosition = 0x010B;
constexpr DDMID kConstMessageConfirmStaple = 0x0140;
constexpr DWORD kConstMessageConfirmListingBytes = 2048;
constexpr SHORT kActionSolvedConfirm = 9;

// Widens each char on its own, which is right only for ASCII; the number texts here hold just
// digits, a sign and a point.
std::u16string ConstMessageConfirmAscii(const char* text) { return std::u16string(text, text + std::strlen(text)); }

LPWSTR ListingBlock(const std::u16string& text) {
  // The size is in bytes and counts the terminator: 1023 characters need 2048 bytes and fit, 1024
  // are refused rather than cut.
  if ((text.size() + 1) * sizeof(WCHAR) > kConstMessageConfirmListingBytes) return nullptr;
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, kConstMessageConfirmListingBytes));
  // No terminator is copied. GPTR zeroes the block and the size check left room for at least one
  // more character.
  if (block != nullptr) std::memcpy(block, text.data(), text.size() * sizeof(WCHAR));
  return block;
}

// Leaves value untouched when test carries none, so callers that start with an empty string show
// an empty insert.
bool NamesOf(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test, std::u16string* item,
             std::u16string* value, const PaperSizeUnit* unit) {
  if (!ItemName(module, ctx, test.id, nullptr, item)) return false;
  return test.value == nullptr || ItemName(module, ctx, test.id, &test, value, false, unit);
}

}  // namespace

// Works in whole numbers only, so no rounding creeps in. With divisor 100, 1250 splits into 12 and
// 50 and gives "12.50", or "12" with noDecimals.
std::u16string local_ValueToString(BOOL noDecimals, LONG divisor, WORD type, LONGLONG value) {
  // Callers may pass signed bounds, so unsigned types are cut back to their own width first: -1
  // becomes 65535 as DdmTypeU16 and 4294967295 as DdmTypeU32. Other types keep their sign.
  if (type == DdmTypeU16) value = static_cast<WORD>(value);
  if (type == DdmTypeByte) value = static_cast<BYTE>(value);
  if (type == DdmTypeU32) value = static_cast<DWORD>(value);
  char text[96];
  if (divisor <= 1) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return ConstMessageConfirmAscii(text);
  }
  // Division truncates toward zero and the remainder takes the sign of value, so the remainder is
  // made positive: -1250 by 100 gives -12 and 50, printed "-12.50".
  const long long whole = value / divisor, rest = value % divisor < 0 ? -(value % divisor) : value % divisor;
  // A whole part of 0 cannot carry the minus sign, so it is added by hand: -50 by 100 prints
  // "-0.50".
  const char* sign = value < 0 && whole == 0 ? "-" : "";
  if (noDecimals) {
    std::snprintf(text, sizeof text, "%s%lld", sign, whole);
    return ConstMessageConfirmAscii(text);
  }
  // Counts the decimals of a power-of-ten divisor, 100 giving 2. The zero padding matters: 5 by
  // 100 must print "0.05", not "0.5".
  int digits = 0;
  for (LONG d = divisor; d > 1 && digits < 9; d /= 10) ++digits;
  std::snprintf(text, sizeof text, "%s%lld.%0*lld", sign, whole, digits, rest);
  return ConstMessageConfirmAscii(text);
}

// Of extras, only unit and solutionsExtra are used. The solution lines and the names are built
// before the rules are searched for a margin or staple condition.
BOOL cnsMkMsg_ConfirmMargin(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                            const ConstData& data, LPWSTR* out, const ConfirmExtras* extras) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  const PaperSizeUnit* unit = extras != nullptr ? extras->unit : nullptr;
  std::u16string solutions, item, value, margin;
  if (!SolutionLines(module, ctx, data, &solutions, unit) || !NamesOf(module, ctx, test, &item, &value, unit)) {
    return FALSE;
  }
  if (extras != nullptr && extras->solutionsExtra != nullptr) solutions += extras->solutionsExtra;
  bool found = false;
  // The callback returns true even after a hit, so the walk still reads the remaining rules, and
  // one that cannot be read fails the whole text.
  const bool read = ForMatchedRules(ctx, data, [&](const DddConstraintsData& rule) {
    for (WORD c = 0; !found && c < rule.conditions.count; ++c) {
      const DDMID id = rule.conditions.items[c].item.ddmid;
      if (id != kMarginPosition && id != kConstMessageConfirmStaple) continue;
      ConstScalar current{};
      // The text shows the item's current setting, not the value in the condition. An item that
      // cannot be read is passed over and the search goes on, as it does when the name lookup
      // below fails.
      if (cnstUtil_ReadCurrent(ctx, id, &current) != kReadOk) continue;
      const auto raw = static_cast<DWORD>(current.number);
      const ConstItemValue v{id, current.type, &raw};
      found = ItemName(module, ctx, id, &v, &margin);
    }
    return true;
  });
  if (!read || !found) return FALSE;
  const OrderedArg args[] = {item.c_str(), value.c_str(), margin.c_str(), solutions.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kMarginConflict, args);
}

// The tested value serves only to find the conflicts; the message itself gets the item's name and
// the conflict lines.
BOOL cnsMkMsg_ConfirmNotOpen(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                             const ConstData& data, LPWSTR* out, const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  std::u16string item, conflicts;
  if (!ItemName(module, ctx, test.id, nullptr, &item) || !ConflictLines(module, ctx, test, data, &conflicts, unit)) {
    return FALSE;
  }
  const OrderedArg args[] = {item.c_str(), conflicts.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kNotOpen, args);
}

BOOL cnsMkMsg_ConfirmMixStaplePunch(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                                    SHORT action, LPWSTR* out, const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  if (action < 10 || action > 13) return FALSE;
  std::u16string item, value;
  if (!NamesOf(module, ctx, test, &item, &value, unit)) return FALSE;
  const OrderedArg args[] = {item.c_str(), value.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, action <= 11 ? kMixStaplePunch : kMixStaplePunchPositions, args);
}

BOOL cnsMkMsg_RangeOver(HINSTANCE module, const ConstContext& ctx, DDMID id, LPCWSTR text, LONG divisor,
                        BOOL noDecimals, WORD type, LONG smallest, LONG largest, LPWSTR* out) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  std::u16string item;
  if (text != nullptr && text[0] != u'\0') {
    item = text;
  } else if (!ItemName(module, ctx, id, nullptr, &item)) {
    return FALSE;
  }
  // Both bounds go through the same divisor and type so that they read alike: 25 and 400 with
  // divisor 100 become "0.25" and "4.00".
  const std::u16string low = local_ValueToString(noDecimals, divisor, type, smallest);
  const std::u16string high = local_ValueToString(noDecimals, divisor, type, largest);
  const OrderedArg args[] = {item.c_str(), low.c_str(), high.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kRangeOver, args);
}

BOOL cnsMkMsg_MakeConfirm40(HINSTANCE module, const ConstContext& ctx, DDMID id, LPWSTR* out) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  ConstScalar current{};
  std::u16string item, value;
  if (cnstUtil_ReadCurrent(ctx, id, &current) != kReadOk) return FALSE;
  const auto raw = static_cast<DWORD>(current.number);
  // ConstItemValue holds only a pointer, so text items point into current and the others at raw.
  // Both locals must outlive the ItemName call below.
  const ConstItemValue v{id, current.type, current.type == DdmTypeWStr ? static_cast<const void*>(current.text) : &raw};
  if (!ItemName(module, ctx, id, nullptr, &item) || !ItemName(module, ctx, id, &v, &value)) return FALSE;
  const OrderedArg args[] = {item.c_str(), value.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kCurrentValue, args);
}

// Copies the indexes of the matching rules into a private ConstData, so that SolutionLines sees
// those rules alone and the caller's data stays unchanged.
BOOL cnsMkMsg_MakeConfirm40EX(HINSTANCE module, const ConstContext& ctx, const ConstData& data, LPWSTR* out) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  ConstData solved{};
  // All three lists are set up although only rules7 is filled, because the whole structure goes to
  // SolutionLines and cnstUtil_ClearConstInfo.
  cnstUtil_Init(solved.rules7);
  cnstUtil_Init(solved.rules8);
  cnstUtil_Init(solved.related);
  bool ok = true;
  for (WORD i = 0; ok && i < data.rules7.array.count; ++i) {
    const WORD index = data.rules7.array.entries[i];
    DddRecordHeader* record = nullptr;
    ok = ddd_GetDataByIndexX(TRUE, ctx.ddd->main, ctx.ddd->linked, DDD_CAT_CONFLICT, index, &record) == DDD_OK;
    // action is masked because only part of it holds the kind. Testing ok first keeps a record
    // that was not read from being dereferenced.
    if (ok && (reinterpret_cast<DddConstraintsData*>(record)->action & kActionKindMask) == kActionSolvedConfirm) {
      ok = cnstUtil_Add(solved.rules7, index) == kConstOk;
    }
    // Runs before the loop tests ok again, so the record is released on a failed add too.
    if (record != nullptr) ddd_Free(&record);
  }
  std::u16string lines;
  ok = ok && solved.rules7.array.count != 0 && SolutionLines(module, ctx, solved, &lines);
  // Failures above only clear ok instead of returning, so this cleanup is reached on every path.
  // lines has its own storage and stays usable afterwards.
  cnstUtil_ClearConstInfo(&solved);
  if (!ok || lines.empty()) return FALSE;
  const OrderedArg args[] = {lines.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kSolvedSettings, args);
}

BOOL cnsMkMsg_ConfirmUpdatedDEVMODE(HINSTANCE module, const ConstContext& ctx, const WORD* changed, INT messageId,
                                    LPWSTR* out, const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  std::u16string lines;
  if (!ChangedLines(module, ctx, changed, &lines, unit)) return FALSE;
  // An empty listing skips the message even when an id is given, so the caller can tell "nothing
  // changed" from a failure by the empty text.
  if (lines.empty() || messageId == kBareListing) {
    *out = ListingBlock(lines);
    return *out != nullptr;
  }
  const OrderedArg args[] = {lines.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, static_cast<UINT>(messageId), args);
}

BOOL cnsMkMsg_MakePOSTERMessage(HINSTANCE module, const ConstContext& ctx, WORD kind, const ConstItemValue& test,
                                LPCWSTR itemName, LPCWSTR valueName, const WORD* involved, LPWSTR* out,
                                const PaperSizeUnit* unit) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  // The higher bits of kind play no part in choosing the text: 0x12 gives 2 and so message 714.
  const WORD text = kind & 0x0F;
  if (text >= std::size(kPosterTexts)) return FALSE;
  std::u16string lines;
  if (!ChangedLines(module, ctx, involved, &lines, unit)) return FALSE;
  // These two texts name no item, so they return before any name lookup; test and the name
  // overrides are not used for them.
  if (text >= 2) {
    const OrderedArg args[] = {lines.c_str()};
    return CnsMkMsg_MakeMsg(module, out, 0, kPosterTexts[text], args);
  }
  std::u16string item = itemName != nullptr ? itemName : u"", value = valueName != nullptr ? valueName : u"";
  // An override that is passed, even an empty one, suppresses the lookup. With neither an override
  // nor a value, the value insert stays empty.
  if (itemName == nullptr && !ItemName(module, ctx, test.id, nullptr, &item)) return FALSE;
  if (valueName == nullptr && test.value != nullptr && !ItemName(module, ctx, test.id, &test, &value, false, unit)) {
    return FALSE;
  }
  const OrderedArg args[] = {item.c_str(), value.c_str(), lines.c_str()};
  return CnsMkMsg_MakeMsg(module, out, 0, kPosterTexts[text], args);
}

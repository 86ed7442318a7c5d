/*
 * Judges what is typed into edits and turns number text into values. For a number,
 * uiEdit_ShownForm gives the flags and decimals of the current unit, and uiEditGetInputNumber
 * checks the characters when strict, then parses the text as fixed point or as a whole number. A
 * text goes through uiEditCheckText, which adds length limits to the same character check,
 * uiEditCheckChars. The records are constants shared by their users, so anything that depends on
 * the unit is returned by value and never written back.
 */
#include "framework/edit_info.h"

#include "framework/char_class.h"
#include "framework/ui_message.h"
#include "framework/ui_numbers.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr UiEditNum kWhole = {0, 0};
constexpr UiEditNum kWholeScaled = {0, 1};
constexpr UiEditNum kOneDecimal = {1, 0};

// Items shown as fixed point only in inches.
bool FixedPointInInches(DDMID id) { return id == 268 || id == 269 || id == 324; }

constexpr UINT kNumberClass1[] = {9219, 0};
constexpr UINT kNumberClass2[] = {9233, 0};
constexpr UiEditStr kNumberRule = {kNumberClass1, kNumberClass2, nullptr, nullptr, UI_EDIT_NO_MESSAGE, 0};

// Nine decimals keep the arithmetic in range: the fraction is at most 999999999, which fits a
// DWORD, and 4294967295 * 10^9 is about 4.3 * 10^18, below the int64_t limit of about 9.2 * 10^18.
// A tenth decimal would overflow.
constexpr LONG kMaxDecimals = 9;

// A class table of the resource module, freed with its owner.
struct TableFree {
  void operator()(BYTE* table) const { GlobalFree(table); }
};
using ClassTable = std::unique_ptr<BYTE, TableFree>;

// The table of a class list; false when a list is given but its table cannot be made.
bool LoadClass(HMODULE resource, const UINT* ids, UiCharClassKind kind, ClassTable* table) {
  // A null list leaves the table null, and uiEditCheckChars passes that null on to uiIsStr for the
  // class.
  if (ids == nullptr) return true;
  table->reset(local_GetCodeTable(resource, ids, kind));
  return *table != nullptr;
}

// Only the digits 0-9, at least one.
bool AllDigits(const std::string& text) {
  // An empty part fails, so ".5" and a lone "-" are refused for want of whole digits; "5." passes,
  // because the caller skips this test for an empty fraction.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// The number records name no class rule (third field null), since uiEditGetInputNumber applies
// kNumberRule to numbers itself.
const UiEditInfo EditInfoAppZoom = {0x0021, 5, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoBoxNumber = {0x0021, 3, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoClb = {0x0011, 2, nullptr, &kWholeScaled, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoNumSigned = {0x0011, 4, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoDlyHour = {0x0021, 2, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoDlyMinute = {0x0021, 2, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoSendTimeHour = {0x0021, 2, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoSendTimeMinute = {0x0021, 2, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoRelayStationID = {0x0021, 2, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoEspAngle = {0x0011, 3, nullptr, &kWholeScaled, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoNumMgn = {0x0421, 3, nullptr, &kWholeScaled, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoPaperMargin = {0x0461, 4, nullptr, &kOneDecimal, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoPrpPrintPosition = {0x0451, 5, nullptr, &kOneDecimal, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoZoom = {0x0021, 3, nullptr, &kWhole, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoCopies = {0x0021, 4, nullptr, &kWhole, UI_EDIT_CHECK_ALL};

// Starts from the record's own flags and decimals and replaces them only for a number in the
// length unit. Both flags are tested because the length-unit bit means keystroke validation when
// the edit holds text.
UiEditShownForm uiEdit_ShownForm(const UiEditInfo& info, DDMID id, SHORT unit) {
  UiEditShownForm form{info.flags, info.num != nullptr ? info.num->decimals : 0};
  if ((info.flags & UI_EDIT_NUMBER) == 0 || (info.flags & UI_EDIT_LENGTH_UNIT) == 0) return form;
  LONG decimals = 0;
  if (!uiGetMmInchDotPos(id, unit, &decimals)) return form;
  form.decimals = decimals;
  // For these items the unit also decides the parser: with the decimal flag cleared in
  // millimetres, uiEditGetInputNumber reads a whole number and not a fixed-point one.
  if (FixedPointInInches(id)) {
    form.flags = static_cast<WORD>(unit == 1 ? form.flags | UI_EDIT_DECIMAL : form.flags & ~UI_EDIT_DECIMAL);
  }
  return form;
}

namespace {

// The sign, the whole digits and the fraction digits of a fixed-point text; false for a second dot
// or a character that is no digit.
bool local_DevideFloatValueString(const char* text, bool* negative, std::string* whole, std::string* fraction) {
  std::string typed(text);
  *negative = !typed.empty() && typed[0] == '-';
  // One sign at most is removed, so "--5" leaves "-5", which then fails the digit test.
  if (!typed.empty() && (typed[0] == '-' || typed[0] == '+')) typed.erase(0, 1);
  const size_t point = typed.find('.');
  *whole = typed.substr(0, point);
  *fraction = point == std::string::npos ? std::string() : typed.substr(point + 1);
  if (fraction->find('.') != std::string::npos || !AllDigits(*whole)) return false;
  return fraction->empty() || AllDigits(*fraction);
}

// The fraction digits brought to the decimals: surplus digits refused or (UI_EDIT_DROP_DECIMALS)
// dropped, the first digit forced to 0 or 5 with UI_EDIT_HALF_STEPS, missing ones filled with zeros.
bool local_RoundValue(std::string* fraction, LONG decimals, WORD flags) {
  // Surplus digits are cut, not rounded: with one decimal, "29" becomes "2" when dropping is
  // allowed.
  if (fraction->size() > static_cast<size_t>(decimals)) {
    if ((flags & UI_EDIT_DROP_DECIMALS) == 0) return false;
    fraction->resize(static_cast<size_t>(decimals));
  }
  // Steps go downwards: with one decimal 12.3 becomes 12.0 and 12.7 becomes 12.5. This runs before
  // the zeros are added, so an empty fraction has no first digit to look at.
  if ((flags & UI_EDIT_HALF_STEPS) != 0 && !fraction->empty()) {
    const char first = (*fraction)[0];
    if (first >= '1' && first <= '4') (*fraction)[0] = '0';
    if (first >= '6' && first <= '9') (*fraction)[0] = '5';
  }
  // Padding gives each digit its place value: "5" with two decimals becomes "50", so 1.5 is
  // counted as 150 hundredths and not as 105.
  fraction->resize(static_cast<size_t>(decimals), '0');
  return true;
}

}  // namespace

// Joins the whole and fraction digits as one scaled integer: "-1.25" with two decimals gives 1 *
// 100 + 25 = 125, then -125. *value is written only on success.
BOOL uiEditGetFloatData(LPCSTR text, LONG* value, LONG decimals, WORD flags) {
  if (text == nullptr || value == nullptr || decimals < 0 || decimals > kMaxDecimals) return FALSE;
  bool negative = false;
  std::string whole, fraction;
  if (!local_DevideFloatValueString(text, &negative, &whole, &fraction) || !local_RoundValue(&fraction, decimals, flags)) {
    return FALSE;
  }
  DWORD wholeValue = 0;
  DWORD fractionValue = 0;
  if (!uiComAtoDW(whole.c_str(), &wholeValue)) return FALSE;
  // With no decimals the fraction is empty by now, and its value stays 0 without a parse.
  if (!fraction.empty() && !uiComAtoDW(fraction.c_str(), &fractionValue)) return FALSE;
  int64_t scale = 1;
  for (LONG i = 0; i < decimals; ++i) scale *= 10;
  // The 64-bit product keeps an excess visible to the range test: 5000000 with three decimals is
  // 5000000000, which would wrap in 32 bits.
  int64_t magnitude = static_cast<int64_t>(wholeValue) * scale + fractionValue;
  if (negative) magnitude = -magnitude;
  // A minus sign selects the signed range even for an unsigned item. An unsigned result above
  // 2147483647 is returned as its bit pattern, so 4294967295 arrives in the LONG as -1 and the
  // caller must read it as a DWORD.
  const bool fits = negative || (flags & UI_EDIT_SIGNED) != 0 ? magnitude >= INT32_MIN && magnitude <= INT32_MAX
                                                                 : magnitude <= UINT32_MAX;
  if (!fits) return FALSE;
  *value = static_cast<LONG>(static_cast<DWORD>(magnitude));
  return TRUE;
}

int uiEditGetInputNumber(HMODULE resource, const UiTextMarks& marks, const UiEditShownForm& form, LPCWSTR text,
                         BOOL strict, LONG* value) {
  if (text == nullptr || value == nullptr) return UI_EDIT_FAILED;
  // Without strict only the character check is left out; text that the parser cannot read is still
  // refused below.
  if (strict) {
    const int chars = uiEditCheckChars(resource, marks, &kNumberRule, text, form.flags, form.decimals);
    if (chars != UI_EDIT_VALID) return chars;
  }
  const std::string ansi = kvt::codepage::ToMultiByte(std::u16string_view(text));
  if ((form.flags & UI_EDIT_DECIMAL) != 0) {
    return uiEditGetFloatData(ansi.c_str(), value, form.decimals, form.flags) ? UI_EDIT_VALID : UI_EDIT_INVALID;
  }
  DWORD parsed = 0;
  if (!uiComAtoDW(ansi.c_str(), &parsed)) return UI_EDIT_INVALID;
  // A signed item takes 32-bit signed values only: 2147483648 and above are no such value.
  if ((form.flags & UI_EDIT_SIGNED) != 0 && ansi[0] != '-' && parsed > static_cast<DWORD>(INT32_MAX)) {
    return UI_EDIT_INVALID;
  }
  *value = static_cast<LONG>(parsed);
  return UI_EDIT_VALID;
}

// Loads the rule's tables afresh for each call; the ClassTable owners free them on every return,
// also when a later class fails to load.
int uiEditCheckChars(HMODULE resource, const UiTextMarks& marks, const UiEditStr* rule, LPCWSTR text, DWORD flags,
                     int decimals) {
  if (text == nullptr) return UI_EDIT_FAILED;
  ClassTable allowed1, allowed2, forbidden1, forbidden2;
  if (rule != nullptr &&
      (!LoadClass(resource, rule->allowed1, UiCharClassKind::kAllowed1Byte, &allowed1) ||
       !LoadClass(resource, rule->allowed2, UiCharClassKind::kAllowed2Byte, &allowed2) ||
       !LoadClass(resource, rule->forbidden1, UiCharClassKind::kForbidden1Byte, &forbidden1) ||
       !LoadClass(resource, rule->forbidden2, UiCharClassKind::kForbidden2Byte, &forbidden2))) {
    return UI_EDIT_FAILED;
  }
  // With a null rule all four tables are null, but the flags and decimals still apply.
  return uiIsStr(text, allowed1.get(), allowed2.get(), forbidden1.get(), forbidden2.get(), flags, decimals, marks)
             ? UI_EDIT_VALID
             : UI_EDIT_INVALID;
}

int uiEditCheckText(HMODULE resource, const UiTextMarks& marks, const UiEditInfo& info, LPCWSTR text, BOOL strict,
                    LONG minimum, LONG maximum) {
  if (text == nullptr) return UI_EDIT_FAILED;
  if (!strict) return UI_EDIT_VALID;
  // Must come before the character and length checks: an empty text has length 0 and would fail a
  // minimum of 1.
  if (text[0] == u'\0' && (info.flags & UI_EDIT_EMPTY_ALLOWED) != 0) return UI_EDIT_VALID;
  const int chars = uiEditCheckChars(resource, marks, info.str, text, info.flags, 0);
  if (chars != UI_EDIT_VALID) return chars;
  // Length is counted in bytes of the ANSI form, so a double-byte character uses up two of the
  // limit.
  const auto length = static_cast<LONG>(kvt::codepage::ToMultiByte(std::u16string_view(text)).size());
  if (length < minimum || length > maximum || length > static_cast<LONG>(info.limit)) return UI_EDIT_INVALID;
  return UI_EDIT_VALID;
}

// Tests the characters one by one with flags 0, so only the rule's classes decide and not the
// edit's sign, decimal or blank rules.
std::u16string uiEditRefusedCharacterText(HMODULE resource, const UiEditStr* rule, const std::u16string& text) {
  constexpr UINT kRefusedCharacter = 4735;
  constexpr int kRefusedCharacterChars = 128;
  UiTextMarks marks{};
  if (rule == nullptr || !uiLoadTextMarks(resource, &marks)) return {};
  for (size_t i = 0; i < text.size(); ++i) {
    // A surrogate pair is tested and shown as one character; half of it would not be valid text.
    // The step below adds count - 1 so that the loop's own increment passes the whole pair.
    const size_t count = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
    const std::u16string one = text.substr(i, count);
    i += count - 1;
    // A table that fails to load gives UI_EDIT_FAILED, which must not blame the character, so only
    // UI_EDIT_INVALID stops the search.
    if (uiEditCheckChars(resource, marks, rule, one.c_str(), 0, 0) != UI_EDIT_INVALID) continue;
    LPWSTR named = nullptr;
    std::u16string sentence;
    if (uiMakeMsg(nullptr, &named, kRefusedCharacterChars, kRefusedCharacter, one.c_str()) && named != nullptr) {
      sentence = u"\n\n" + std::u16string(named);
    }
    // Runs whether or not the message was made; GlobalFree accepts null.
    GlobalFree(named);
    return sentence;
  }
  return {};
}

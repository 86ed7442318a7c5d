// The typed-input rules of edit controls (and of editable combo boxes): what an edit holds (number
// or text), its limit, character classes, decimals and when its input is checked strictly; the
// number records every build shares; and the checks and parsing of typed input.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/ui_services/ui_control_rows.h"
#include "framework/typed_text.h"

#include <string>

// Flags beyond those of typed_text.h.
inline constexpr WORD UI_EDIT_TEXT = UI_EDITF_TEXT;
inline constexpr WORD UI_EDIT_DROP_DECIMALS = UI_EDITF_LOOSE;         // numbers: surplus decimals dropped
inline constexpr WORD UI_EDIT_LENGTH_UNIT = UI_EDITF_LENGTH_UNIT;     // numbers: in the sheet's length unit
inline constexpr WORD UI_EDIT_VALIDATE_KEYS = UI_EDITF_LENGTH_UNIT;   // texts: every keystroke validated
inline constexpr WORD UI_EDIT_HALF_STEPS = UI_EDITF_HALF_STEP;        // numbers: the first decimal is 0 or 5
inline constexpr WORD UI_EDIT_PASSWORD = UI_EDITF_SCRAMBLED;          // texts: through the password scrambler

// Check-mask bits: the events whose validation is strict.
inline constexpr WORD UI_EDIT_CHECK_KILLACTIVE = 0x04;
inline constexpr WORD UI_EDIT_CHECK_KILLFOCUS = 0x08;
inline constexpr WORD UI_EDIT_CHECK_CHILDOK = 0x10;
inline constexpr WORD UI_EDIT_CHECK_RESET = 0x20;
inline constexpr WORD UI_EDIT_CHECK_ALL = 0xFFFF;

// No message for a refused text.
inline constexpr LONG UI_EDIT_NO_MESSAGE = -3;

// The records (UiEditInfo, UiEditStr, UiEditNum, UiEditTbl) are the data core's: they are shared by
// rows and sheets and never written; what a length-unit edit shows in the current unit is worked
// out per window (uiEdit_ShownForm).

// The number edits every build has.
extern const UiEditInfo EditInfoAppZoom, EditInfoBoxNumber, EditInfoClb, EditInfoNumSigned, EditInfoDlyHour,
    EditInfoDlyMinute, EditInfoSendTimeHour, EditInfoSendTimeMinute, EditInfoRelayStationID, EditInfoEspAngle,
    EditInfoNumMgn, EditInfoPaperMargin, EditInfoPrpPrintPosition, EditInfoZoom;
// The printer variant's copies edit (its length follows the item's largest value at activation).
extern const UiEditInfo EditInfoCopies;

// How one window shows a number edit: its flags and decimals in the sheet's display unit.
struct UiEditShownForm {
  WORD flags;
  LONG decimals;
};
// The shown form of info for item id in unit (0 millimetres, 1 inches): items 268, 269 and 324 are
// fixed point only in inches; every length item takes the decimals of its unit. The record itself is
// never changed.
UiEditShownForm uiEdit_ShownForm(const UiEditInfo& info, DDMID id, SHORT unit);

// A fixed-point text (ANSI, '.' as the point, an optional leading '-') as a whole number of
// 10^-decimals units, worked in 64 bits. More fraction digits than decimals are refused, or dropped
// with UI_EDIT_DROP_DECIMALS; UI_EDIT_HALF_STEPS makes the first decimal 0 or 5. A value that does
// not fit 32 bits (signed with UI_EDIT_SIGNED or a minus sign, else unsigned) is refused. 1 with
// *value set.
BOOL uiEditGetFloatData(LPCSTR text, LONG* value, LONG decimals, WORD flags);

// Results of the input checks.
inline constexpr int UI_EDIT_VALID = 0;
inline constexpr int UI_EDIT_INVALID = -2;
inline constexpr int UI_EDIT_FAILED = -1;

// The number typed into an edit (shown form): when strict, only characters of the number classes
// (strings 9219 and 9233) and the edit's sign and decimal rules. An invalid number is refused as
// such (UI_EDIT_INVALID), never turned into a value: the caller shows the item's range message.
int uiEditGetInputNumber(HMODULE resource, const UiTextMarks& marks, const UiEditShownForm& form, LPCWSTR text,
                         BOOL strict, LONG* value);
// The characters of text by a rule's classes (null rule: any), the edit flags and decimals
// (uiIsStr); UI_EDIT_FAILED when a class of the rule cannot be loaded.
int uiEditCheckChars(HMODULE resource, const UiTextMarks& marks, const UiEditStr* rule, LPCWSTR text, DWORD flags,
                     int decimals);
// The sentence that names the first character of text a rule's classes refuse (string 4735, after a
// blank line), to follow a refusal's message; empty when the rule refuses none of them.
std::u16string uiEditRefusedCharacterText(HMODULE resource, const UiEditStr* rule, const std::u16string& text);
// A typed text: valid when not strict; when strict it must pass the edit's classes and flags and its
// ANSI length must lie in [minimum, maximum] and within the limit; with UI_EDIT_DROP_DECIMALS
// (empty allowed) an empty text is valid in any case.
int uiEditCheckText(HMODULE resource, const UiTextMarks& marks, const UiEditInfo& info, LPCWSTR text, BOOL strict,
                    LONG minimum, LONG maximum);

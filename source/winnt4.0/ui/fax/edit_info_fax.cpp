/*
 * Holds constant tables only. Each public rule joins a length limit and a check mask to a
 * UiEditStr, which in turn points to the lists of character classes and carries the number of the
 * refusal message. Several rules share one UiEditStr, so a change to a class list or message
 * reaches every edit built on it.
 */
#include "fax/edit_info_fax.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kEditInfoFaxDigits[] = {9219, 0};
constexpr UINT kDigitsLettersSpaceMarks[] = {9235, 9220, 9234, 9221, 0};
// The same classes as kDigitsLettersSpaceMarks with 9231 in front; this is the only difference
// between the company rule and the name rule.
constexpr UINT kLinesDigitsLettersSpaceMarks[] = {9231, 9235, 9220, 9234, 9221, 0};
constexpr UINT kLetters[] = {9220, 0};
constexpr UINT kDialDigits[] = {9229, 0};
constexpr UINT kShortNumberMarks[] = {9230, 0};
constexpr UINT kEditInfoFaxNoWide[] = {9233, 0};
constexpr UINT kWideNoSpace[] = {9232, 0};

constexpr WORD kEditInfoFaxAll = UI_EDIT_CHECK_ALL;

constexpr UiEditStr kEditInfoFaxBoxPassword = {kEditInfoFaxDigits, kEditInfoFaxNoWide, nullptr, nullptr, 5040, 0};
// Used for names and also for the sender's telephone and fax numbers, so narrowing it for one
// narrows it for the others.
constexpr UiEditStr kNames = {kDigitsLettersSpaceMarks, kWideNoSpace, nullptr, nullptr, 5006, 0};
constexpr UiEditStr kEditInfoFaxCompany = {kLinesDigitsLettersSpaceMarks, kWideNoSpace, nullptr, nullptr, 5006, 0};
constexpr UiEditStr kEditInfoFaxFcode = {kDialDigits, kEditInfoFaxNoWide, nullptr, nullptr, 5038, 0};
constexpr UiEditStr kEditInfoFaxFcodePassword = {kDialDigits, kEditInfoFaxNoWide, nullptr, nullptr, 5039, 0};
constexpr UiEditStr kEditInfoFaxBoxNumber = {kEditInfoFaxDigits, kEditInfoFaxNoWide, nullptr, nullptr, 4726, 0};
constexpr UiEditStr kEditInfoFaxMailAddress = {kLetters, kEditInfoFaxNoWide, nullptr, nullptr, 738, 0};
constexpr UiEditStr kEditInfoFaxSendNum = {kEditInfoFaxDigits, kEditInfoFaxNoWide, nullptr, nullptr, 5037, 0};
// 5012 is also the message the communication dialog shows for a badly formed list, so both checks
// refuse with the same text.
constexpr UiEditStr kShortNumber = {kShortNumberMarks, kEditInfoFaxNoWide, nullptr, nullptr, 5012, 0};

}  // namespace

const UiEditInfo EditInfoBoxPassword = {0x0202, 4, &kEditInfoFaxBoxPassword, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoCommonName = {0x0202, 28, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoCompany = {0x0202, 82, &kEditInfoFaxCompany, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoFcode = {0x0202, 20, &kEditInfoFaxFcode, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoFcodePassword = {0x0202, 20, &kEditInfoFaxFcodePassword, nullptr, kEditInfoFaxAll};
// Differs from the other rules in its mask, which is not kEditInfoFaxAll.
const UiEditInfo EdtInfoStowelBoxNum = {0x0102, 3, &kEditInfoFaxBoxNumber, nullptr, 0x35};
const UiEditInfo EditInfoMailAddress = {0x0302, 128, &kEditInfoFaxMailAddress, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoName = {0x0202, 40, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoRegistName = {0x0202, 40, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoSenderName = {0x0202, 40, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoSenderCompany = {0x0202, 208, &kEditInfoFaxCompany, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoSenderTelNumber = {0x0202, 30, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoSenderFaxNumber = {0x0202, 30, &kNames, nullptr, kEditInfoFaxAll};
const UiEditInfo EditInfoSendNum = {0x0202, 4, &kEditInfoFaxSendNum, nullptr, kEditInfoFaxAll};
// 59 is the longest list uiScanShortNumbers accepts: 20 entries of 2 characters and 19 commas, 40
// + 19.
const UiEditInfo EditInfoShortNumber = {0x0202, 59, &kShortNumber, nullptr, kEditInfoFaxAll};

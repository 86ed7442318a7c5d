#include "fax/edit_info_fax.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kDigits[] = {9219, 0};
constexpr UINT kDigitsLettersSpaceMarks[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kLinesDigitsLettersSpaceMarks[] = {9231, 9235, 9220, 9234, 9221, 0};
constexpr UINT kLetters[] = {9220, 0};
constexpr UINT kDialDigits[] = {9229, 0};
constexpr UINT kShortNumberMarks[] = {9230, 0};
constexpr UINT kNoWide[] = {9233, 0};
constexpr UINT kWideNoSpace[] = {9232, 0};

constexpr WORD kAll = UI_EDIT_CHECK_ALL;

constexpr UiEditStr kBoxPassword = {kDigits, kNoWide, nullptr, nullptr, 5040, 0};
constexpr UiEditStr kNames = {kDigitsLettersSpaceMarks, kWideNoSpace, nullptr, nullptr, 5006, 0};
constexpr UiEditStr kCompany = {kLinesDigitsLettersSpaceMarks, kWideNoSpace, nullptr, nullptr, 5006, 0};
constexpr UiEditStr kFcode = {kDialDigits, kNoWide, nullptr, nullptr, 5038, 0};
constexpr UiEditStr kFcodePassword = {kDialDigits, kNoWide, nullptr, nullptr, 5039, 0};
constexpr UiEditStr kBoxNumber = {kDigits, kNoWide, nullptr, nullptr, 4726, 0};
constexpr UiEditStr kMailAddress = {kLetters, kNoWide, nullptr, nullptr, 738, 0};
constexpr UiEditStr kSendNum = {kDigits, kNoWide, nullptr, nullptr, 5037, 0};
constexpr UiEditStr kShortNumber = {kShortNumberMarks, kNoWide, nullptr, nullptr, 5012, 0};

}  // namespace

const UiEditInfo EditInfoBoxPassword = {0x0202, 4, &kBoxPassword, nullptr, kAll};
const UiEditInfo EditInfoCommonName = {0x0202, 28, &kNames, nullptr, kAll};
const UiEditInfo EditInfoCompany = {0x0202, 82, &kCompany, nullptr, kAll};
const UiEditInfo EditInfoFcode = {0x0202, 20, &kFcode, nullptr, kAll};
const UiEditInfo EditInfoFcodePassword = {0x0202, 20, &kFcodePassword, nullptr, kAll};
const UiEditInfo EdtInfoStowelBoxNum = {0x0102, 3, &kBoxNumber, nullptr, 0x35};
const UiEditInfo EditInfoMailAddress = {0x0302, 128, &kMailAddress, nullptr, kAll};
const UiEditInfo EditInfoName = {0x0202, 40, &kNames, nullptr, kAll};
const UiEditInfo EditInfoRegistName = {0x0202, 40, &kNames, nullptr, kAll};
const UiEditInfo EditInfoSenderName = {0x0202, 40, &kNames, nullptr, kAll};
const UiEditInfo EditInfoSenderCompany = {0x0202, 208, &kCompany, nullptr, kAll};
const UiEditInfo EditInfoSenderTelNumber = {0x0202, 30, &kNames, nullptr, kAll};
const UiEditInfo EditInfoSenderFaxNumber = {0x0202, 30, &kNames, nullptr, kAll};
const UiEditInfo EditInfoSendNum = {0x0202, 4, &kSendNum, nullptr, kAll};
const UiEditInfo EditInfoShortNumber = {0x0202, 59, &kShortNumber, nullptr, kAll};

#include "pages/device/device_edit_info.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kDigits[] = {9219, 0};
constexpr UINT kDigitsLetters[] = {9235, 9220, 0};
constexpr UINT kDigitsLettersMarks[] = {9235, 9220, 9221, 0};
constexpr UINT kAddressDigits[] = {9225, 0};
constexpr UINT kLineDigits[] = {9228, 0};
constexpr UINT kLineMarks[] = {9238, 0};
constexpr UINT kSimpleLineDigits[] = {9285, 0};
constexpr UINT kNoWide[] = {9233, 0};
constexpr UINT kWide[] = {9222, 0};

constexpr WORD kAll = UI_EDIT_CHECK_ALL;
constexpr WORD kText = UI_EDIT_TEXT;
constexpr WORD kEmpty = UI_EDIT_EMPTY_ALLOWED;
constexpr WORD kNoBlank = UI_EDIT_NO_BLANK_ONLY;

constexpr UiEditStr kAccountID = {kDigitsLetters, kNoWide, nullptr, nullptr, 738, 0};
constexpr UiEditStr kDigitsPassword = {kDigits, kNoWide, nullptr, nullptr, 743, 0};
constexpr UiEditStr kMarkedText = {kDigitsLettersMarks, kWide, nullptr, nullptr, 425, 0};
constexpr UiEditStr kNetworkAddress = {kAddressDigits, kNoWide, nullptr, nullptr, UI_EDIT_NO_MESSAGE, 0};
constexpr UiEditStr kOutsideNumber = {kLineDigits, kNoWide, kLineMarks, nullptr, 5030, 0};
constexpr UiEditStr kExtensionNumber = {kLineDigits, kNoWide, kLineMarks, nullptr, 5031, 0};
constexpr UiEditStr kSimpleOutsideNumber = {kSimpleLineDigits, kNoWide, nullptr, nullptr, 5196, 0};
constexpr UiEditStr kSimpleExtensionNumber = {kSimpleLineDigits, kNoWide, nullptr, nullptr, 5197, 0};

}  // namespace

const UiEditInfo EditInfoAccountID = {kText | kEmpty, 32, &kAccountID, nullptr, kAll};
const UiEditInfo EditInfoChargeUserID = {kText | kEmpty | kNoBlank, 24, &kMarkedText, nullptr, kAll};
const UiEditInfo EditInfoChargeUserIDPassword = {kText | kEmpty | UI_EDIT_VALIDATE_KEYS | UI_EDIT_PASSWORD, 12,
                                                 &kDigitsPassword, nullptr, kAll};
const UiEditInfo EditInfoConfirmUserIDPassword = {kText | kEmpty, 12, &kAccountID, nullptr, kAll};
const UiEditInfo EditInfoConfirmUserIDPasswordScrambled = {kText | kEmpty | UI_EDIT_PASSWORD, 12, &kAccountID,
                                                           nullptr, kAll};
const UiEditInfo EditInfoJobOwnerPassword = {kText | kEmpty, 12, &kDigitsPassword, nullptr, kAll};
const UiEditInfo EditInfoJobOwnerPasswordScrambled = {kText | kEmpty | UI_EDIT_PASSWORD, 12, &kDigitsPassword,
                                                      nullptr, kAll};
const UiEditInfo EditInfoOwnerName = {kText | kNoBlank, 31, &kMarkedText, nullptr, kAll};
const UiEditInfo EditInfoOwnerNameQMR = {kText | kEmpty, 31, &kMarkedText, nullptr, kAll};
const UiEditInfo EditInfoNetworkAddress = {kText, 22, &kNetworkAddress, nullptr, 0};
const UiEditInfo EditInfoPaperKindName = {kText | kEmpty | kNoBlank, 24, &kMarkedText, nullptr, kAll};
const UiEditInfo EditInfoOutsideNumber[2] = {{kText | kEmpty, 5, &kOutsideNumber, nullptr, kAll},
                                             {kText | kEmpty, 5, &kSimpleOutsideNumber, nullptr, kAll}};
const UiEditInfo EditInfoExtensionNumber[2] = {{kText | kEmpty, 5, &kExtensionNumber, nullptr, kAll},
                                               {kText | kEmpty, 5, &kSimpleExtensionNumber, nullptr, kAll}};

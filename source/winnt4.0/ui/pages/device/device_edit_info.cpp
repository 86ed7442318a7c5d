/*
 * Holds constant rules for typed text and has no code that runs. A public record joins flags, a
 * length limit, a string rule and the checks to make; the string rule points to zero-ended lists
 * of string IDs and names a message. Several records share one string rule, so a change to a rule
 * reaches all of its users. The device handlers pick among the records by address or by index.
 */
#include "pages/device/device_edit_info.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kDeviceEditInfoDigits[] = {9219, 0};
constexpr UINT kDigitsLetters[] = {9235, 9220, 0};
constexpr UINT kDeviceEditInfoDigitsLettersMarks[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kAddressDigits[] = {9225, 0};
constexpr UINT kLineDigits[] = {9228, 0};
constexpr UINT kLineMarks[] = {9238, 0};
constexpr UINT kSimpleLineDigits[] = {9285, 0};
constexpr UINT kDeviceEditInfoNoWide[] = {9233, 0};
constexpr UINT kDeviceEditInfoWide[] = {9222, 0};

constexpr WORD kDeviceEditInfoAll = UI_EDIT_CHECK_ALL;
constexpr WORD kDeviceEditInfoText = UI_EDIT_TEXT;
constexpr WORD kDeviceEditInfoEmpty = UI_EDIT_EMPTY_ALLOWED;
constexpr WORD kNoBlank = UI_EDIT_NO_BLANK_ONLY;

// The fifth value is the message number for this rule, or UI_EDIT_NO_MESSAGE where none is to be
// shown, as in the network address rule.
constexpr UiEditStr kDeviceEditInfoAccountID = {kDigitsLetters, kDeviceEditInfoNoWide, nullptr, nullptr, 738, 0};
constexpr UiEditStr kDigitsPassword = {kDeviceEditInfoDigits, kDeviceEditInfoNoWide, nullptr, nullptr, 743, 0};
constexpr UiEditStr kMarkedText = {kDeviceEditInfoDigitsLettersMarks, kDeviceEditInfoWide, nullptr, nullptr, 425, 0};
constexpr UiEditStr kDeviceEditInfoNetworkAddress = {kAddressDigits, kDeviceEditInfoNoWide, nullptr, nullptr, UI_EDIT_NO_MESSAGE, 0};
// The line number rules carry a further list, kLineMarks. Their simple counterparts below use
// another digit list, have no marks and name other messages.
constexpr UiEditStr kDeviceEditInfoOutsideNumber = {kLineDigits, kDeviceEditInfoNoWide, kLineMarks, nullptr, 5030, 0};
constexpr UiEditStr kDeviceEditInfoExtensionNumber = {kLineDigits, kDeviceEditInfoNoWide, kLineMarks, nullptr, 5031, 0};
constexpr UiEditStr kSimpleOutsideNumber = {kSimpleLineDigits, kDeviceEditInfoNoWide, nullptr, nullptr, 5196, 0};
constexpr UiEditStr kSimpleExtensionNumber = {kSimpleLineDigits, kDeviceEditInfoNoWide, nullptr, nullptr, 5197, 0};

}  // namespace

const UiEditInfo EditInfoAccountID = {kDeviceEditInfoText | kDeviceEditInfoEmpty, 32, &kDeviceEditInfoAccountID, nullptr, kDeviceEditInfoAll};
// Empty text and blank-only text are separate cases: the first has its own permission flag, the
// second is ruled out by kNoBlank.
const UiEditInfo EditInfoChargeUserID = {kDeviceEditInfoText | kDeviceEditInfoEmpty | kNoBlank, 24, &kMarkedText, nullptr, kDeviceEditInfoAll};
// The one record here that sets UI_EDIT_VALIDATE_KEYS.
const UiEditInfo EditInfoChargeUserIDPassword = {kDeviceEditInfoText | kDeviceEditInfoEmpty | UI_EDIT_VALIDATE_KEYS | UI_EDIT_PASSWORD, 12,
                                                 &kDigitsPassword, nullptr, kDeviceEditInfoAll};
// Uses the account ID rule with its digit and letter lists and message 738, unlike the other
// passwords, which use the digit rule and message 743.
const UiEditInfo EditInfoConfirmUserIDPassword = {kDeviceEditInfoText | kDeviceEditInfoEmpty, 12, &kDeviceEditInfoAccountID, nullptr, kDeviceEditInfoAll};
// Differs from the record above by the password flag alone. ScrambledRecord pairs the two by
// address, so limit and rule should be changed in both.
const UiEditInfo EditInfoConfirmUserIDPasswordScrambled = {kDeviceEditInfoText | kDeviceEditInfoEmpty | UI_EDIT_PASSWORD, 12, &kDeviceEditInfoAccountID,
                                                           nullptr, kDeviceEditInfoAll};
const UiEditInfo EditInfoJobOwnerPassword = {kDeviceEditInfoText | kDeviceEditInfoEmpty, 12, &kDigitsPassword, nullptr, kDeviceEditInfoAll};
const UiEditInfo EditInfoJobOwnerPasswordScrambled = {kDeviceEditInfoText | kDeviceEditInfoEmpty | UI_EDIT_PASSWORD, 12, &kDigitsPassword,
                                                      nullptr, kDeviceEditInfoAll};
// Has no empty permission, which the QMR record below does have. The limit of 31 is a starting
// value: uiInitConstDetailSetForEdit may put another into its own copy.
const UiEditInfo EditInfoOwnerName = {kDeviceEditInfoText | kNoBlank, 31, &kMarkedText, nullptr, kDeviceEditInfoAll};
const UiEditInfo EditInfoOwnerNameQMR = {kDeviceEditInfoText | kDeviceEditInfoEmpty, 31, &kMarkedText, nullptr, kDeviceEditInfoAll};
// The only record whose last value is 0 instead of UI_EDIT_CHECK_ALL.
const UiEditInfo EditInfoNetworkAddress = {kDeviceEditInfoText, 22, &kDeviceEditInfoNetworkAddress, nullptr, 0};
const UiEditInfo EditInfoPaperKindName = {kDeviceEditInfoText | kDeviceEditInfoEmpty | kNoBlank, 24, &kMarkedText, nullptr, kDeviceEditInfoAll};
// The index is the result of uiDeviceFaxControllerKind, 0 or 1. uiEditNumForFaxCont gets the
// address of the first element and steps from it, so the two records must stay adjacent and in
// this order.
const UiEditInfo EditInfoOutsideNumber[2] = {{kDeviceEditInfoText | kDeviceEditInfoEmpty, 5, &kDeviceEditInfoOutsideNumber, nullptr, kDeviceEditInfoAll},
                                             {kDeviceEditInfoText | kDeviceEditInfoEmpty, 5, &kSimpleOutsideNumber, nullptr, kDeviceEditInfoAll}};
const UiEditInfo EditInfoExtensionNumber[2] = {{kDeviceEditInfoText | kDeviceEditInfoEmpty, 5, &kDeviceEditInfoExtensionNumber, nullptr, kDeviceEditInfoAll},
                                               {kDeviceEditInfoText | kDeviceEditInfoEmpty, 5, &kSimpleExtensionNumber, nullptr, kDeviceEditInfoAll}};

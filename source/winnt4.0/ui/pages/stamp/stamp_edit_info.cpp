/*
 * Defines the length limits and character rules for the text typed into the stamp and form edits,
 * each rule pairing a UiEditInfo with a UiEditStr.
 */
#include "pages/stamp/stamp_edit_info.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kStampEditInfoDigitsLettersMarks[] = {9235, 9220, 9221, 0};
// Both form names use this list where the folder uses kStampEditInfoWide; that is what separates
// their rules from the folder's.
constexpr UINT kStampEditInfoNoWide[] = {9233, 0};
constexpr UINT kStampEditInfoWide[] = {9222, 0};
constexpr UINT kFileNameMarks[] = {9237, 0};

// Names no class lists, so the stamp name and text differ in length alone, 32 against 64.
constexpr UiEditStr kAnyText = {nullptr, nullptr, nullptr, nullptr, 425, 0};
constexpr UiEditStr kFolderText = {kStampEditInfoDigitsLettersMarks, kStampEditInfoWide, nullptr, nullptr, 425, 0};
constexpr UiEditStr kStampEditInfoFormRegName = {kStampEditInfoDigitsLettersMarks, kStampEditInfoNoWide, kFileNameMarks, nullptr, 447, 0};
constexpr UiEditStr kStampEditInfoFormUseName = {kStampEditInfoDigitsLettersMarks, kStampEditInfoNoWide, nullptr, nullptr, 445, 0};

}  // namespace

const UiEditInfo EditInfoEspStampName = {0x0102, 32, &kAnyText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoEspStampString = {0x0102, 64, &kAnyText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoFormDirectory = {0x0002, 127, &kFolderText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoFormRegName = {0x0002, 8, &kStampEditInfoFormRegName, nullptr, 0};
const UiEditInfo EditInfoFormUseName = {0x0002, 8, &kStampEditInfoFormUseName, nullptr, 0};

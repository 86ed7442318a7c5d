#include "pages/stamp/stamp_edit_info.h"

namespace {

// Class lists (0-ended string IDs).
constexpr UINT kDigitsLettersMarks[] = {9235, 9220, 9221, 0};
constexpr UINT kNoWide[] = {9233, 0};
constexpr UINT kWide[] = {9222, 0};
constexpr UINT kFileNameMarks[] = {9237, 0};

constexpr UiEditStr kAnyText = {nullptr, nullptr, nullptr, nullptr, 425, 0};
constexpr UiEditStr kFolderText = {kDigitsLettersMarks, kWide, nullptr, nullptr, 425, 0};
constexpr UiEditStr kFormRegName = {kDigitsLettersMarks, kNoWide, kFileNameMarks, nullptr, 447, 0};
constexpr UiEditStr kFormUseName = {kDigitsLettersMarks, kNoWide, nullptr, nullptr, 445, 0};

}  // namespace

const UiEditInfo EditInfoEspStampName = {0x0102, 32, &kAnyText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoEspStampString = {0x0102, 64, &kAnyText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoFormDirectory = {0x0002, 127, &kFolderText, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoFormRegName = {0x0002, 8, &kFormRegName, nullptr, 0};
const UiEditInfo EditInfoFormUseName = {0x0002, 8, &kFormUseName, nullptr, 0};

/*
 * Maps user-defined paper slots to paper ids and back, and builds their default names. The ids
 * form two separate runs, so both directions handle each run with its own offset and must be
 * changed together.
 */
#include "core/util/user_paper.h"

#include "core/util/resource_service.h"
#include "platform/res/resource.h"

#include <algorithm>
#include <string>

namespace {

constexpr WORD kFirstRun = 262;   // slots 0-4
constexpr WORD kSecondRun = 287;  // slots 5-19
constexpr WORD kFirstRunSlots = 5;
constexpr WORD kFirstSizeItem = 0x1701;
// The range spans 40 items, two for each of the 20 slots.
constexpr WORD kLastSizeItem = 0x1728;
constexpr UINT kDefaultNameString = 16;
constexpr INT kDefaultNameChars = 31;
constexpr const char16_t* kBuiltInName = u"ユーザー定義";

}  // namespace

BOOL qvLib_IsUsrDefPaper(WORD paperId) { return qvLib_GetUsrDefPapIndex(paperId) != kUsrDefPapNone; }

BOOL qvLib_IsUsrDefPapSizeDdmId(WORD ddmId) { return ddmId >= kFirstSizeItem && ddmId <= kLastSizeItem; }

WORD qvLib_GetUsrDefPapIndex(WORD paperId) {
  if (paperId >= kFirstRun && paperId < kFirstRun + kFirstRunSlots) return static_cast<WORD>(paperId - kFirstRun);
  if (paperId >= kSecondRun && paperId < kSecondRun + (kUsrDefPapCount - kFirstRunSlots)) {
    // Id 290 is the fourth of the second run: 290 - 287 + 5 = slot 8. qvLib_GetUsrDefPapID
    // reverses it: 287 + 8 - 5 = 290.
    return static_cast<WORD>(paperId - kSecondRun + kFirstRunSlots);
  }
  return kUsrDefPapNone;
}

WORD qvLib_GetUsrDefPapID(WORD slot) {
  if (slot < kFirstRunSlots) return static_cast<WORD>(kFirstRun + slot);
  if (slot < kUsrDefPapCount) return static_cast<WORD>(kSecondRun + slot - kFirstRunSlots);
  return kUsrDefPapNone;
}

BOOL qvLib_GetUsrDefPap_DefaultName(WORD slot, LPWSTR text, DWORD textChars) {
  if (text == nullptr || textChars == 0) return FALSE;
  WCHAR name[kDefaultNameChars + 1] = {};
  if (resource_LoadString(kDefaultNameString, name, kDefaultNameChars + 1) == 0) {
    // copy writes no NUL; the zero-filled array, one character longer than the limit, supplies it.
    std::u16string(kBuiltInName).copy(name, kDefaultNameChars);
  }
  // The digits are built from the lowest up, each inserted in front, so slot 9 yields "10".
  const std::u16string formatted = std::u16string(name) + [](unsigned value) {
    std::u16string digits;
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
      value /= 10;
    } while (value != 0);
    return digits;
  }(slot + 1u);
  const size_t length = std::min<size_t>(formatted.size(), textChars - 1);
  formatted.copy(text, length);
  text[length] = u'\0';
  return TRUE;
}

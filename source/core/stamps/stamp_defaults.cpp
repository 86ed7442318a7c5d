/*
 * Builds the default stamp, the six built-in stamps and the default header font from a constant
 * table of string resource ids. Nothing is cached: each request loads the strings again, so names,
 * texts and font numbers follow the resource module in use. SetValueStampInfo turns one table row
 * into a full record, and the lookup and the name list both work on such records. stamp_store.cpp
 * uses the same rows to fill a new user key and as a fallback when that key cannot be opened.
 */
#include "core/stamps/stamp_info.h"

#include "core/util/codepage_util.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string_view>

namespace {

constexpr char16_t kUndefined[] = u"Undefined";
// The id of a string holding the character set number, not the number itself; every font row
// shares it.
constexpr UINT kCharSetString = 1790;
constexpr BYTE kFontQuality = 2;

// A resource string of at most maxChars characters, or "Undefined" when it is missing or empty.
void StampDefaultsLoadText(UINT id, WCHAR* out, DWORD maxChars) {
  // The buffer must hold maxChars + 1 characters, and at least the ten of "Undefined" with its
  // NUL. Clearing it all leaves no stray bytes in records that are later stored and compared
  // whole.
  std::memset(out, 0, (maxChars + 1) * sizeof(WCHAR));
  HINSTANCE resources = resource_get_hInstance();
  if (resources == nullptr || LoadStringW(resources, id, out, static_cast<INT>(maxChars + 1)) <= 0) {
    std::memcpy(out, kUndefined, sizeof kUndefined);
  }
}

LONG LoadNumber(UINT id) {
  // Eleven characters and a NUL, just enough for "-2147483648". A missing or empty string counts
  // as 0.
  WCHAR text[12] = {};
  HINSTANCE resources = resource_get_hInstance();
  if (resources == nullptr || LoadStringW(resources, id, text, 12) <= 0) return 0;
  return qvLib_atoi(text);
}

constexpr StampFontRow Font(UINT height, UINT escapement, UINT orientation, LONG weight, UINT face) {
  return StampFontRow{height, 0, escapement, orientation, weight, kCharSetString, kFontQuality, face};
}

}  // namespace

// The position codes are read as in wml_create_wmc: 0x0202 is centre and middle, 0x0301 is right
// and top. Frame 1 is a rectangle, 2 an ellipse.
const StampDefaultRow kStampDefaultRows[kBuiltInStamps + 1] = {
    {1791, 1792, 0x33FF, 1, 1, 0, 0x0202, 0, Font(5149, 5158, 5159, 700, 1793)},
    {1794, 1795, 0x33FF, 1, 1, 2, 0x0202, 0, Font(5150, 5160, 5161, 0, 1796)},
    {1797, 1798, 0x33FF, 1, 0, 1, 0x0301, 0, Font(5151, 5162, 5163, 700, 1799)},
    {1800, 1801, 0x33FF, 1, 0, 1, 0x0301, 0, Font(5152, 5164, 5165, 700, 1802)},
    {1803, 1804, 0x33FF, 1, 0, 1, 0x0301, 0, Font(5153, 5166, 5167, 700, 1805)},
    {1806, 1807, 0x33FF, 1, 1, 0, 0x0202, 0, Font(5154, 5168, 5169, 0, 1808)},
    {1809, 1810, 0x33FF, 1, 1, 0, 0x0202, 0, Font(5155, 5170, 5171, 0, 1811)},
};

void local_SetValueLogFontInfo(LOGFONTW* font, const StampFontRow& row) {
  std::memset(font, 0, sizeof *font);
  font->lfHeight = LoadNumber(row.heightString);
  font->lfWidth = row.width;
  font->lfEscapement = LoadNumber(row.escapementString);
  font->lfOrientation = LoadNumber(row.orientationString);
  font->lfWeight = row.weight;
  font->lfCharSet = static_cast<BYTE>(LoadNumber(row.charSetString));
  font->lfQuality = row.quality;
  StampDefaultsLoadText(row.faceString, font->lfFaceName, LF_FACESIZE - 1);
}

void SetDefaultHeaderLogFont(LOGFONTW* font) {
  local_SetValueLogFontInfo(font, Font(5156, 5172, 5173, 400, 1812));
}

void SetValueStampInfo(StampInfo* record, const StampDefaultRow& row) {
  std::memset(record, 0, sizeof *record);
  StampDefaultsLoadText(row.nameString, record->szName, kStampNameChars);
  StampDefaultsLoadText(row.textString, record->szText, kStampTextChars);
  record->dwFreeColor = row.freeColor;
  record->dwColor = row.color;
  record->dwFlags = row.flags;
  record->wFrame = row.frame;
  record->wPosition = row.position;
  record->dwFlags2 = row.flags2;
  local_SetValueLogFontInfo(&record->lfFont, row.font);
}

// The record serves as scratch space: each row is built in it until a name matches exactly, so
// after kStampKeyError it holds the last built-in stamp. Row 0 is not searched.
int local_GetDefaultStampInfo(LPCWSTR name, StampInfo* record) {
  if (name == nullptr || record == nullptr) return kStampMissing;
  for (DWORD row = 1; row <= kBuiltInStamps; ++row) {
    SetValueStampInfo(record, kStampDefaultRows[row]);
    if (std::u16string_view(record->szName) == name) return kStampOk;
  }
  return kStampKeyError;
}

BOOL _qvStamp_IsDefaultStamp(LPCWSTR name) {
  StampInfo record;
  return local_GetDefaultStampInfo(name, &record) == kStampOk;
}

// Two names of 5 and 7 characters would need 2 + 12 + 16 = 30 bytes. Unlike qvStamp_GetStampList,
// this copies nothing when the buffer is too small.
int local_GetDefaultStampNameList(LPWSTR buffer, DWORD* count, DWORD* size) {
  if (size == nullptr) return kStampMissing;
  DWORD needed = sizeof(WCHAR);  // the final NUL
  StampInfo names[kBuiltInStamps];
  for (DWORD row = 0; row < kBuiltInStamps; ++row) {
    SetValueStampInfo(&names[row], kStampDefaultRows[row + 1]);
    needed += static_cast<DWORD>((lstrlenW(names[row].szName) + 1) * sizeof(WCHAR));
  }
  if (count != nullptr) *count = kBuiltInStamps;
  // The caller's room must be read before *size is replaced by the size needed, which is reported
  // even when the buffer is missing or too small.
  const DWORD room = *size;
  *size = needed;
  if (buffer == nullptr) return kStampOk;
  if (room < needed) return kStampBufferTooSmall;
  for (DWORD row = 0; row < kBuiltInStamps; ++row) {
    const DWORD chars = static_cast<DWORD>(lstrlenW(names[row].szName)) + 1;
    std::memcpy(buffer, names[row].szName, chars * sizeof(WCHAR));
    buffer += chars;
  }
  *buffer = u'\0';
  return kStampOk;
}

/*
 * Stores chosen fields of a LOGFONTW through a caller-supplied writer, one table row at a time,
 * and collects the IDs written into a zero-terminated list. Separately, it creates the pair of
 * sample fonts for a given screen context.
 */
#include "font_items.h"

#include "platform/user/window.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <string_view>

#include <array>
#include <cstddef>

namespace kvt::preview {
namespace {

struct FontItemRow {
  DWORD stampId;
  DWORD headerId;
  DWORD type;  // 6 wide string, 8 unsigned byte, 10 32-bit integer
  DWORD size;
  std::size_t field;  // offset inside LOGFONTW
};

// The face name must stay in row 0, because the write loop skips it by index. Its size of 64 is
// LF_FACESIZE, 32 characters, times two bytes.
constexpr std::array<FontItemRow, 9> kFontItems = {{
    {0x131, 0x166, 6, 64, offsetof(LOGFONTW, lfFaceName)},
    {0x138, 0x16D, 8, 1, offsetof(LOGFONTW, lfUnderline)},
    {0x139, 0x16E, 8, 1, offsetof(LOGFONTW, lfStrikeOut)},
    {0x13A, 0x16F, 8, 1, offsetof(LOGFONTW, lfCharSet)},
    {0x13B, 0x170, 8, 1, offsetof(LOGFONTW, lfOutPrecision)},
    {0x13C, 0x171, 8, 1, offsetof(LOGFONTW, lfClipPrecision)},
    {0x13D, 0x172, 8, 1, offsetof(LOGFONTW, lfQuality)},
    {0x13E, 0x173, 8, 1, offsetof(LOGFONTW, lfPitchAndFamily)},
    {0x13F, 0x174, 10, 4, offsetof(LOGFONTW, lfWidth)},
}};

bool KeepsStoredFace(FontFaceKind kind) { return kind == 3 || kind == 4; }

}  // namespace

BOOL uiDspCom_SetFontNameInfo(const LOGFONTW& font, FontFaceKind faceKind, int setKind, const FontItemWriter& write,
                              WORD** list, int* count) {
  if (list == nullptr || count == nullptr) return FALSE;
  *list = nullptr;
  *count = 0;
  // Calling an empty std::function would throw, so it is refused along with unknown sets.
  if ((setKind != 1 && setKind != 2) || !write) return FALSE;
  // The copy lets the face name be terminated without touching the caller's font.
  LOGFONTW copy = font;
  copy.lfFaceName[LF_FACESIZE - 1] = L'\0';
  auto* ids = static_cast<WORD*>(GlobalAlloc(GPTR, kFontItemListSlots * sizeof(WORD)));
  if (ids == nullptr) return FALSE;
  int written = 0;
  for (std::size_t row = 0; row < kFontItems.size(); ++row) {
    if (row == 0 && KeepsStoredFace(faceKind)) continue;
    const FontItemRow& item = kFontItems[row];
    const DWORD id = setKind == 1 ? item.stampId : item.headerId;
    const BYTE* field = reinterpret_cast<const BYTE*>(&copy) + item.field;
    const WCHAR* face = copy.lfFaceName;
    // For the string item the value is the address of a pointer to the text; for the others it is
    // the address of the field itself.
    const void* value = item.type == 6 ? static_cast<const void*>(&face) : field;
    if (write(id, item.type, item.size, value) != 0) {
      GlobalFree(ids);
      return FALSE;
    }
    // Without the face row, eight IDs are stored and the closing 0 goes into slot 8.
    ids[written++] = static_cast<WORD>(id);
  }
  ids[written] = 0;
  *list = ids;
  *count = written;
  return TRUE;
}

SampleFonts MakeSampleFonts(HDC screen) {
  LOGFONTW font{};
  // A negative height asks for character height rather than cell height; at 96 dots per inch 10 *
  // 96 / 72 rounds to -13.
  font.lfHeight = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
  font.lfWeight = 700;
  font.lfCharSet = ANSI_CHARSET;
  const std::u16string_view face = u"Times New Roman";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  SampleFonts fonts{CreateFontIndirectW(&font), nullptr};
  font.lfItalic = 1;
  fonts.boldItalic = CreateFontIndirectW(&font);
  return fonts;
}

}  // namespace kvt::preview

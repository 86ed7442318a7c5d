// The stamp and header font items: a chosen LOGFONTW written into the nine items of the set, with
// the list of the item IDs written.
#pragma once

#include "platform/gdi/gdi.h"

#include <functional>

namespace kvt::preview {

enum class FontSet { kStamp = 1, kHeader = 2 };

// How the stored face was found among the installed fonts: 1 installed, 2 unknown (default face),
// 3 device font with its TrueType counterpart, 4 device font without one (default face).
using FontFaceKind = int;

// Writes one item (ddm_SetValue's arguments after the ID); 0 on success.
using FontItemWriter = std::function<WORD(DWORD id, DWORD type, DWORD size, const void* value)>;

// The list holds up to nine IDs and the closing 0, so it has ten slots.
inline constexpr int kFontItemListSlots = 10;

// Writes the font into the set's items (the face item is kept for kinds 3 and 4). On success the
// list is GlobalAlloc'ed for the caller (to GlobalFree) with the IDs written in order and a 0, and
// count is their number; on any failure list is null and the answer 0.
BOOL uiDspCom_SetFontNameInfo(const LOGFONTW& font, FontFaceKind faceKind, int setKind, const FontItemWriter& write,
                              WORD** list, int* count);

// The bold and the bold italic 10-point "Times New Roman" that label the bold and italic check boxes,
// at the resolution of the context; the caller deletes both.
struct SampleFonts {
  HFONT bold;
  HFONT boldItalic;
};
SampleFonts MakeSampleFonts(HDC screen);

}  // namespace kvt::preview

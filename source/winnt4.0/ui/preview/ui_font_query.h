// How a stored font name maps to a font the sheet can show: a face of the sheet's font list, or the
// TrueType counterpart of a device font of the device description, or the default face.
#pragma once

#include "font_items.h"

#include "core/ui_services/ui_data.h"

#include <optional>
#include <string>

namespace kvt::preview {

// The string item's characters up to its NUL or the end of its room; false when it cannot be read
// or is no string.
bool ReadStringItem(void* devmode, void* printerData, DWORD id, std::u16string& out);

// The TrueType face that stands for a device font: the record's TrueType name when it has one, else
// the resource module's mapping of the two Japanese device faces, else the default face (string
// 735). Cut to 31 characters.
std::u16string local_DevFontToTTFontName(HMODULE module, std::u16string_view deviceFont, const char16_t* trueTypeName);

struct FoundLogFont {
  LOGFONTW font;
  FontFaceKind kind;
};
// The font for the face stored in the item: kind 1 a listed face; 3 a device font's counterpart (its
// character set and pitch from the font's metrics); 2 an unknown face shown in the default face; 4 a
// device font whose counterpart is not listed, in the default face. Nothing for a missing argument or
// setting, a device font without metrics, or when not even the default face is listed.
std::optional<FoundLogFont> uiCom_GetLogFont(HMODULE module, const UiData* ui, void* devmode, void* printerData,
                                             DWORD faceItem);

}  // namespace kvt::preview

// Device-font strings: the font command with the device font id, the font scale, then the characters
// as single glyphs, one evenly spaced string, or a string with a position per glyph.
#pragma once

#include "winnt4.0/render/text/text_forms.h"

namespace kvt::render {

BOOL DrawGDIStrings(const TextCall& call, FONTOBJ* font, const STROBJ* text, WORD fontId, BYTE charSet,
                    const GLYPHPOS* positions, ULONG count, const WCHAR* chars);

}  // namespace kvt::render

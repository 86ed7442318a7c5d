// Device-font strings: the font command with the device font id, the font scale, then the characters
// as single glyphs, one evenly spaced string, or a string with a position per glyph.
#pragma once

#include "winnt4.0/render/text/text_forms.h"

namespace kvt::render {

// The character a device font of the character set is sent for c: the device's Shift-JIS fonts have the
// yen sign at the backslash and no no-break space.
WCHAR DeviceFontChar(BYTE charSet, WCHAR c);

BOOL DrawGDIStrings(const TextCall& call, FONTOBJ* font, const STROBJ* text, WORD fontId, BYTE charSet,
                    const GLYPHPOS* positions, ULONG count, const WCHAR* chars);

}  // namespace kvt::render

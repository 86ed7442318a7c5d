// The substitution decision for a font object of a PDEV and the 16-bit device font ids the font command
// carries: bit 3 italic, bits 4-7 the weight class.
#pragma once

#include "platform/engine/engine_font.h"
#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

constexpr DWORD kNoDeviceFont = 0xFFFF;

// 1 with *id the device font for the font (kNoDeviceFont for none), or 0 when the decision fails. With
// plain the id carries no simulation bits.
BOOL SubstituteIFace(Pdev* pdev, FONTOBJ* font, DWORD* id, BOOL plain);
// The id of a device font object with its simulations.
WORD GetDevFontIDforQueryFont(Pdev* pdev, FONTOBJ* font);
// An id with the italic bit and the weight class of a font.
WORD ComposeFontId(WORD id, FONTOBJ* font, const IFIMETRICS* ifi);

}  // namespace kvt::render

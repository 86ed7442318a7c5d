// Font enumeration of the application-side GDI: the system's font families and their faces, taken
// from fontconfig (loaded when first needed) and kept for the process until fontconfig reports that
// the installed fonts changed. Tests replace the system's list with their own.
#pragma once

#include "platform/win/types.h"

#include <optional>
#include <string>
#include <vector>

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define LF_STYLESIZE 32

// Never stored or sent: natural layout.
struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_STYLESIZE];
};

// The callback gets an ENUMLOGFONTW (as a LOGFONTW) and answers 0 to stop the enumeration.
using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);

extern "C" {
// Without a family: one call per family (its first face). With a family: one call per face of it.
// Every device context sees the system's fonts; a handle that is no device context enumerates
// nothing and answers 0. Answers the last callback answer, or 1 when nothing was enumerated.
int WINAPI EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data);
}

namespace kvt::test {

// One face of the font list tests install.
struct FontFace {
  std::u16string family;
  std::u16string style;     // "Regular", "Bold" ...
  std::u16string fullName;  // "Arial Bold"
  bool trueType = true;
};
// Replaces the system's fonts with this list (enumerated in the system's order, as fontconfig's are);
// nullopt goes back to fontconfig.
void SetFontList(std::optional<std::vector<FontFace>> faces);

}  // namespace kvt::test

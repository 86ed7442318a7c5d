// Fonts the stamp pages offer and how a stored font name maps to an available font: the desktop's
// TrueType families and the device's resident fonts, each face name at most 31 characters.
#pragma once

#include "core/handle/cddd_handle.h"
#include "core/ui_services/ui_data.h"

// A face name with its end.
inline constexpr int UI_FACE_CHARS = 32;

struct UiStampTrueTypeFont {
  UiStampTrueTypeFont* next;
  LPWSTR face;    // owned
  LOGFONTW font;  // lfWidth 0
};

struct UiStampFontInfo {
  WORD trueTypeCount;
  UiStampTrueTypeFont* trueType;  // in enumeration order
  WORD deviceCount;
  WCHAR (*deviceNames)[UI_FACE_CHARS];  // one per distinct device font record, in record order
};

// The TrueType families of the desktop, then the names of the device description's font records (a
// name equal to the previous record's skipped; a longer name cut to 31 characters); null on failure.
UiStampFontInfo* uiCom_GetStampFontInfo(CdddHandle* ddd);
void uiCom_FreeStampFontInfo(UiStampFontInfo* info);

// The TrueType face for a device font into name (UI_FACE_CHARS characters): the record's TrueType
// name when given (cut to 31 characters), else strings 733 or 734 for the device fonts named by
// strings 731 and 732, else string 735. 0 for null arguments.
BOOL local_DevFontToTTFontName(HINSTANCE module, LPWSTR name, LPCWSTR deviceFont, LPCWSTR trueTypeName);

// How uiCom_GetLogFont found the font.
inline constexpr int UI_LOGFONT_NONE = 0;
inline constexpr int UI_LOGFONT_LISTED = 1;      // the stored face itself
inline constexpr int UI_LOGFONT_FALLBACK = 2;    // no device font of that name: string 735's face
inline constexpr int UI_LOGFONT_SUBSTITUTE = 3;  // the device font's TrueType substitute
inline constexpr int UI_LOGFONT_DEFAULT = 4;     // the substitute is not there: string 735's face
// The font of the lookup list for the face stored in item `id` of the window's current settings, or
// its substitute; the character set and pitch and family of a device font (kind 3) are written.
LOGFONTW* uiCom_GetLogFont(HWND dialog, UiData* data, DDMID id, int* kind, BYTE* charSet, BYTE* pitchAndFamily);

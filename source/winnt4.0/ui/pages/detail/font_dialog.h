// The font dialog of the Detail page (dialog 4): font substitution, TrueType as graphics, and the
// default face and size, with a note that explains the substitution.
#pragma once

#include "framework/dispatch.h"

#include <string>

extern const UiControlInfo uiCtlInfoFont;

// Size of the note's buffer in characters, with its end.
inline constexpr size_t kFontNoteChars = 385;

INT_PTR CALLBACK uiDlgFont(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The standard child-dialog opening, then the note of static 1315; the opening's result.
INT_PTR uiFntInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
// The note from its three texts: the first (at most 384 characters), then each further one (at most
// 127) on a line of its own while all of it with the line feeds and the end fits in kFontNoteChars.
std::u16string uiFnt_BuildNote(const std::u16string& first, const std::u16string& second,
                               const std::u16string& third);

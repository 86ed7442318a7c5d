// The TrueType font substitution dialog (dialog 23): every TrueType face of the system with the
// printer font that replaces it. The dialog keeps its own font information in the sheet's UiData
// from its initialisation until OK, Cancel or close; OK stores the working table as the printer's
// "FontSubTable".
#pragma once

#include "core/ui_services/ui_data.h"
#include "framework/ui_description.h"

#include <string>
#include <vector>

inline constexpr int UI_PRN_FONT_NAME_CHARS = 32;

// One TrueType face of the list; its printer-font index is 0 for none, n for the n-th printer font.
struct UiFontSubstNode {
  UiFontSubstNode* next;
  LPWSTR faceName;  // GlobalAlloc'ed copy
  WORD printerFont;
};

struct UiFontSubstInfo {
  WORD faceCount;
  UiFontSubstNode* faces;  // enumeration order
  LPWSTR table;            // the working table (GlobalAlloc'ed)
  std::vector<std::u16string> printerFonts;  // the model's font records in order, at most 32 characters
};

// Builds the font information in data; 1, or 0 after freeing it.
BOOL uiInitFontInfo(HWND dialog, UiData* data);
// Empties the dialog's list (its entries point at the nodes), then frees the font information and
// clears the slot; safe to call again.
void uiFreeFontSubstInfo(HWND dialog, UiData* data);
// 1-based position of a printer font name, 0 when the model has no such font.
WORD uiFindPRNFont(const UiFontSubstInfo* info, LPCWSTR name);

// Dialog procedure of dialog 23 (window kind 4) with its own WM_INITDIALOG and WM_COMMAND steps.
INT_PTR CALLBACK uiDlgFontSubst(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

extern const UiControlInfo uiCtlInfoFontSubst;

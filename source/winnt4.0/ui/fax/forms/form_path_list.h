// The cover-sheet form files: their short names, the 8.3 rule a form's name follows, and the order
// of the user's last ten forms as the selection dialog lists them.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

inline constexpr int kFormListMax = 10;
inline constexpr size_t kFormPathChars = 128;  // item 0x726 without its end
// Where the user's last forms are kept: values kFormStem1 .. kFormStem10 of this key of
// HKEY_CURRENT_USER (fax/helpers/fax_reg_list.h).
inline constexpr WCHAR kFormKey[] = u"Software\\Talvo Brennic\\QV Printer Driver Data\\Telvane\\CoverSheetForms";
inline constexpr WCHAR kFormStem[] = u"KVT_FAX_FORMPATH";

// The folder (the path cut before its last backslash, the whole path without one) and the short
// name (after the last backslash, cut at its first ".").
void uiSplitFormPath(const std::u16string& path, std::u16string* folder, std::u16string* name);

// 1 when the path is no acceptable form file: empty, longer than item 0x726 holds, without exactly
// one "." in all, or with a short name longer than 8 characters.
BOOL uiIsErrForm(const std::u16string& path);

// The dialog's lines at opening from the stored paths (most recent first) and the current form:
// the current one first (once), then the others, at most ten.
std::vector<std::u16string> uiFormOpeningLines(const std::vector<std::u16string>& stored, const std::u16string& current);

// A browsed path becomes line 0: an equal line moves up, else it is inserted and the tenth line
// goes.
void uiFormTakePath(std::vector<std::u16string>* lines, const std::u16string& path);

// Templates of the resource module opened as they are laid out, with a dialog procedure that does
// nothing, for the kvtui tests.
#pragma once

#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"

namespace kvt::test {

inline INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// The template as the one page of a modeless sheet; the sheet's window.
inline HWND OpenTemplateAsPage(HMODULE module, int id) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.hInstance = module;
  page.pszTemplate = MAKEINTRESOURCEW(id);
  page.pfnDlgProc = &QuietDialog;
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  header.pszCaption = u"Sheet";
  header.nPages = 1;
  header.ppsp = &page;
  return reinterpret_cast<HWND>(PropertySheetW(&header));
}

}  // namespace kvt::test

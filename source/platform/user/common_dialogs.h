// The common file and colour dialogs, headless: each answers from a script that a test queues (a
// path, a colour, or cancel); with nothing queued the user cancels. Every request is logged.
#pragma once

#include "platform/user/window.h"

#include <string>
#include <vector>

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

// The first OPENFILENAMEW (76 bytes on 32-bit Windows) and this layer's whole record are taken.
#define OPENFILENAME_SIZE_VERSION_400W 76

#pragma pack(push, 8)

using LPOFNHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;

#pragma pack(pop)

extern "C" {

// TRUE with the chosen path in lpstrFile (nFileOffset, nFileExtension and lpstrFileTitle set); FALSE
// when cancelled (CommDlgExtendedError 0) or on error (FNERR_BUFFERTOOSMALL: the first word of
// lpstrFile holds the size needed).
BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW request);
BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW request);
BOOL WINAPI ChooseColorW(LPCHOOSECOLORW request);
DWORD WINAPI CommDlgExtendedError();

}  // extern "C"

namespace kvt::test {

struct FileDialogAnswer {
  bool ok = true;             // false: the user cancels
  std::u16string path;        // the full path chosen
  DWORD filterIndex = 0;      // 0 keeps the request's
};

struct FileDialogRecord {
  bool save = false;
  HWND owner = nullptr;
  std::u16string title;
  std::u16string initialDir;
  std::u16string initialFile;
  std::u16string defaultExtension;
  DWORD flags = 0;
  bool ok = false;
  std::u16string path;
};

struct ColorDialogRecord {
  HWND owner = nullptr;
  COLORREF initial = 0;
  DWORD flags = 0;
  bool ok = false;
  COLORREF color = 0;
};

void QueueFileDialogAnswer(const FileDialogAnswer& answer);
// An answer of the colour dialog: the colour, or cancel.
void QueueColorDialogAnswer(bool ok, COLORREF color);
std::vector<FileDialogRecord> ShownFileDialogs();
std::vector<ColorDialogRecord> ShownColorDialogs();

}  // namespace kvt::test

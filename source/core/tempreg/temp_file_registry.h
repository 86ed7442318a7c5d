// The per-user list of the printer interface's temporary files (document-property and fax address
// files whose paths travel in devmodes). Each entry names the file and the window that made it;
// clean-ups drop entries of vanished files and delete files whose window is gone and that are a
// week old. Only files of the driver's own temporary-file form are ever deleted.
#pragma once

#include "platform/win/types.h"

#include <cstddef>

inline constexpr char16_t kTempFileKey[] = u"Software\\Talvo Brennic\\QV Printer Driver Data\\TempFile";
inline constexpr char16_t kOldTempFileKey[] = u"Software\\Talvo Brennic\\QV KVT Printer Driver\\Telvane\\TempFile";
inline constexpr DWORD kTempFileMaxAge = 604800;  // seconds: 7 days

#pragma pack(push, 1)
struct TLvxInfo {
  WCHAR szPath[MAX_PATH];
  DWORD dwReserved;
  DWORD hWnd;       // top-level owner window, a 32-bit handle slot
  DWORD hInstance;  // module instance of that window, a 32-bit slot
};
#pragma pack(pop)
static_assert(sizeof(TLvxInfo) == 532);
static_assert(offsetof(TLvxInfo, hWnd) == 524);

// What the clean-up asks of the window system; a UI module installs its answers. Without them every
// window counts as gone.
struct TempRegWindowQueries {
  BOOL (*isWindow)(DWORD window);
  DWORD (*getParent)(DWORD window);     // 0 at the top
  DWORD (*getInstance)(DWORD window);   // GWL_HINSTANCE
};
void RegFile_SetWindowQueries(const TempRegWindowQueries* queries);

void RegFile_SetTmpFile(DWORD window, LPCWSTR path, DWORD ignored);
void RegFile_DeleteTmpFile();

void _RegTempFile_Add(LPCWSTR path, DWORD window, DWORD instance);
void _RegTempFile_TryAllDelete(LPCWSTR keyPath);
BOOL _IsTLvxInfoEntry(LPCWSTR valueName);
BOOL _IsThereFile(LPCWSTR path);

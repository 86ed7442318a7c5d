// WinHelpW and ShellExecuteW, recorded: no help viewer or program is started.
#pragma once

#include "platform/user/window.h"

#include <string>
#include <vector>

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_FINDER 0x000B
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_CONTEXTMENU 0x000A
#define HELP_WM_HELP 0x000C

#define SE_ERR_NOASSOC 31

extern "C" {

// TRUE (FALSE when a test says the viewer fails). For HELP_WM_HELP and HELP_CONTEXTMENU data points
// to pairs {control ID, context} ended by a 0 ID; the pairs are recorded.
BOOL WINAPI WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data);
// A value above 32 (success) unless a test scripts a failure code.
HINSTANCE WINAPI ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                               INT show);

}  // extern "C"

namespace kvt::test {

struct HelpCall {
  HWND window = nullptr;
  std::u16string file;
  UINT command = 0;
  ULONG_PTR data = 0;
  std::vector<DWORD> pairs;  // HELP_WM_HELP / HELP_CONTEXTMENU: the ID and context pairs, flattened
};

struct ShellCall {
  HWND window = nullptr;
  std::u16string verb;
  std::u16string file;
  std::u16string parameters;
  std::u16string directory;
  INT show = 0;
};

std::vector<HelpCall> HelpCalls();
std::vector<ShellCall> ShellCalls();
void SetWinHelpFails(bool fails);
// 0: success (33); otherwise the value ShellExecuteW answers (2 .. 32).
void SetShellExecuteResult(ULONG_PTR result);

}  // namespace kvt::test

/*
 * Builds the full path of the system's property-sheet library, loads it, makes the one call and
 * unloads it again, keeping no state between calls.
 */
#include "sheet/call_compstui.h"

#include "platform/win/win32.h"

#include <string>

namespace {

constexpr char16_t kCompstuiName[] = u"\\compstui.dll";
constexpr char kCompstuiEntry[] = "CommonPropertySheetUIW";

}  // namespace

bool ui_CompstuiPath(LPWSTR path, DWORD chars) {
  WCHAR folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small, so
  // neither case leaves a usable folder.
  if (length == 0 || length >= MAX_PATH) return false;
  const std::u16string full = std::u16string(folder) + kCompstuiName;
  if (full.size() + 1 > chars) return false;
  full.copy(path, full.size());
  path[full.size()] = u'\0';
  return true;
}

LONG CallCompstui(HWND owner, PFNPROPSHEETUI sheet, LPARAM lParam, DWORD* result) {
  WCHAR path[MAX_PATH] = {};
  if (!ui_CompstuiPath(path, MAX_PATH)) return -1;
  HMODULE library = LoadLibraryW(path);
  if (library == nullptr) return -1;
  auto entry = kvt::ProcAs<PFNCOMMONPROPERTYSHEETUIW>(GetProcAddress(library, kCompstuiEntry));
  LONG answer = -1;
  if (entry != nullptr) answer = entry(owner, sheet, lParam, result);
  // Must follow the call: the entry's code is unmapped once the last reference goes.
  FreeLibrary(library);
  return answer;
}

// Modules over dlopen. A module file "X.dll" is the shared library "libX.so" in the same folder;
// names go through the path map, and a bare name is looked up in the driver directory, then in the
// sandbox's system folder. The system's own libraries (kernel32, user32, gdi32, advapi32, winspool,
// compstui ...) are this platform library itself, so GetProcAddress finds the stand-ins by name.
//
// A code module's entry point is the function its link named as the file's entry (-Wl,-e,Name), else
// its exported extern "C" function DllMain; it is called with
// DLL_PROCESS_ATTACH on its first load and DLL_PROCESS_DETACH when its last load is freed; ordinals
// are exported as extern "C" symbols named kvt_ordinal_<n>. Resource-only PE files load as data
// modules (LOAD_LIBRARY_AS_DATAFILE, or DONT_RESOLVE_DLL_REFERENCES on a PE file) and are served
// by the resource reader (platform/res/data_module.h).
#pragma once

#include "platform/win/types.h"

#include <string>

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif
#ifndef ERROR_DLL_INIT_FAILED
#define ERROR_DLL_INIT_FAILED 1114L
#endif

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

extern "C" {

// Null with ERROR_MOD_NOT_FOUND when no file is found, ERROR_BAD_EXE_FORMAT for a file that cannot
// run here, ERROR_DLL_INIT_FAILED when DllMain refuses the attach.
HMODULE WINAPI LoadLibraryW(LPCWSTR name);
HMODULE WINAPI LoadLibraryA(LPCSTR name);
HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD flags);
// By name, or by ordinal (MAKEINTRESOURCE) through the symbol kvt_ordinal_<n>.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);
// A code module inside the sandbox answers its Windows path with libX.so shown as X.dll; one loaded
// from outside (linked into a test) answers the driver directory + X.dll. Null: the program itself.
// A buffer that is too small gets the cut name, answer = size, ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// A loaded module by file name ("X.dll" or "X"), also one linked into the program; null: the program.
HMODULE WINAPI GetModuleHandleW(LPCWSTR name);
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);

}  // extern "C"

namespace kvt {

// A GetProcAddress result as the function type it really has (a plain cast between function types
// trips -Wcast-function-type): auto add = kvt::ProcAs<int (*)(int, int)>(GetProcAddress(m, "Add")).
template <class Function>
Function ProcAs(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// The printer driver directory of the sandbox, "C:\WINDOWS\system32\spool\drivers\w32x86\3"
// (no trailing '\'), where the driver's modules and data files are installed.
std::u16string DriverDirectory();

// The host path of a code module's shared library, empty for anything else.
std::string ModuleHostPath(HMODULE module);

}  // namespace kvt

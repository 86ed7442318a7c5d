// The resource functions: find, load and lock resources of data modules (resource-only PE files
// opened with LoadLibraryExW as data) and of driver modules' own string tables (module_strings.h).
#pragma once

#include "platform/win/types.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif
#ifndef ERROR_RESOURCE_LANG_NOT_FOUND
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#endif

extern "C" {

// Language 0 takes the neutral resource, else the first stored; FindResourceExW tries the language,
// then its primary language, then neutral. Null with ERROR_RESOURCE_TYPE_NOT_FOUND,
// ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_LANG_NOT_FOUND; ERROR_RESOURCE_DATA_NOT_FOUND for
// a module without resources.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);

// The resource's bytes (read-only, valid while the module is loaded); null for a foreign handle.
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing; answers FALSE as on 32-bit Windows.
BOOL WINAPI FreeResource(HGLOBAL data);

// Copies string id into buffer, cut to size - 1 characters and NUL-ended; answers the characters
// copied, 0 when the string is missing or empty (buffer then holds the empty string). With size 0
// the buffer receives a read-only pointer to the string (not NUL-ended) and the answer is its length.
INT WINAPI LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, INT size);
// The same in the ANSI code page; size and answer in bytes.
INT WINAPI LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, INT size);

}  // extern "C"

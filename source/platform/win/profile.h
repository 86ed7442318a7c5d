// The profile API over INI files. A file name is a Windows path in the sandbox drive tree; a bare
// name lies in the Windows folder. Files are ANSI text in the active code page (a file that starts
// with a UTF-16LE or UTF-8 byte-order mark is read and written in that form). Section and key names
// compare without case; lines starting with ';' are comments. Changes are written at once, through
// a temporary file and a rename, keeping every other line as it was.
#pragma once

#include "platform/win/types.h"

extern "C" {

// With section and key: the value (blanks around it and one pair of enclosing quotes removed), or
// the default (null means "", trailing blanks removed) when there is none. A value that does not
// fit is cut to nSize - 1 characters, and nSize - 1 is answered.
// A null section lists the section names, a null key the keys of the section: each name ends with
// a NUL and the list with one more. A list that does not fit is cut, ended by two NULs, and
// nSize - 2 is answered.
DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName);
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName);

// The value's leading decimal number (with an optional sign), 0 when it has none; the default
// when the key is missing or empty.
UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

// The lines of a section ("key=value" as written, blanks at both ends removed), each ended by a NUL,
// with one more NUL at the end; cut like the lists above.
DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName);

// Sets a value (the section and the file are created when missing); a null value deletes the key,
// a null key deletes the whole section. FALSE with the last error when the file cannot be written.
BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName);
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

}  // extern "C"

// The error-text formatter of DevQueryPrintEx.
#pragma once

#include "platform/win/types.h"

#include <cstdarg>

// Expands format into buffer, at most length - 1 characters and a NUL: "%s" a string argument (null
// writes a blank), "%d" "%u" "%x" "%X" a 32-bit argument, "%c" a character, "%!" the string
// resource of the argument's id from module (at most 256 characters); any other character after
// '%' is written as it is. With needed, *needed receives all expanded characters + 1. A length of 0
// or a null buffer writes nothing. Returns the characters written (without the NUL).
DWORD DQPsprintf(HINSTANCE module, LPWSTR buffer, DWORD length, DWORD* needed, LPCWSTR format, ...);
DWORD DQPvsprintf(HINSTANCE module, LPWSTR buffer, DWORD length, DWORD* needed, LPCWSTR format, va_list arguments);

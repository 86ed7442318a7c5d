// The text of trace-log lines, built alike by the user-mode log and the kernel build's debugger log.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win/types.h"

// The text as wvsprintfW formats it (at most 1023 characters); empty without a format.
std::u16string trace_FormatLine(LPCWSTR format, va_list args);
// "IN <<" and the entry name.
std::u16string trace_EntryLine(LPCWSTR entryName);
// "OUT>>" and the formatted text, followed by a line break that leaves an empty line.
std::u16string trace_ExitLine(LPCWSTR format, va_list args);

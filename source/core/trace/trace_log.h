// The trace log of the user-mode driver modules. Off unless "kvtpkg.cfg" in the driver directory
// says [DEFAULT] Log=0x<hex>: bit 0x1 logging on, 0x2 entry and exit lines, 0x80000000 to the
// debugger instead of a file. Lines (at most 513 characters) are appended in ANSI to the module's
// file in "c:\DEBUG_LOG\WINNT". Lines are stored in the clear: never log a password or other secret.
// Process-wide and unlocked, like the rest of the module state.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD kLogOn = 0x1;
inline constexpr DWORD kLogEntryExit = 0x2;
inline constexpr DWORD kLogToDebugger = 0x80000000u;
inline constexpr size_t kLogLineChars = 513;

// Which file the module writes; set at process attach (the spooler-side file until then).
enum class TraceLogFile { kFaxUi, kPrnUi, kSpool };
void Logout_SetModuleFile(TraceLogFile file);

// Keeps the log file open until Logout_CloseFile (the printer-interface modules, at attach); without
// it each line opens and closes the file. Nested opens are counted. 1, or 0 when it cannot be opened.
BOOL Logout_OpenFile();
BOOL Logout_CloseFile();

// A free-form line, formatted as wvsprintfW does. 1 written or logging off; 0 too long or not written.
BOOL Logout_OutputString(LPCWSTR format, ...);
// "IN <<" and the entry name. 1 written or not wanted; 0 too long or not written.
BOOL Logout_InDDIFunctionTraceLog(LPCWSTR entryName);
// "OUT>>" and the formatted text, followed by an empty line. The length is tested first.
BOOL Logout_OutDDIFunctionTraceLog(LPCWSTR format, ...);

// Reads the configuration again (whenever the pre-configuration file is opened).
BOOL Logout_SetLogoutStatus();

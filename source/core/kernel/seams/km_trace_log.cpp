// The trace log of kvtrender: the functions of core/trace/trace_log.h over the kernel configuration,
// printed to the debugger with EngDebugPrint. There is no log file.
#include <cstdarg>
#include <string>

#include "core/kernel/services/km_trace_config.h"
#include "core/trace/trace_line.h"
#include "core/trace/trace_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_text.h"

namespace {

constexpr ULONG kAnsiLineBytes = 1027;

bool LogOn() { return (KmTraceConfig() & kLogOn) != 0; }
bool EntryExitOn() { return LogOn() && (KmTraceConfig() & kLogEntryExit) != 0; }

VOID DebugPrint(PCHAR prefix, PCHAR format, ...) {
  va_list args;
  va_start(args, format);
  EngDebugPrint(prefix, format, args);
  va_end(args);
}

BOOL Print(std::u16string line) {
  if (line.size() > kLogLineChars) return FALSE;
  line += u"\n";
  char ansi[kAnsiLineBytes + 1];
  ULONG bytes = 0;
  EngUnicodeToMultiByteN(ansi, kAnsiLineBytes, &bytes, line.data(), static_cast<ULONG>(line.size() * sizeof(WCHAR)));
  ansi[bytes] = 0;
  char empty[] = "";
  char format[] = "%s";
  DebugPrint(empty, format, ansi);
  return TRUE;
}

}  // namespace

void Logout_SetModuleFile(TraceLogFile) {}
BOOL Logout_OpenFile() { return TRUE; }
BOOL Logout_CloseFile() { return TRUE; }

BOOL Logout_OutputString(LPCWSTR format, ...) {
  if (!LogOn()) return TRUE;
  va_list args;
  va_start(args, format);
  const std::u16string line = trace_FormatLine(format, args);
  va_end(args);
  return Print(line);
}

BOOL Logout_InDDIFunctionTraceLog(LPCWSTR entryName) {
  const std::u16string line = trace_EntryLine(entryName);
  if (line.size() > kLogLineChars) return FALSE;
  return EntryExitOn() ? Print(line) : TRUE;
}

BOOL Logout_OutDDIFunctionTraceLog(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string line = trace_ExitLine(format, args);
  va_end(args);
  if (line.size() > kLogLineChars) return FALSE;
  return EntryExitOn() ? Print(line) : TRUE;
}

BOOL Logout_SetLogoutStatus() {
  KmRefreshTraceConfig();
  return TRUE;
}

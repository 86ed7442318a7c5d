// The trace log of kvtrender: the functions of core/trace/trace_log.h over the kernel configuration,
// printed to the debugger with EngDebugPrint. There is no log file. The line functions themselves are
// shared with the user-mode log (trace_output.cpp).
#include <cstdarg>
#include <string>

#include "core/kernel/services/km_trace_config.h"
#include "core/trace/trace_log.h"
#include "core/trace/trace_output.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_text.h"

namespace {

constexpr ULONG kAnsiLineBytes = 1027;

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

bool trace_LogOn() { return (KmTraceConfig() & kLogOn) != 0; }

bool trace_EntryExitOn() { return trace_LogOn() && (KmTraceConfig() & kLogEntryExit) != 0; }

BOOL trace_WriteLine(const std::u16string& line) { return Print(line); }

void Logout_SetModuleFile(TraceLogFile) {}
BOOL Logout_OpenFile() { return TRUE; }
BOOL Logout_CloseFile() { return TRUE; }

BOOL Logout_SetLogoutStatus() {
  KmRefreshTraceConfig();
  return TRUE;
}

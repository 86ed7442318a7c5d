// The trace log's line functions, the same in both builds: each line is built here and handed to
// the build's own output.
#include "core/trace/trace_log.h"
#include "core/trace/trace_output.h"

#include "platform/win/wstring.h"

#include <cstdarg>

namespace {

constexpr size_t kFormatChars = 1024;  // what wvsprintfW writes at most, with the NUL

// Formats into a buffer of what wvsprintfW may write; never into the shorter line itself.
std::u16string FormatLine(LPCWSTR format, va_list args) {
  if (format == nullptr) return {};
  WCHAR text[kFormatChars];
  const int length = wvsprintfW(text, format, args);
  return std::u16string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

BOOL Logout_OutputString(LPCWSTR format, ...) {
  if (!trace_LogOn()) return TRUE;
  va_list args;
  va_start(args, format);
  const std::u16string line = FormatLine(format, args);
  va_end(args);
  return trace_WriteLine(line);
}

BOOL Logout_InDDIFunctionTraceLog(LPCWSTR entryName) {
  const std::u16string line = std::u16string(u"IN <<") + (entryName != nullptr ? entryName : u"");
  if (line.size() > kLogLineChars) return FALSE;
  if (!trace_EntryExitOn()) return TRUE;
  return trace_WriteLine(line);
}

BOOL Logout_OutDDIFunctionTraceLog(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string line = u"OUT>>" + FormatLine(format, args) + u"\n";
  va_end(args);
  if (line.size() > kLogLineChars) return FALSE;
  if (!trace_EntryExitOn()) return TRUE;
  return trace_WriteLine(line);
}

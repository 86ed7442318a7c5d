// The trace log's line functions, the same in both builds: each line is built here and handed to
// the build's own output.
#include "core/trace/trace_log.h"
#include "core/trace/trace_output.h"

#include "platform/win/wstring.h"

#include <cstdarg>
#include <string_view>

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

// Entry and exit lines are checked for their length whether or not they are written; the text of
// a line is built only when the log takes it.
BOOL Logout_InDDIFunctionTraceLog(LPCWSTR entryName) {
  constexpr std::u16string_view kTag = u"IN <<";
  const std::u16string_view name = entryName != nullptr ? entryName : u"";
  if (kTag.size() + name.size() > kLogLineChars) return FALSE;
  if (!trace_EntryExitOn()) return TRUE;
  return trace_WriteLine(std::u16string(kTag) + std::u16string(name));
}

BOOL Logout_OutDDIFunctionTraceLog(LPCWSTR format, ...) {
  constexpr std::u16string_view kTag = u"OUT>>";
  WCHAR text[kFormatChars];
  va_list args;
  va_start(args, format);
  const int length = format != nullptr ? wvsprintfW(text, format, args) : 0;
  va_end(args);
  const size_t chars = length > 0 ? static_cast<size_t>(length) : 0;
  if (kTag.size() + chars + 1 > kLogLineChars) return FALSE;
  if (!trace_EntryExitOn()) return TRUE;
  return trace_WriteLine(std::u16string(kTag) + std::u16string(text, chars) + u"\n");
}

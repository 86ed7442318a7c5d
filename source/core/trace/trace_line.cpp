#include "core/trace/trace_line.h"

#include "platform/win/wstring.h"

namespace {

constexpr size_t kFormatChars = 1024;  // what wvsprintfW writes at most, with the NUL

}  // namespace

// Formats into a buffer of what wvsprintfW may write; never into the shorter line itself.
std::u16string trace_FormatLine(LPCWSTR format, va_list args) {
  if (format == nullptr) return {};
  WCHAR text[kFormatChars];
  const int length = wvsprintfW(text, format, args);
  return std::u16string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

std::u16string trace_EntryLine(LPCWSTR entryName) {
  return std::u16string(u"IN <<") + (entryName != nullptr ? entryName : u"");
}

std::u16string trace_ExitLine(LPCWSTR format, va_list args) { return u"OUT>>" + trace_FormatLine(format, args) + u"\n"; }

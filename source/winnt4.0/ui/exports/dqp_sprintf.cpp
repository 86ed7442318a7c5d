/*
 * Expands the whole message into a string first and then copies as much as fits into the caller's
 * buffer. DQPsprintf only turns its arguments into a va_list for DQPvsprintf, which calls Expand
 * and does the cutting. Since expansion does not depend on the buffer, the needed size is right
 * even when the text is cut.
 */
#include "exports/dqp_sprintf.h"

#include "platform/win/win32.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kResourceTextChars = 256;

void AppendNumber(std::u16string& out, char conversion, DWORD value) {
  // The longest result, "-2147483648", takes 12 bytes with its NUL.
  char text[16] = {};
  if (conversion == 'd') {
    std::snprintf(text, sizeof(text), "%d", static_cast<INT>(value));
  } else {
    const char format[] = {'%', conversion, '\0'};
    std::snprintf(text, sizeof(text), format, static_cast<unsigned>(value));
  }
  for (const char* c = text; *c != '\0'; ++c) out += static_cast<char16_t>(*c);
}

std::u16string Expand(HINSTANCE module, LPCWSTR format, va_list arguments) {
  std::u16string out;
  for (LPCWSTR c = format; c != nullptr && *c != u'\0'; ++c) {
    if (*c != u'%') {
      out += *c;
      continue;
    }
    const char16_t kind = c[1];
    // A lone '%' at the end is kept. Stopping here matters, because stepping over it would carry
    // the loop past the NUL.
    if (kind == u'\0') {
      out += u'%';
      break;
    }
    ++c;
    switch (kind) {
      case u's': {
        auto text = va_arg(arguments, LPCWSTR);
        out += text != nullptr ? std::u16string(text) : std::u16string(u" ");
        break;
      }
      case u'd':
      case u'u':
      case u'x':
      case u'X':
        AppendNumber(out, static_cast<char>(kind), va_arg(arguments, DWORD));
        break;
      case u'c':
        // A character argument arrives as an int through the variable argument list.
        out += static_cast<char16_t>(va_arg(arguments, int));
        break;
      case u'!': {
        WCHAR text[kResourceTextChars + 1] = {};
        LoadStringW(module, va_arg(arguments, UINT), text, kResourceTextChars + 1);
        out += text;
        break;
      }
      default:
        // "%%" therefore gives a single '%'. No argument is taken, so later conversions still
        // match theirs.
        out += kind;
        break;
    }
  }
  return out;
}

}  // namespace

DWORD DQPvsprintf(HINSTANCE module, LPWSTR buffer, DWORD length, DWORD* needed, LPCWSTR format, va_list arguments) {
  const std::u16string text = Expand(module, format, arguments);
  // Set before the buffer test, so a caller can pass a null buffer to learn the size.
  if (needed != nullptr) *needed = static_cast<DWORD>(text.size() + 1);
  if (buffer == nullptr || length == 0) return 0;
  // With length 10, a text of 26 characters is cut to 9 plus the NUL, while *needed says 27.
  const size_t written = std::min<size_t>(text.size(), length - 1);
  text.copy(buffer, written);
  buffer[written] = u'\0';
  return static_cast<DWORD>(written);
}

DWORD DQPsprintf(HINSTANCE module, LPWSTR buffer, DWORD length, DWORD* needed, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const DWORD written = DQPvsprintf(module, buffer, length, needed, format, arguments);
  va_end(arguments);
  return written;
}

#include "fax/helpers/fax_text_fit.h"

#include "platform/win/win32.h"

#include <optional>

namespace {

std::optional<std::string> ToAnsi(LPCWSTR text) {
  if (text == nullptr) return std::nullopt;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), bytes, nullptr, nullptr) != bytes) return std::nullopt;
  ansi.resize(static_cast<size_t>(bytes) - 1);
  return ansi;
}

// Copies the UTF-16 form of ansi into out; false (out empty) when it does not convert or fit.
bool FaxTextFitToWide(const std::string& ansi, LPWSTR out, int outChars) {
  if (out == nullptr || outChars <= 0) return false;
  out[0] = u'\0';
  if (ansi.empty()) return true;
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (chars <= 0 || chars >= outChars) return false;
  if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), out, chars) != chars) {
    out[0] = u'\0';
    return false;
  }
  out[chars] = u'\0';
  return true;
}

// Byte length of the character at i: 2 for a lead byte with its trail byte, else 1.
size_t CharBytes(const std::string& text, size_t i) {
  return IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The longest prefix of whole characters that takes at most limit bytes.
size_t WholeCharsWithin(const std::string& text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + CharBytes(text, end);
    if (next > limit) break;
    end = next;
  }
  return end;
}

}  // namespace

BOOL uiStringMaxCheck(LPCWSTR text, int m, LPWSTR out, int outChars) {
  const std::optional<std::string> ansi = ToAnsi(text);
  if (!ansi || m < 0 || ansi->size() <= static_cast<size_t>(m)) return TRUE;
  FaxTextFitToWide(ansi->substr(0, WholeCharsWithin(*ansi, static_cast<size_t>(m))), out, outChars);
  return FALSE;
}

BOOL uiAdrMakeString(LPCWSTR text, LPWSTR out, int outChars, int w, BOOL pad) {
  if (out == nullptr || outChars <= 0) return FALSE;
  out[0] = u'\0';
  std::optional<std::string> ansi = ToAnsi(text);
  if (!ansi || w < 0) return FALSE;
  std::string fitted = ansi->substr(0, ansi->find('\r'));
  const auto width = static_cast<size_t>(w);
  if (fitted.size() > width) {
    // Whole characters up to three bytes before the end; a double-byte character that starts four
    // bytes before it stays too and leaves room for two dots.
    size_t keep = width >= 3 ? WholeCharsWithin(fitted, width - 3) : 0;
    if (width >= 4 && keep == width - 4 && CharBytes(fitted, keep) == 2) keep += 2;
    fitted.resize(keep);
    fitted.append(width - keep, '.');
  } else if (pad) {
    fitted.append(width - fitted.size(), ' ');
  }
  return FaxTextFitToWide(fitted, out, outChars) ? TRUE : FALSE;
}

bool uiEditLimitLayout(const std::string& text, int w, int n, std::string* laidOut) {
  if (w <= 0 || n <= 0) return false;
  const auto budget = static_cast<size_t>(2 * n * (w + 2) - 2);
  if (text.size() >= budget) return false;
  std::string out;
  int line = 1;
  int column = 0;
  for (size_t i = 0; i < text.size() && text[i] != '\0';) {
    const char c = text[i];
    if (c == '\n') {
      if (++line > n) return false;
      column = 0;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '\r') {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t bytes = CharBytes(text, i);
    if (column + static_cast<int>(bytes) > w) {
      if (++line > n) return false;
      column = 0;
      out += "\r\n";
    }
    out.append(text, i, bytes);
    column += static_cast<int>(bytes);
    i += bytes;
  }
  if (laidOut != nullptr) *laidOut = std::move(out);
  return true;
}

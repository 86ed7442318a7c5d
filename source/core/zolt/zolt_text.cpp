/*
 * Converts UTF-16 to the system's ANSI code page and checks or shortens the resulting bytes. The
 * functions keep no state, and the checks work on bytes after conversion, so callers convert
 * first.
 */
#include "core/zolt/zolt_text.h"

#include "platform/win/win32.h"

namespace {

// These ranges are those of Shift-JIS; 0xA1 to 0xDF is left out because those bytes are
// single-byte katakana.
bool IsLead(BYTE b) { return b >= 0x81 && b <= 0xFC && !(b >= 0xA1 && b <= 0xDF); }
bool IsTrail(BYTE b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace

bool zoltText_ToAnsi(std::u16string_view text, std::string* ansi) {
  ansi->clear();
  if (text.empty()) return true;
  // The first call only measures. The length is passed explicitly, so no terminator is counted or
  // stored.
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  if (n <= 0) return false;
  ansi->resize(static_cast<size_t>(n));
  return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi->data(), n, nullptr,
                             nullptr) == n;
}

std::string zoltUtil_CutStr(std::string_view ansi, size_t maxBytes) {
  size_t i = 0;
  while (i < ansi.size()) {
    // A double-byte character is kept whole or dropped: two of them with a limit of 3 leave 2
    // bytes.
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
    if (i + step > maxBytes) break;
    i += step;
  }
  return std::string(ansi.substr(0, i));
}

bool zoltText_IsSafeValue(std::string_view ansi) {
  for (char c : ansi) {
    const BYTE b = static_cast<BYTE>(c);
    // A quote would end a quoted value early and a control byte could break the line; bytes from
    // 0x80 up pass.
    if (b < 0x20 || b == 0x7F || b == '"') return false;
  }
  return true;
}

bool zoltUtil_IsStr(std::string_view ansi, bool allowDoubleByte) {
  bool onlyBlanks = true;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const BYTE b = static_cast<BYTE>(ansi[i]);
    if ((b >= 0x20 && b <= 0x7E && b != '"') || (b >= 0xA1 && b <= 0xDF)) {
      if (b != 0x20) onlyBlanks = false;
      continue;
    }
    // A lead byte at the very end has no partner and is refused.
    if (!allowDoubleByte || !IsLead(b) || i + 1 >= ansi.size() || !IsTrail(static_cast<BYTE>(ansi[i + 1]))) {
      return false;
    }
    // The pair 0x81 0x40 is the full-width space, so text made only of it counts as blank.
    if (!(b == 0x81 && static_cast<BYTE>(ansi[i + 1]) == 0x40)) onlyBlanks = false;
    ++i;
  }
  return !ansi.empty() && !onlyBlanks;
}

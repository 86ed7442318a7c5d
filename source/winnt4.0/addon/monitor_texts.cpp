/*
 * Turns UTF-16 names and numbers into ANSI texts short enough for the monitor's fixed fields. The
 * limits count bytes, so a text is converted first and cut afterwards, at a position taken from
 * CharacterStarts so that no double-byte character is split. With more than one recipient,
 * _GetRecipNameForJQ shortens the name and number further to make room for a note about the
 * others.
 */
#include "winnt4.0/addon/monitor_texts.h"

#include <vector>

#include "platform/win/win32.h"

namespace {

// The start of each character of an ANSI text.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    // The walk has to begin at the start of the text, because a trail byte can have the same value
    // as a lead byte. A lead byte at the very end counts as one byte, which keeps the position
    // inside the text.
    at += IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
  }
  return starts;
}

std::string ToAnsi(const std::u16string& text) {
  if (text.empty()) return {};
  // The first call only measures. The length passed leaves out the terminator, so the result has
  // none either.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
  return out;
}

// The longest prefix of whole characters of at most `bytes` bytes.
std::string CutAnsi(const std::string& text, size_t bytes) {
  size_t end = 0;
  const std::vector<size_t> starts = CharacterStarts(text);
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t next = i + 1 < starts.size() ? starts[i + 1] : text.size();
    // With characters of 1, 2 and 2 bytes and a limit of 4, the ends are 1, 3 and 5, so 3 bytes
    // are kept.
    if (next > bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string FormatOthers(const std::u16string& format, DWORD others) {
  WCHAR text[1025] = {};
  wsprintfW(text, format.substr(0, 256).c_str(), others);
  return ToAnsi(text);
}

}  // namespace

std::string AnsiCut(const std::u16string& text, size_t bytes) { return CutAnsi(ToAnsi(text), bytes); }

std::string _Get_StowelBoxDestinationForJQ(const std::u16string& title, const std::u16string& box,
                                           const MonitorTextStrings& strings) {
  return AnsiCut(title + strings.boxSeparator + box, kBoxDestinationBytes);
}

RecipientTexts _GetRecipNameForJQ(const std::u16string& name, const std::u16string& number, bool shortDial,
                                  DWORD count, const MonitorTextStrings& strings) {
  RecipientTexts out;
  out.name = AnsiCut(name, kRecipientNameBytes);
  if (count > 1) {
    const std::string& full = out.name;
    // The format is chosen by the name's length before it is shortened, and the number shown
    // leaves out the recipient named: a count of 4 gives 3.
    const std::string others = FormatOthers(full.size() <= 24 ? strings.othersShort : strings.othersLong, count - 1);
    size_t at = full.size();
    if (at > kRecipientNameOthersAt) {
      // Never split a double-byte character that starts just before the position.
      at = kRecipientNameOthersAt;
      // A double-byte character in bytes 19 and 20 moves the cut from 20 back to 19.
      for (size_t start : CharacterStarts(full)) {
        if (start == kRecipientNameOthersAt - 1 && IsDBCSLeadByte(static_cast<BYTE>(full[start]))) at = start;
      }
    }
    out.name = full.substr(0, at) + others;
  }
  // The short-dial prefix counts towards the limit, so a long number loses digits at its end.
  out.number = CutAnsi(ToAnsi((shortDial ? strings.shortDial : u"") + number), kRecipientNumberBytes);
  if (count > 1) {
    // Up to 28 bytes leave at least 3 of the 31 for the note; a longer number is cut to 25, which
    // leaves 6.
    if (out.number.size() <= kRecipientNumberShortBytes) {
      out.number += ToAnsi(strings.numberOthers);
    } else {
      out.number = CutAnsi(out.number, kRecipientNumberCutBytes) + ToAnsi(strings.numberCut);
    }
  }
  // Whatever the appended texts, both must fit the monitor's 32-byte fields.
  out.name = CutAnsi(out.name, kRecipientFieldBytes);
  out.number = CutAnsi(out.number, kRecipientFieldBytes);
  return out;
}

/*
 * Keeps an INI file as a plain list of text lines and parses them anew for each request, so
 * comments, blank lines and odd text survive an edit elsewhere. Load decodes the bytes and
 * remembers the encoding, queries and edits find a section's range of lines and then a key's line
 * inside it, and Save writes the list back in the remembered encoding. Edits stay in memory until
 * Save is called. Nothing here locks, so callers must guard the sequence of load, edit and save.
 */
#include "platform/win/profile_file.h"

#include "platform/win/codepage.h"
#include "platform/win/host_file.h"
#include "platform/win/text_case.h"

namespace kvt::profile {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16Bom[] = "\xFF\xFE";

// A carriage return counts as blank, so one left inside a line's end does not become part of a
// name or value.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

// The result points into the caller's text and is valid only as long as that text is.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The opening bracket alone decides; a missing ']' still makes a header.
bool IsHeader(std::u16string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == u'[';
}

// Call only on a line that passed IsHeader, since the first character is dropped unseen. "[ Main ]
// x" gives "Main"; without a ']' the name runs to the end of the line.
std::u16string_view HeaderName(std::u16string_view line) {
  line = Trim(line);
  line.remove_prefix(1);
  const size_t close = line.find(u']');
  return Trim(line.substr(0, close));
}

// Lines that hold an entry: not empty, not a comment.
bool IsEntry(std::u16string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() != u';';
}

// A line without '=' is a key as a whole, and ValueOf then gives it an empty value.
std::u16string_view KeyOf(std::u16string_view line) {
  line = Trim(line);
  return Trim(line.substr(0, line.find(u'=')));
}

// Splits at the first '=', so "a=b=c" has the value "b=c".
std::u16string_view ValueOf(std::u16string_view line) {
  const size_t eq = line.find(u'=');
  return eq == std::u16string_view::npos ? std::u16string_view() : Trim(line.substr(eq + 1));
}

// The mark is left out of the text; otherwise it would stand before the '[' of a header on the
// first line and hide that section.
std::u16string Decode(const std::string& bytes, Encoding& encoding) {
  if (bytes.rfind(kUtf16Bom, 0) == 0) {
    encoding = Encoding::kUtf16;
    std::u16string text;
    // Pairs are read low byte first, and an odd last byte is dropped. The casts to unsigned char
    // keep bytes from 0x80 up from sign-extending into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
  }
  if (bytes.rfind(kUtf8Bom, 0) == 0) {
    encoding = Encoding::kUtf8;
    return kvt::codepage::ToWide(std::string_view(bytes).substr(3), CP_UTF8);
  }
  encoding = Encoding::kAnsi;
  return kvt::codepage::ToWide(bytes, CP_ACP);
}

// Puts the mark back in front, so the next Load recognises the same encoding.
std::string Encode(const std::u16string& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf16: {
      std::string bytes(kUtf16Bom);
      for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      return bytes;
    }
    case Encoding::kUtf8:
      return kUtf8Bom + kvt::codepage::ToMultiByte(text, CP_UTF8);
    case Encoding::kAnsi:
      break;
  }
  return kvt::codepage::ToMultiByte(text, CP_ACP);
}

}  // namespace

bool IniFile::Load(const std::string& hostPath) {
  // Cleared before the read, so a failed Load leaves an empty ANSI file that can still be edited
  // and saved as a new one.
  lines_.clear();
  encoding_ = Encoding::kAnsi;
  std::string bytes;
  if (!kvt::hostfile::ReadAll(hostPath, bytes)) return false;
  const std::u16string text = Decode(bytes, encoding_);
  size_t start = 0;
  // A line break at the end of the text adds no empty line: "a\r\nb\r\n" gives two lines, the same
  // as without the last break.
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

bool IniFile::Save(const std::string& hostPath) const {
  std::u16string text;
  // Each line gets CR LF, also where the loaded file had a bare LF or no break at its end.
  for (const std::u16string& line : lines_) text += line + u"\r\n";
  return kvt::hostfile::ReplaceAtomically(hostPath, Encode(text, encoding_));
}

// The first header with the name wins, so later sections of the same name are not searched. The
// end is exclusive: in the lines [A], x=1, an empty one and [B], section A is the range 0 to 3.
std::optional<IniFile::Range> IniFile::FindSection(std::u16string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!IsHeader(lines_[i]) || !text::EqualNoCase(HeaderName(lines_[i]), section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !IsHeader(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range& range, std::u16string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i)
    if (IsEntry(lines_[i]) && text::EqualNoCase(KeyOf(lines_[i]), key)) return i;
  return std::nullopt;
}

// A repeated section is listed once, in its first spelling, matching FindSection, which reaches
// only the first.
std::vector<std::u16string> IniFile::SectionNames() const {
  std::vector<std::u16string> names;
  for (const std::u16string& line : lines_) {
    if (!IsHeader(line)) continue;
    const std::u16string_view name = HeaderName(line);
    bool seen = false;
    for (const std::u16string& n : names) seen = seen || text::EqualNoCase(n, name);
    if (!seen) names.emplace_back(name);
  }
  return names;
}

// No value means the section is missing; an empty list means it is there without entries.
std::optional<std::vector<std::u16string>> IniFile::KeyNames(std::u16string_view section) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  std::vector<std::u16string> keys;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (IsEntry(lines_[i])) keys.emplace_back(KeyOf(lines_[i]));
  return keys;
}

std::optional<std::vector<std::u16string>> IniFile::SectionLines(std::u16string_view section) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  std::vector<std::u16string> lines;
  // Only the ends of the line are trimmed, so "a = 1" keeps the blanks around its '='.
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (IsEntry(lines_[i])) lines.emplace_back(Trim(lines_[i]));
  return lines;
}

std::optional<std::u16string> IniFile::Value(std::u16string_view section, std::u16string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto at = FindKey(*range, key);
  if (!at) return std::nullopt;
  // Returned as a copy because ValueOf points into lines_, and a caller may ask a temporary
  // IniFile.
  return std::u16string(ValueOf(lines_[*at]));
}

void IniFile::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const auto range = FindSection(section);
  if (!range) {
    lines_.push_back(u"[" + std::u16string(section) + u"]");
    lines_.push_back(std::u16string(key) + u"=" + std::u16string(value));
    return;
  }
  if (const auto at = FindKey(*range, key)) {
    // The key keeps the spelling found in the file, but blanks around '=' go: setting "size" to 2
    // turns "Size = 1" into "Size=2".
    lines_[*at] = std::u16string(KeyOf(lines_[*at])) + u"=" + std::u16string(value);
    return;
  }
  // A new key goes after the last line that is not blank, comments included, so the empty lines
  // before the next header still separate the sections. An empty section takes it right below its
  // header.
  size_t insertAt = range->header + 1;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (!Trim(lines_[i]).empty()) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::u16string(key) + u"=" + std::u16string(value));
}

bool IniFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const auto range = FindSection(section);
  if (!range) return false;
  const auto at = FindKey(*range, key);
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool IniFile::DeleteSection(std::u16string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  // Takes the header and all lines up to the next header, including comments and empty lines
  // between them.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

}  // namespace kvt::profile

#include "job_script.h"

#include <cctype>
#include <limits>
#include <sstream>

namespace kvt::print {

namespace {

constexpr size_t kMaxStringChars = 1024;

// Reads the words of one line; a double-quoted word may hold spaces and \" or \\.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted,
                std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) c = line[i++];
        word.push_back(c);
      }
      if (!closed) {
        *error = "unterminated string";
        return false;
      }
      quoted->push_back(true);
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word.push_back(line[i++]);
      quoted->push_back(false);
    }
    words->push_back(word);
  }
  return true;
}

bool ParseNumber(const std::string& word, int64_t lo, int64_t hi, int64_t* out) {
  if (word.empty()) return false;
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(word, &used, 0);
  } catch (...) {
    return false;
  }
  if (used != word.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Script strings are UTF-8 with ASCII in practice; bytes above 0x7F are refused to keep them plain.
bool ToUtf16(const std::string& s, std::u16string* out) {
  if (s.size() > kMaxStringChars) return false;
  out->clear();
  for (unsigned char c : s) {
    if (c > 0x7F) return false;
    out->push_back(static_cast<char16_t>(c));
  }
  return true;
}

struct OpForm {
  const char* word;
  DrawKind kind;
  int numbers;
  bool withText;
};

constexpr OpForm kOps[] = {
    {"text", DrawKind::Text, 2, true},       {"line", DrawKind::Line, 4, false},
    {"rect", DrawKind::Rect, 4, false},      {"ellipse", DrawKind::Ellipse, 4, false},
    {"image", DrawKind::Image, 4, false},
};

bool ParseFont(const std::vector<std::string>& w, const std::vector<bool>& quoted, FontChoice* font,
               std::string* error) {
  FontChoice chosen;
  int64_t height = 0;
  if (w.size() < 3 || !quoted[1] || w[1].empty() || !ToUtf16(w[1], &chosen.face) ||
      !ParseNumber(w[2], 1, 10000, &height)) {
    *error = "font needs a \"face\", a height and optionally bold and italic";
    return false;
  }
  chosen.height = static_cast<int32_t>(height);
  for (size_t i = 3; i < w.size(); ++i) {
    bool& flag = w[i] == "bold" ? chosen.bold : chosen.italic;
    if (quoted[i] || (w[i] != "bold" && w[i] != "italic") || flag) {
      *error = "font style '" + w[i] + "' is not bold or italic, or is repeated";
      return false;
    }
    flag = true;
  }
  *font = chosen;
  return true;
}

bool ParseLine(const std::vector<std::string>& w, const std::vector<bool>& quoted, JobScript* job,
               FontChoice* font, std::string* error) {
  const std::string& verb = w[0];
  if (verb == "font") return ParseFont(w, quoted, font, error);
  if (verb == "document") {
    if (w.size() != 2 || !quoted[1] || !ToUtf16(w[1], &job->documentName)) {
      *error = "document needs one plain \"name\"";
      return false;
    }
    return true;
  }
  if (verb == "set") {
    Setting s{};
    int64_t id = 0;
    if (w.size() != 3 || !ParseNumber(w[1], 1, 0xFFFF, &id)) {
      *error = "set needs an item identifier and a value";
      return false;
    }
    s.id = static_cast<uint32_t>(id);
    s.isString = quoted[2];
    if (s.isString ? !ToUtf16(w[2], &s.text)
                   : !ParseNumber(w[2], std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                                  &s.number)) {
      *error = "bad value for item " + w[1];
      return false;
    }
    if (!job->pages.empty()) {
      *error = "settings come before the first page";
      return false;
    }
    job->settings.push_back(s);
    return true;
  }
  if (verb == "page") {
    if (w.size() != 1) {
      *error = "page takes nothing";
      return false;
    }
    job->pages.emplace_back();
    return true;
  }
  for (const OpForm& form : kOps) {
    if (verb != form.word) continue;
    if (job->pages.empty()) {
      *error = verb + " outside a page";
      return false;
    }
    const size_t expected = 1 + form.numbers + (form.withText ? 1 : 0);
    if (w.size() != expected) {
      *error = verb + " needs " + std::to_string(expected - 1) + " values";
      return false;
    }
    DrawOp op{form.kind, {0, 0, 0, 0}, {}, form.withText ? *font : FontChoice{}};
    for (int i = 0; i < form.numbers; ++i) {
      int64_t v = 0;
      if (!ParseNumber(w[1 + i], -1000000, 1000000, &v)) {
        *error = "bad number '" + w[1 + i] + "'";
        return false;
      }
      op.v[i] = static_cast<int32_t>(v);
    }
    if (form.withText && (!quoted.back() || !ToUtf16(w.back(), &op.text))) {
      *error = verb + " needs a plain \"string\"";
      return false;
    }
    job->pages.back().push_back(op);
    return true;
  }
  *error = "unknown statement '" + verb + "'";
  return false;
}

}  // namespace

bool ParseJobScript(const std::string& text, JobScript* out, std::string* error) {
  JobScript job;
  FontChoice font;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string reason;
    if (!SplitWords(line, &words, &quoted, &reason) || (!words.empty() && !ParseLine(words, quoted, &job, &font, &reason))) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  if (job.pages.empty()) {
    *error = "the job has no page";
    return false;
  }
  *out = std::move(job);
  return true;
}

}  // namespace kvt::print

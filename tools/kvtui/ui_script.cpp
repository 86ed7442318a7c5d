#include "ui_script.h"

#include "platform/win/path_map.h"

#include <map>
#include <sstream>

namespace kvt::ui {
namespace {

// What each verb takes after it.
enum class Args { None, Control, ControlNumber, ControlText, ControlNumberOrText, Number, Answer, Name };

const std::map<std::string, Args> kVerbs = {
    {"open", Args::Number},         {"click", Args::Control},      {"dblclick", Args::Control},
    {"type", Args::ControlText},    {"select", Args::ControlNumberOrText}, {"key", Args::ControlNumber},
    {"scroll", Args::ControlNumber}, {"spin", Args::ControlNumber}, {"tab", Args::Number},
    {"answer", Args::Answer},       {"show", Args::None},          {"snap", Args::Name},
    {"ok", Args::None},             {"cancel", Args::None},        {"help", Args::None},
    {"child", Args::Control},       {"end", Args::None},           {"tip", Args::Control},
};

const std::map<std::string, int> kAnswers = {{"ok", 1},    {"cancel", 2}, {"abort", 3}, {"retry", 4},
                                             {"ignore", 5}, {"yes", 6},    {"no", 7}};

const std::map<std::string, int> kKeys = {{"enter", 0x0D}, {"esc", 0x1B}, {"space", 0x20}, {"tab", 0x09},
                                          {"up", 0x26},    {"down", 0x28}, {"left", 0x25},  {"right", 0x27},
                                          {"home", 0x24},  {"end", 0x23}};

bool ReadInt(std::istringstream& in, int* value) { return static_cast<bool>(in >> *value); }

// A quoted text ("\n" and "\"" inside), after the blanks.
bool ReadQuoted(std::istringstream& in, std::u16string* text) {
  in >> std::ws;
  if (in.get() != '"') return false;
  std::string raw;
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (c == '"') {
      *text = kvt::win::FromUtf8(raw);
      return true;
    }
    if (c == '\\') {
      const int next = in.get();
      raw += next == 'n' ? '\n' : static_cast<char>(next);
    } else {
      raw += static_cast<char>(c);
    }
  }
  return false;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& source, std::string* error) {
  Script script;
  std::istringstream lines(source);
  std::string text;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(lines, text)) {
    ++number;
    if (const size_t hash = text.find('#'); hash != std::string::npos && text.find('"') > hash) text.resize(hash);
    std::istringstream in(text);
    Step step;
    step.line = number;
    if (!(in >> step.verb)) continue;
    const auto verb = kVerbs.find(step.verb);
    if (verb == kVerbs.end()) return fail("unknown step \"" + step.verb + "\"");
    bool ok = true;
    switch (verb->second) {
      case Args::None: break;
      case Args::Control: ok = ReadInt(in, &step.control); break;
      case Args::Number: ok = ReadInt(in, &step.control); break;
      case Args::ControlText: ok = ReadInt(in, &step.control) && ReadQuoted(in, &step.text); step.hasText = true; break;
      case Args::ControlNumber: {
        ok = ReadInt(in, &step.control);
        std::string word;
        if (ok && (in >> word)) {
          const auto key = kKeys.find(word);
          if (key != kKeys.end() && step.verb == "key") {
            step.number = key->second;
          } else {
            try {
              size_t used = 0;
              step.number = std::stoi(word, &used, 0);
              ok = used == word.size();
            } catch (const std::exception&) {
              ok = false;
            }
          }
        } else {
          ok = false;
        }
        break;
      }
      case Args::ControlNumberOrText: {
        ok = ReadInt(in, &step.control);
        in >> std::ws;
        if (ok && in.peek() == '"') {
          ok = ReadQuoted(in, &step.text);
          step.hasText = true;
        } else if (ok) {
          ok = ReadInt(in, &step.number);
        }
        break;
      }
      case Args::Answer: {
        std::string word;
        ok = static_cast<bool>(in >> word) && kAnswers.count(word) != 0;
        if (ok) step.control = kAnswers.at(word);
        break;
      }
      case Args::Name:
        ok = static_cast<bool>(in >> step.name) && step.name.find_first_of("/\\.") == std::string::npos;
        break;
    }
    std::string rest;
    if (!ok) return fail("\"" + step.verb + "\" is missing or has a bad argument");
    if (in >> rest) return fail("unexpected \"" + rest + "\" after \"" + step.verb + "\"");
    if (step.verb == "open") {
      if (script.templateId != 0) return fail("\"open\" must come first, once");
      script.templateId = step.control;
      continue;
    }
    if (script.templateId == 0) return fail("\"open\" must come first, once");
    script.steps.push_back(step);
  }
  int depth = 0;
  for (const Step& step : script.steps) {
    depth += step.verb == "child" ? 1 : step.verb == "end" ? -1 : 0;
    if (depth < 0) {
      *error = "line " + std::to_string(step.line) + ": \"end\" without \"child\"";
      return std::nullopt;
    }
  }
  if (depth != 0) {
    *error = "a \"child\" block has no \"end\"";
    return std::nullopt;
  }
  if (script.templateId == 0) {
    *error = "the script opens no template (\"open <id>\")";
    return std::nullopt;
  }
  return script;
}

}  // namespace kvt::ui

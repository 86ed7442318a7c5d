/*
 * Turns the text of a script into a Script, or stops at the first error with a message that names
 * it. ParseScript walks the source line by line: Tokenize cuts a line into arguments, then the
 * verb decides whether it is kept as a set-up line, once CheckSetupLine accepts it, or read as a
 * step by ReadStep in the shape kVerbs gives. Nothing is played here; steps come out in source
 * order with their line numbers. After the last line a second pass checks that the blocks are
 * closed.
 */
#include "ui_script.h"

#include "setup_lines.h"

#include "platform/win/path_map.h"

#include <map>

namespace kvt::ui {
namespace {

// What each step takes after its verb.
enum class Args { None, Control, ControlNumber, ControlKey, ControlText, ControlLineOrText, Scroll, Spin, Number,
                  Answer, FileAnswer, Name };

// A shape here is all a plain verb needs to be parsed; "open", "child", "dialog" and "end" get
// further handling in ParseScript. Set-up verbs are tested before this table, so a verb known to
// both would be taken as a set-up line.
const std::map<std::string, Args> kVerbs = {
    {"open", Args::Number},          {"click", Args::Control},       {"dblclick", Args::Control},
    {"type", Args::ControlText},     {"append", Args::ControlText},  {"select", Args::ControlLineOrText},
    {"key", Args::ControlKey},       {"scroll", Args::Scroll},       {"spin", Args::Spin},
    {"tab", Args::Number},           {"answer", Args::Answer},       {"answer-file", Args::FileAnswer},
    {"show", Args::None},            {"snap", Args::Name},           {"ok", Args::None},
    {"cancel", Args::None},          {"apply", Args::None},          {"help", Args::None},
    {"child", Args::Control},        {"end", Args::None},            {"tip", Args::Control},
    {"tips", Args::None},            {"drawn", Args::Control},       {"dialog", Args::None},
};

// The Win32 button IDs, IDOK (1) to IDNO (7); ReadStep puts them in Step::control.
const std::map<std::string, int> kAnswers = {{"ok", 1},    {"cancel", 2}, {"abort", 3}, {"retry", 4},
                                             {"ignore", 5}, {"yes", 6},    {"no", 7}};

// Win32 virtual-key codes. A key without a name here can be given by its number.
const std::map<std::string, int> kKeys = {{"enter", 0x0D}, {"esc", 0x1B}, {"space", 0x20}, {"tab", 0x09},
                                          {"up", 0x26},    {"down", 0x28}, {"left", 0x25},  {"right", 0x27},
                                          {"home", 0x24},  {"end", 0x23}};

// The words and quoted texts of a line ("\n", "\r", "\"" and "\\" inside quotes); a '#' outside
// quotes ends the line. False for a text whose closing quote is missing.
bool Tokenize(const std::string& line, std::vector<Argument>* out) {
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Tested only where an argument may start, so the '#' in a#b stays part of the word.
    if (c == '#') break;
    Argument argument;
    if (c == '"') {
      std::string raw;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        // The backslash is dropped and the next character kept as it is, apart from n and r, so a
        // quoted path must double its backslashes.
        if (line[i] == '\\' && i + 1 < line.size()) {
          ++i;
          raw += line[i] == 'n' ? '\n' : line[i] == 'r' ? '\r' : line[i];
        } else {
          raw += line[i];
        }
      }
      if (!closed) return false;
      argument.quoted = true;
      argument.text = kvt::win::FromUtf8(raw);
    } else {
      // A quote also ends a word: ab"cd" gives two arguments, the word ab and the text cd.
      const size_t end = line.find_first_of(" \t\r\"", i);
      argument.word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? line.size() : end;
      // Base 0 takes 0x10 as 16 and a leading 0 as octal. The whole word must be used up: 12ab
      // stops after 2 of 4 characters and stays a plain word. stoll throws when no number can be
      // read or it is out of range; that is no error yet, since the verb decides whether a number
      // is needed.
      try {
        size_t used = 0;
        argument.number = std::stoll(argument.word, &used, 0);
        argument.isNumber = used == argument.word.size();
      } catch (const std::exception&) {
        argument.isNumber = false;
      }
    }
    out->push_back(std::move(argument));
  }
  return true;
}

bool IntAt(const std::vector<Argument>& args, size_t at, int* value) {
  if (at >= args.size() || !args[at].isNumber) return false;
  *value = static_cast<int>(args[at].number);
  return true;
}

bool WordAt(const std::vector<Argument>& args, size_t at, const char* word) {
  return at < args.size() && !args[at].quoted && args[at].word == word;
}

// A key held with a click, "ctrl" or "shift", after the step's arguments: the words it used (0 or 1).
size_t ReadHeldKey(const std::vector<Argument>& args, size_t at, unsigned* keys) {
  static const std::map<std::string, unsigned> kHeld = {{"ctrl", 0x0008}, {"shift", 0x0004}};
  if (at >= args.size() || args[at].quoted) return 0;
  const auto held = kHeld.find(args[at].word);
  // An unknown word is left unused, and ParseScript then reports it as unexpected.
  if (held == kHeld.end()) return 0;
  *keys = held->second;
  return 1;
}

// Reads the step's arguments (after the verb); the number of arguments used, or 0 when they do not
// fit the verb.
size_t ReadStep(Args kind, const std::vector<Argument>& args, Step* step) {
  // args[0] is the verb and counts as used, so a step without arguments gives 1 and 0 is free to
  // mean failure. On failure the step may be half filled; ParseScript drops it.
  switch (kind) {
    case Args::None: return 1;
    case Args::Control:
    case Args::Number: return IntAt(args, 1, &step->control) ? 2 : 0;
    case Args::ControlNumber: return IntAt(args, 1, &step->control) && IntAt(args, 2, &step->number) ? 3 : 0;
    case Args::ControlKey: {
      if (!IntAt(args, 1, &step->control) || args.size() < 3) return 0;
      const auto key = kKeys.find(args[2].word);
      // A quoted key fits neither way, since only words are looked up here and only words can be
      // numbers.
      if (!args[2].quoted && key != kKeys.end()) {
        step->number = key->second;
        return 3;
      }
      return IntAt(args, 2, &step->number) ? 3 : 0;
    }
    case Args::ControlText:
      if (!IntAt(args, 1, &step->control) || args.size() < 3 || !args[2].quoted) return 0;
      step->text = args[2].text;
      step->hasText = true;
      return 3;
    case Args::ControlLineOrText: {
      if (!IntAt(args, 1, &step->control) || args.size() < 3) return 0;
      if (args[2].quoted) {
        step->text = args[2].text;
        step->hasText = true;
      } else if (!IntAt(args, 2, &step->number)) {
        return 0;
      }
      // "select 1001 2 ctrl" uses 4 arguments: 3 counted here and 1 by ReadHeldKey.
      return 3 + ReadHeldKey(args, 3, &step->keys);
    }
    case Args::Scroll:
      // "scroll <id> <pos>" or "scroll <id> thumb <pos>": the thumb let go at the position.
      if (!IntAt(args, 1, &step->control)) return 0;
      if (WordAt(args, 2, "thumb")) return IntAt(args, 3, &step->number) ? 4 : 0;
      return IntAt(args, 2, &step->number) ? 3 : 0;
    case Args::Spin: {
      // "spin <id> up|down [<clicks>]" or "spin <id> <clicks>" (negative: down).
      if (!IntAt(args, 1, &step->control)) return 0;
      const bool up = WordAt(args, 2, "up");
      if (up || WordAt(args, 2, "down")) {
        // The direction word carries the sign, so a count must be above 0: "spin 1001 down 3"
        // gives -3 with 4 arguments used, "spin 1001 up" gives 1 with 3 used.
        int clicks = 1;
        const bool counted = args.size() > 3;
        if (counted && (!IntAt(args, 3, &clicks) || clicks <= 0)) return 0;
        step->number = up ? clicks : -clicks;
        return counted ? 4 : 3;
      }
      return IntAt(args, 2, &step->number) && step->number != 0 ? 3 : 0;
    }
    case Args::Answer: {
      if (args.size() < 2 || args[1].quoted || kAnswers.count(args[1].word) == 0) return 0;
      step->control = kAnswers.at(args[1].word);
      return 2;
    }
    case Args::FileAnswer:
      // A path (quoted), or the word cancel.
      if (WordAt(args, 1, "cancel")) return 2;
      if (args.size() < 2 || !args[1].quoted || args[1].text.empty()) return 0;
      step->text = args[1].text;
      step->hasText = true;
      return 2;
    case Args::Name:
      // Without slashes, backslashes and dots the name can hold neither a folder nor an extension.
      if (args.size() < 2 || args[1].quoted || args[1].word.find_first_of("/\\.") != std::string::npos) return 0;
      step->name = args[1].word;
      return 2;
  }
  return 0;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& source, std::string* error) {
  Script script;
  int number = 0;
  // Holds number by reference, so the message names the line being parsed at the time of the call.
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    const std::string text = source.substr(start, end - start);
    start = end + 1;
    // Counted from 1 and before blank or comment lines are skipped, so messages match the
    // numbering of an editor.
    ++number;
    std::vector<Argument> args;
    if (!Tokenize(text, &args)) return fail("a quoted text has no closing quote");
    if (args.empty()) continue;
    if (args[0].quoted) return fail("a line starts with its verb, not with a text");
    const std::string& verb = args[0].word;
    if (IsSetupVerb(verb)) {
      if (script.templateId != 0) return fail("\"" + verb + "\" prepares the printer: it comes before \"open\"");
      // The verb is left out, so a set-up line's arguments count from 0, while ReadStep finds its
      // first one at 1.
      SetupLine line{number, verb, std::vector<Argument>(args.begin() + 1, args.end())};
      std::string why;
      if (!CheckSetupLine(line, &why)) return fail(why);
      script.setup.push_back(std::move(line));
      continue;
    }
    const auto kind = kVerbs.find(verb);
    if (kind == kVerbs.end()) return fail("unknown step \"" + verb + "\"");
    Step step;
    step.line = number;
    step.verb = verb;
    const size_t used = ReadStep(kind->second, args, &step);
    if (used == 0) return fail("\"" + verb + "\" is missing or has a bad argument");
    // "click 1001 5" uses 2 of its 3 arguments and fails on the 5 instead of ignoring it.
    if (used < args.size()) {
      const Argument& extra = args[used];
      return fail("unexpected \"" + (extra.quoted ? kvt::win::ToUtf8(extra.text) : extra.word) + "\" after \"" + verb + "\"");
    }
    if (verb == "open") {
      if (script.templateId != 0) return fail("\"open\" must come first, once");
      script.templateId = step.control;
      continue;
    }
    if (script.templateId == 0) return fail("\"open\" must come first, once");
    script.steps.push_back(step);
  }
  // "child" and "dialog" blocks, each closed by its "end".
  std::vector<std::string> open;
  // Blocks may nest, and each "end" closes the innermost one. After child, dialog, end the child
  // is still open and is the one named below.
  for (const Step& step : script.steps) {
    if (step.verb == "child" || step.verb == "dialog") open.push_back(step.verb);
    if (step.verb != "end") continue;
    // number has run on to the last line by now, so the message takes the line stored in the step.
    if (open.empty()) {
      *error = "line " + std::to_string(step.line) + ": \"end\" without \"child\"";
      return std::nullopt;
    }
    open.pop_back();
  }
  if (!open.empty()) {
    *error = "a \"" + open.back() + "\" block has no \"end\"";
    return std::nullopt;
  }
  // Reached, for instance, by an empty script or one with set-up lines only; a step before "open"
  // has already failed above.
  if (script.templateId == 0) {
    *error = "the script opens no template (\"open <id>\")";
    return std::nullopt;
  }
  return script;
}

}  // namespace kvt::ui

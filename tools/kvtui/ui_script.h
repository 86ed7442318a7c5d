// The scripts kvtui plays (data/ui/*.ui): one step a line, '#' starts a comment. docs/ui-scripts.md
// describes every line. A script has three parts:
//   - set-up lines (printer data, pre-configuration, the user's stores ...) that prepare a printer's
//     state before its sheet opens;
//   - "open <template id>", once;
//   - the steps a user plays on the open dialog or sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvt::ui {

// One argument of a set-up line: a quoted text, or a word (which may read as a number).
struct Argument {
  bool quoted = false;
  std::string word;     // the word as written
  std::u16string text;  // a quoted text
  bool isNumber = false;
  long long number = 0;  // decimal or 0x hexadecimal
};

struct SetupLine {
  int line = 0;
  std::string verb;
  std::vector<Argument> arguments;
};

struct Step {
  int line = 0;
  std::string verb;
  int control = 0;        // or the template, tab index, answer
  int number = 0;         // line, position, clicks, key
  std::u16string text;    // typed or selected text, the path a file dialog answers
  bool hasText = false;
  std::string name;       // snap
  unsigned keys = 0;      // select: the keys held with the click (MK_CONTROL, MK_SHIFT)
};

struct Script {
  std::vector<SetupLine> setup;
  int templateId = 0;
  std::vector<Step> steps;
};

// The script, or nullopt with the line and what is wrong in *error.
std::optional<Script> ParseScript(const std::string& source, std::string* error);

}  // namespace kvt::ui

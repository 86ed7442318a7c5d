// The scripts kvtui plays (data/ui/*.ui): one step a line, '#' starts a comment.
//
//   open <template id>             the dialog to open (first step)
//   click <id> | dblclick <id>     a button, check box, radio button ...
//   type <id> "<text>"             focus an edit or editable combo box and type
//   select <id> <line> | "<text>"  pick a list, combo box or tree line
//   key <id> <virtual key>         a key on a control (a number, or down, up, enter, space, esc, tab)
//   scroll <id> <pos> | spin <id> <clicks>
//   tab <index>                    switch a property sheet's tab
//   answer <ok|cancel|yes|no|...>  the answer of the next message box
//   show                           print the state of every control
//   snap <name>                    write the dialog as <name>.png
//   ok | cancel | help             end the dialog (Help only asks for help)
//   in ... end                     the steps between play on the next dialog that opens (a child
//                                  dialog a later click opens); they end it with ok or cancel
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvt::ui {

struct Step {
  int line = 0;
  std::string verb;
  int control = 0;        // or the template, tab index, answer
  int number = 0;         // line, pos, clicks, key
  std::u16string text;    // typed or selected text
  bool hasText = false;
  std::string name;       // snap
  std::vector<Step> nested;  // in: the steps for the next dialog
};

struct Script {
  int templateId = 0;
  std::vector<Step> steps;
};

// The script, or nullopt with the line and what is wrong in *error.
std::optional<Script> ParseScript(const std::string& source, std::string* error);

}  // namespace kvt::ui

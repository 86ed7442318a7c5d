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
//   tip <id>                       print the tip shown for a pointer at the control's centre
//   child <id> <name>              click a button that opens a dialog: the dialog's controls
//                                  printed, written as <name>.png, then cancelled
//   ok | cancel | help             end the dialog (Help only asks for help)
//   child <id> ... end             a button that opens a modal child dialog; the steps up to the
//                                  matching "end" are played in that dialog (its pictures are named
//                                  after the button)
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
};

struct Script {
  int templateId = 0;
  std::vector<Step> steps;
};

// The script, or nullopt with the line and what is wrong in *error.
std::optional<Script> ParseScript(const std::string& source, std::string* error);

}  // namespace kvt::ui

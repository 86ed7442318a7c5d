// The width of a dialog text as the dialog font ("MS Shell Dlg", 8 points) draws it on screen, in
// dialog units: measured with the platform's own fonts at 96 and at 120 pixels per inch, the wider of
// the two, so that a control sized by it holds its text at both.
#pragma once

#include <string>

namespace resgen {

// The text's width; "&" marks the access key and takes no room ("&&" is one "&").
int TextUnits(const std::string& utf8);

}  // namespace resgen

// The set-up lines of a script: what a printer holds before its sheet opens (its printer data, the
// application's devmode, pre-configuration, the user's stores, the spooler's forms, the answers of
// the device auto-configuration add-on, the system's TrueType faces). Reading them needs no printer;
// sheet_setup.h applies them.
#pragma once

#include "ui_script.h"

#include <string>

namespace kvt::ui {

// True for the verbs of set-up lines.
bool IsSetupVerb(const std::string& verb);
// False with the reason when the line's arguments do not fit its verb.
bool CheckSetupLine(const SetupLine& line, std::string* why);

}  // namespace kvt::ui

// Applies a script's set-up lines (setup_lines.h) to a sandbox printer before its sheet opens, through
// the driver's own stores: the printer data (stored as the device sheet stores it), the devmode the
// application hands over, the model's pre-configuration file, the spooler's forms and the user papers,
// the user's margins, stamps, favourites, fax senders and forms, the non-device data's stores
// (nondev_setup.h), the canned answers of the device
// auto-configuration add-on and the TrueType faces of the system.
#pragma once

#include "driver_core.h"
#include "kvtui_options.h"
#include "session.h"
#include "ui_script.h"

#include "sandbox_printer.h"

#include <vector>

namespace kvt::ui {

// The devmode the application hands over: empty for none (a devmode line makes one from the printer's
// default devmode). The sheets of the printers folder (mode) start from the printer's default devmode
// instead, which devmode lines then set. False at the first line that cannot be applied, reported
// through the player.
bool ApplySetup(const std::vector<SetupLine>& lines, kvt::print::SandboxPrinter* printer, const DriverCore& core,
                SheetMode mode, std::vector<BYTE>* devmode, ScriptPlayer* player);

}  // namespace kvt::ui

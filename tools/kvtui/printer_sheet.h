// A sandbox printer's sheet opened as Windows opens it, with a script played on it:
//   app       the document sheet of an application's DocumentProperties (DM_PROMPT | DM_COPY, the
//             application's devmode handed over when there is one); no Apply button;
//   defaults  the printing defaults of the printers folder: the folder's own sheet holds the driver's
//             document sheet (DM_USER_DEFAULT, and DM_NOPERMISSION for a user without the right to
//             change the printer) and shows Apply;
//   device    the printer properties of the printers folder: the driver's device sheet
//             (DPS_NOPERMISSION for such a user) inside the folder's sheet, with Apply;
//   send      the fax variant's send sheet, which the document start of a printer DC opens.
#pragma once

#include "kvtui_options.h"
#include "session.h"

#include "sandbox_printer.h"

#include <vector>

namespace kvt::ui {

struct SheetOutcome {
  LONG result = -1;                  // the sheet's answer, as the caller of that way of opening gets it
  std::vector<BYTE> devmode;         // the devmode the sheet returned (app and defaults, on OK; send: the
                                     // job's long devmode after the send sheet)
  std::vector<BYTE> faxDestinations;  // send: the destination block the document start handed over
};

// Opens the sheet and plays the steps in it; the outcome as the caller got it.
SheetOutcome PlayPrinterSheet(const Options& options, const kvt::print::SandboxPrinter& printer,
                              const std::vector<BYTE>& devmode, const Script& script, ScriptPlayer* player);

}  // namespace kvt::ui

// The fax send sheet: kvtrender asks for it with FF E3 (an overlay of the user's form), FF E2 (the
// model's default form, ready device language copied unchanged) and FF E1 (the sheet's text lines in
// the device's fax font). kvtspool writes the objects straight into the job output. 0 or -1.
#pragma once

#include <string>

#include "winnt4.0/spool/job/spl_job_context.h"

int jobOutput_SendsheetUserForm(SplJobContext* context);
int jobOutput_SendsheetDefault(SplJobContext* context);
int jobOutput_SendsheetString(SplJobContext* context);

// The file name of a path without its folder and extension ("C:\forms\Cover1.zfd" -> "Cover1").
std::u16string _cfax_GetFormname(const std::u16string& path);
// The default form's file in the driver directory; empty when the model names none, or names
// anything but a bare file name.
std::u16string cfax_DefaultFaxFormPath(SplJobContext* context);

// The typed-text rules of the stamp page's and stamp editor's edits: stamp name and text, the form
// folder and the two form names.
#pragma once

#include "framework/edit_info.h"

extern const UiEditInfo EditInfoEspStampName, EditInfoEspStampString, EditInfoFormDirectory, EditInfoFormRegName,
    EditInfoFormUseName;

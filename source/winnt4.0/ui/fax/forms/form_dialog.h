// Child dialog 33 (template 4200): the cover-sheet form file, chosen from the user's last ten forms
// or browsed for.
#pragma once

#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoSelectForm;

// The file buttons of the fax build: the cover-sheet form and the address book.
#pragma once

#include "framework/button_file.h"

extern const UiOpenFileTbl BtnOpenFileTblSelectForm;
extern const UiOpenFileTbl BtnOpenFileTblBase;

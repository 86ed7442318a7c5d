// The device's papers as spooler forms, and the user-defined paper sizes taken from the forms.
#pragma once

#include "core/ddd/ddd.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// Adds every paper of the device description that the spooler's forms lack (a user-defined paper
// under its slot's default name). 1 when every addition succeeded; a failed one does not stop it.
BOOL AddPrinterForms(HANDLE printer, CdddHandle* ddd);
// Adds one form, sizes in thousandths of a millimetre: a user-defined paper 210 x 297 mm, another
// its lower size; the imageable area from the paper's default margins. 1 / 0.
BOOL local_Regist_Form(HANDLE printer, const DddPaperData* paper, LPCWSTR formName);
// Stores each user-defined paper slot's size from its form (tenths of a millimetre) into printer-data
// items 0x1701 + i and 0x1715 + i; a missing form, or one whose size is 0 or does not fit the 16-bit
// items, counts as 2100 x 2970. 0 when a default name or a store fails.
BOOL ui_SetUserPaperSizesFromForms(HANDLE printer, void* devmode, void* printerData);

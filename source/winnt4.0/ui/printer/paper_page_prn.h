// The printer variant's own rows of the paper page: the copies edit, whose length follows the
// item's largest value, and the print-type button, which opens the dialog of the chosen print type.
#pragma once

#include "framework/msg_info.h"

// At activation the edit takes as many characters as the item's largest value has digits; then the
// generic edit handling.
int uiDspEditCopies(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
// The row's parameter is the UiIdTbl of the variant rows, picked by the print type (item 0x14E;
// row 0 opens nothing). When the print type changes on a model with capability 0x10000000 the
// button presses itself, so that the new type's dialog opens.
int uiPrintTypeBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
// The number of decimal digits of a non-negative value (1 for 0).
int uiDecimalDigits(LONG value);

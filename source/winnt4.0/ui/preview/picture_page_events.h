// What the picture controls do when their page is activated, left, applied or reset: the colour-
// adjustment sample's work record lives in the sheet's UI data from activation to the next
// kill-active, Apply or Reset, and the sample fonts of the bold and italic check boxes are made on
// the sheet's screen and kept with it until the page deletes them.
#pragma once

#include "bmp_result.h"

#include "core/ui_services/ui_data.h"

namespace kvt::preview {

// Control 1282 at PSN_SETACTIVE: makes the work record unless the sheet holds one; 1 for a null
// argument, 5 when bitmap 373 is missing or unusable (the slot stays empty).
BmpResult bmp_LccPageActivated(HMODULE module, UiData* ui);
// At PSN_KILLACTIVE, PSN_APPLY and PSN_RESET (and at teardown): frees the record and clears the slot.
void bmp_EndLCC(UiData* ui);
// Handles one page notification for control 1282: activation makes the record, the others end it.
BmpResult bmp_LccPageNotify(HMODULE module, UiData* ui, UINT notification);

// Makes the two sample fonts for the dialog's screen, keeps them in the UI data and sets them on the
// two controls (without redrawing): 1, or 0 without UI data or device context. Fonts already held
// are deleted first.
BOOL uiDspCom_uiDispFontSize(HWND dialog, void* unused, const int controlIds[2]);
// Deletes the sample fonts (the page calls it at kill-active, Apply and Reset).
void uiDspCom_DeleteSampleFonts(UiData* ui);

}  // namespace kvt::preview

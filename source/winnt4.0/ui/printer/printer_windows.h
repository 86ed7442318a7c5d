// The printer variant's output page (dialog 2), its finishing dialogs (10, 20, 21, 38, 40, 41) and the
// cover and insert sheet dialogs (37, 48): their control rows and the dialog records their buttons
// open.
#pragma once

#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoOutput;
extern const UiControlInfo uiCtlInfoOhpSheet;       // 10
extern const UiControlInfo uiCtlInfoMixStaple;      // 20
extern const UiControlInfo uiCtlInfoCoverSheet;     // 21
extern const UiControlInfo uiCtlInfoCoverInsert;    // 37
extern const UiControlInfo uiCtlInfoFoldPaper;      // 38
extern const UiControlInfo uiCtlInfoManualTray;     // 40
extern const UiControlInfo uiCtlInfoPaperTypeForAPS;  // 41
extern const UiControlInfo uiCtlInfoCoverInsertDFinisher;  // 48

// The child dialogs as their buttons open them.
extern const UiDialogBox uiDlgBoxOhpSheet, uiDlgBoxMixStaple, uiDlgBoxCoverSheet, uiDlgBoxCoverInsert,
    uiDlgBoxCoverInsertDFinisher, uiDlgBoxFoldPaper, uiDlgBoxManualTray, uiDlgBoxPaperTypeForAPS;

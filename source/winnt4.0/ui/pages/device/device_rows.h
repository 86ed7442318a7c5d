// The control rows of the device settings page (dialog 5), the accounting page (46), the accounting
// detail dialog (47) and the option page (6), and the child dialogs their buttons open.
#pragma once

#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoInit;
extern const UiControlInfo uiCtlInfoInitQMR;
extern const UiControlInfo uiCtlInfoQMRDetail;
extern const UiControlInfo uiCtlInfoOption;

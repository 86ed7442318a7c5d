// The window records of the pages and child windows the sheets list, in the build being compiled
// (the fax parts only with KVT_FAX_UI), each naming its control rows, which come with its page.
#pragma once

#include "framework/ui_description.h"

extern const UiWndInfo uiWndInfoPaper;
extern const UiWndInfo uiWndInfoGraphicsColor;
extern const UiWndInfo uiWndInfoGrpMono;
extern const UiWndInfo uiWndInfoInit;
extern const UiWndInfo uiWndInfoInitQMR;
extern const UiWndInfo uiWndInfoDetail;
extern const UiWndInfo uiWndInfoStamp;
#if KVT_FAX_UI
extern const UiWndInfo uiWndInfoBase;
extern const UiWndInfo uiWndInfoOptionFax;
#else
extern const UiWndInfo uiWndInfoOutput;
extern const UiWndInfo uiWndInfoOptionPrt;
#endif

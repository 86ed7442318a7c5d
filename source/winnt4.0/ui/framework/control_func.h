// The generic handler of each control type.
#pragma once

#include "framework/ui_description.h"

struct UiControlFuncRow {
  WORD type;
  UiControlFunc handler;
};
// Ended by a row whose handler is null.
extern const UiControlFuncRow uiControlFunc[];

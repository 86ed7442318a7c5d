/*
 * Maps control types to the handlers dispatch falls back on when a row has no custom one.
 * uiSearchControlFunc stops at the first null handler, so new types go before the closing row.
 */
#include "framework/control_func.h"

#include "framework/button_control.h"
#include "framework/edit_control.h"
#include "framework/icon_control.h"
#include "framework/list_control.h"
#include "framework/simple_controls.h"

const UiControlFuncRow uiControlFunc[] = {
    {UI_CTL_COMBOBOX, uiComboBox},   {UI_CTL_LISTBOX, uiListBox}, {UI_CTL_EDIT, uiEdit},
    {UI_CTL_RADIO, uiRadio},   {UI_CTL_BUTTON, uiButton}, {UI_CTL_CHECKBOX, uiCheckBox},
    {UI_CTL_SCROLL, uiScroll},    {UI_CTL_SPIN, uiSpin},     {UI_CTL_STATICTEXT, uiStaticText},
    {UI_CTL_HELPTEXT, uiHelpText},   {UI_CTL_SLIDER, uiSlider}, {UI_CTL_ICON, uiIcon},
    {UI_CTL_DUMMY, uiCtDmy},       {0, nullptr},
};

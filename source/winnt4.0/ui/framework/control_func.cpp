#include "framework/control_func.h"

#include "framework/button_control.h"
#include "framework/edit_control.h"
#include "framework/icon_control.h"
#include "framework/list_control.h"
#include "framework/simple_controls.h"

const UiControlFuncRow uiControlFunc[] = {
    {UI_CTL_COMBOBOX, uiComboBox},   {UI_CTL_LISTBOX, uiListBox}, {UI_CTL_EDIT, uiEdit},
    {UI_CTL_RADIOBUTTON, uiRadio},   {UI_CTL_PUSHBUTTON, uiButton}, {UI_CTL_CHECKBOX, uiCheckBox},
    {UI_CTL_SCROLLBAR, uiScroll},    {UI_CTL_UPDOWN, uiSpin},     {UI_CTL_STATIC, uiStaticText},
    {UI_CTL_HELPTEXT, uiHelpText},   {UI_CTL_TRACKBAR, uiSlider}, {UI_CTL_ICON, uiIcon},
    {UI_CTL_CARRIER, uiCtDmy},       {0, nullptr},
};

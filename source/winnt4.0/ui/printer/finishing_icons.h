// The pictures beside the choices of the finishing combos (staple, punch, fold, poster division):
// each choice's value picks an icon of the resource module, some by the orientation or the number of
// punch holes set.
#pragma once

#include "framework/list_param.h"

WORD ItemIcon_SelectIconResID_PboDivision(LONG controlId, const SHORT* value, void* devmode, void* printerData);
// Column by the orientation (item 0x7): portrait or landscape.
WORD ItemIcon_SelectIconResID_Staple(LONG controlId, const SHORT* value, void* devmode, void* printerData);
// Column by the punch holes (item 0x1BD): 0 two holes, 2 three, any other four; value 5 by orientation.
WORD ItemIcon_SelectIconResID_Punch(LONG controlId, const SHORT* value, void* devmode, void* printerData);
WORD ItemIcon_SelectIconResID_FoldPaper(LONG controlId, const SHORT* value, void* devmode, void* printerData);

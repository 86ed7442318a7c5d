// What the data core calls of the printer interface and its UI framework. The property-sheet
// accessors, the font-list enumeration and the add-on clients join this interface with the
// printer-interface modules; these answer from nothing but their arguments and the system.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// 1 when the process token's groups hold the built-in Administrators group; 0 otherwise or when the
// token or its groups cannot be read.
BOOL uiGetUserPermission();

// For the paper-size item of input tray k (0x1801 + k, k 0-14): 1 with its custom width (0x182E + k)
// and length (0x183D + k) items; 0 for any other item or a null out-argument.
BOOL ioBinLib_GetDimIdByConfigTray(DDMID paperSizeId, DDMID* widthId, DDMID* lengthId);

// The five items of an input tray by its bin id: paper size, orientation, paper type, width, length.
struct InputBinConfig {
  WORD binId;
  DDMID items[5];
};
// 1 with the five items of the tray whose bin id is given; 0 for a bin id not in the table or null.
BOOL ioBinLib_GetInputBinConfig(WORD binId, DDMID items[5]);

// Converts a value between the stored and the displayed form: items 0x010C, 0x010D, 0x0137 and 0x0144
// by ten (direction 1 multiplies), items 0x0188-0x0193 between an exponent and its power of two over a
// base. 1 converted, 0 not a converted item (the value is copied out), a power of two beyond 32 bits
// (nothing written) or a null pointer.
BOOL uiCalcSetData(int direction, DDMID id, const void* unused, const void* in, void* out);
// A value in the other form (direction 1 stored, 2 shown) in the width its item converts in (the
// exponent items 32 bits, the others 16); the value itself when the item is not converted or the
// conversion fails.
LONG uiCalcSetValue(int direction, DDMID id, LONG value);

// A four-value margin set; index 0-3 one value, 4 all of them.
BOOL uiCom_SetRectValue(LONG set[4], int index, LONG v0, LONG v1, LONG v2, LONG v3);
BOOL uiCom_GetRectValue(const LONG set[4], int index, LONG* v0, LONG* v1, LONG* v2, LONG* v3);

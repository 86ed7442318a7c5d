// What the fax pages read of their window's settings and device: text items whole, the fax
// controller kind, the line kit and the fax options.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <string>

// The UTF-16 text item id of the window's current settings, ended inside the item; 0 when the item
// is not a text or cannot be read.
BOOL uiFaxReadTextItem(HWND window, DDMID id, std::u16string* text);

// 1 when the device has the simple fax controller (capability number 41), else 0.
BOOL uiFaxIsSimpleController(HWND window);

// The line-kit record of the window's current settings (items 0x100F, 0x1415-0x1419). 0 when an
// item cannot be read; the items that could not be read stay 0 or empty.
BOOL uiMakeLineKitInfo(HWND window, LineKitInfo* kit);

// 1 when the G4 option (item 0x1010), respectively the extension memory (item 0x1011), is
// installed, 0 when not, -1 when the item cannot be read.
int uiIsG4Kit(HWND window);
int uiIsExtMemory(HWND window);

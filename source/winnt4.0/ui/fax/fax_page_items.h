// What the fax pages read of their window's settings and device: text items whole, and the fax
// controller kind.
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

// The outside-line record of the window's current settings (items 0x100F, 0x1415-0x1419); the
// items that cannot be read stay 0 or empty.
void uiFaxReadLineKit(HWND window, FaxLineKit* kit);

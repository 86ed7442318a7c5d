// Names and folders of the files the pages write: a default file name made from a display name, and
// a folder made level by level.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <string>
#include <string_view>

// The name without the characters a file name may not hold (\ / : , ; * ? " < > |). The text is
// UTF-16, so the trail byte of a double-byte character can never be taken for one of them.
std::u16string uiComNotFileChar(std::u16string_view name);

// Makes every folder of path: each leading part that ends before a backslash, from the second
// backslash on, then the whole path; a path without a backslash in one step. Failures, also for
// folders that exist, are ignored: the write into the folder reports what matters.
void uiCom_CreateDirectory(std::u16string_view path);

// The folder the device description's default of a text item names, as it is written; empty when
// the item has no text default.
std::u16string uiComDefaultFolder(CdddHandle* ddd, DDMID item);

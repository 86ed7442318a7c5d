// Numeric devmode and printer-data items of a PDEV, read by identifier.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// The item's number (zero-extended), or 0 when the item cannot be read.
ULONG PdevItem(const Pdev* pdev, DWORD id);

}  // namespace kvt::render

// Numeric devmode and printer-data items of a PDEV, read by identifier.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// The item's number (zero-extended), or 0 when the item cannot be read.
ULONG PdevItem(const Pdev* pdev, DWORD id);
// The item's effective number (0 where the colour settings make it meaningless), or 0 when it cannot
// be read.
ULONG PdevEffective(const Pdev* pdev, DWORD id);
// Whether the device description has a capability (a mask of the first word, or 0xFFFF0000 + bit).
bool PdevCapability(const Pdev* pdev, DWORD capability);
// Writes a numeric item in the width the item stores; false when the item cannot take the value.
bool SetPdevItem(Pdev* pdev, DWORD id, ULONG value);
// A text item: its characters inside the PDEV's record and its size in characters (with the
// terminator's room); null when the item is not a text.
const WCHAR* PdevText(const Pdev* pdev, DWORD id, DWORD* chars);

}  // namespace kvt::render

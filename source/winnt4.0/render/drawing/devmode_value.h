// Devmode items the drawing workers read: the item's number, or 0 when it cannot be read.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

constexpr DWORD kItemXResolution = 0x14;
constexpr DWORD kItemYResolution = 0x15;
constexpr DWORD kItemStampColor = 0x12D;
constexpr DWORD kItemImageCompression = 0x14A;
constexpr DWORD kItemTargetResolution = 0x15E;
constexpr DWORD kItemResolutionConversion = 0x516;

DWORD DevmodeNumber(Pdev* pdev, DWORD item);

}  // namespace kvt::render

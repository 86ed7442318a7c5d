// How much of a devmode goes into a caller's output buffer.
#pragma once

#include "platform/win/types.h"

// Bytes of the short devmode that go to the output: 1540 or 220, or 0 when the output block is too
// small for either. blockSizeRule: the output is as large as the caller's block (devmode item
// 0x53D); blockSize: the output's global block size (0: unknown); inputIsPublicOnly: the caller's
// devmode had no private part.
DWORD ui_DevmodeOutputSize(bool blockSizeRule, SIZE_T blockSize, bool inputIsPublicOnly);
// True when an output of that many bytes fits the caller's buffer: its global block is at least that
// large, or its size is unknown.
bool ui_OutputFits(const void* output, DWORD bytes);

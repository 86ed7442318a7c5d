// What kind of device a device description describes, and its capability words (capability.h).
#pragma once

#include "core/ddd/ddd_file.h"

inline constexpr WORD kDevicePrinter = 1;
inline constexpr WORD kDeviceFax = 2;

// 1 printer (printer-information item 23 = 0), 2 fax device (item 23 = 1), 0 any other value.
WORD qvLib_WhatDevice(DddOpenFile* mainFile, DddOpenFile* linkedFile);
// Word 0 = item 26; word 1 = element 0 of item 39 when the format has it and the item holds one.
BOOL qvLib_GetDDDCapabilities(DddOpenFile* file, DWORD words[2]);
// Reads the words and tests the capability; 0 when they cannot be read.
BOOL qvLib_CheckCapability_Indirect(DddOpenFile* file, DWORD capability);

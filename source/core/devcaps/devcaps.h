// Device capabilities: the answers to the spooler's device-capabilities call, from a table of
// handlers over the device description, the devmode, the printer data and the forms database.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// Capability indexes (the Windows DC_ numbers).
enum DeviceCapabilityIndex : WORD {
  DC_FIELDS = 1,
  DC_PAPERS = 2,
  DC_PAPERSIZE = 3,
  DC_MINEXTENT = 4,
  DC_MAXEXTENT = 5,
  DC_BINS = 6,
  DC_DUPLEX = 7,
  DC_SIZE = 8,
  DC_EXTRA = 9,
  DC_VERSION = 10,
  DC_DRIVER = 11,
  DC_BINNAMES = 12,
  DC_ENUMRESOLUTIONS = 13,
  DC_FILEDEPENDENCIES = 14,
  DC_TRUETYPE = 15,
  DC_PAPERNAMES = 16,
  DC_ORIENTATION = 17,
  DC_COPIES = 18,
};

// Availability flags: what the caller could build.
inline constexpr DWORD kCapHasDdd = 0x1;
inline constexpr DWORD kCapHasDevmode = 0x2;
inline constexpr DWORD kCapHasPrinterData = 0x4;
inline constexpr DWORD kCapHasAll = kCapHasDdd | kCapHasDevmode | kCapHasPrinterData;

// Slot widths of the name answers, in UTF-16 characters.
inline constexpr size_t kCapPaperNameChars = 64;
inline constexpr size_t kCapBinNameChars = 24;

// The answer for index (-1 for an unknown index or a failure); output may be null for a count.
LONG DeviceCapabilitiesCom(HANDLE printer, WORD index, void* output, DWORD available, void* devmode,
                           void* printerData, CdddHandle* ddd);

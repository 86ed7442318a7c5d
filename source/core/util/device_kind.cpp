/*
 * Reads the device kind and the capability words out of a device description, then leaves the test
 * of a single capability to qvLib_CheckCapability.
 */
#include "core/util/device_kind.h"

#include "core/ddd/ddd_format.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/util/capability.h"

namespace {

constexpr WORD kDeviceKindItem = 23;

}  // namespace

WORD qvLib_WhatDevice(DddOpenFile* mainFile, DddOpenFile* /*linkedFile: the kind lies in the main file*/) {
  if (mainFile == nullptr) return 0;
  // Starts as a value that is neither known kind, so a byte left unwritten gives 0.
  BYTE kind = 0xFF;
  if (ddd_GetPrinterInfo_orderedItem(mainFile, kDeviceKindItem, 1, 0, &kind) != DDD_OK) return 0;
  if (kind == 0) return kDevicePrinter;
  if (kind == 1) return kDeviceFax;
  return 0;
}

BOOL qvLib_GetDDDCapabilities(DddOpenFile* file, DWORD words[2]) {
  if (file == nullptr || words == nullptr) return FALSE;
  words[0] = ddd_GetPrinterInfo_orderedItem_Indirect(file, DDD_PI_CAPABILITIES_0, 4, 0);
  // Stays 0 for older formats or an empty item, so capability numbers 32 to 63 then read as not
  // supported.
  words[1] = 0;
  if (file->formatVersion >= DDD_FMT_CAPABILITIES_1 && ddd_GetPrinterInfo_numOfItem(file, DDD_PI_CAPABILITIES_1) > 0) {
    words[1] = ddd_GetPrinterInfo_orderedItem_Indirect(file, DDD_PI_CAPABILITIES_1, 4, 0);
  }
  return TRUE;
}

BOOL qvLib_CheckCapability_Indirect(DddOpenFile* file, DWORD capability) {
  DWORD words[2] = {0, 0};
  // A null file ends here with FALSE, the same answer as a missing capability.
  if (!qvLib_GetDDDCapabilities(file, words)) return FALSE;
  return qvLib_CheckCapability(words, capability);
}

// Telling our devmode from a foreign one, merging a devmode that an application or the spooler hands
// in into the driver's full devmode, and the converters that keep public fields and private items in
// step.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// Copies an incoming devmode into the driver's layout within its own bounds: the public part up to
// its dmSize (at most 220 bytes), the private part from the end of that public part up to
// dmDriverExtra (at most 1320) bytes; the rest is zero. 0 when it is too short to carry dmFields.
BOOL cdm_CopyIncomingDevmode(const void* incoming, KVTDEVMODE_LONG* out);

// 1 when spec version, size, driver extra, driver version and model name are ours.
BOOL cdm_IsDevmode(CdddHandle* handle, const void* devmode, void* printerData);
// The same for the first four, without a device description.
BOOL wNTc_IsDevmodeOurs(const void* devmode);

// 1 when a public field's value in the records passes the operation's check; fields without one
// (media and dither type among them) pass as they come.
BOOL cdmPublicDataCheck(CdddHandle* handle, DDMID id, void* devmode, void* printerData, WORD operation);

// Merges incoming into the driver devmode (long form) under the check operation (2 or 0x10); printer
// is the paper context for form matching. 1 success (also for a null incoming devmode), 0 failure.
BOOL cdm_ModifyDevmode(CdddHandle* handle, KVTDEVMODE* driverDevmode, const void* incoming, void* printerData,
                       HANDLE printer, WORD operation);

// Converters, each (devmode, printer data) -> 1 success, 0 failure.
BOOL cdmInputBinToDefaultSource(void* devmode, void* printerData);
BOOL cdmDefaultSourceToInputBin(void* devmode, void* printerData);
BOOL cdmColorCapabilityTodmColor(void* devmode, void* printerData);
// direction 0x0011: from dmTTOption to item 0x0124; 0x0124: back.
BOOL cdmConvertTTOptionAndFontType(void* devmode, void* printerData, DDMID direction);
BOOL cdmIcmModeToIcmMethod(void* devmode, void* printerData);
BOOL cdmApplicationZoomToDmScale(void* devmode, void* printerData);
BOOL cdmEnableDmPaperWidthLength(void* devmode);
BOOL cdmAdjustObjectSet(void* devmode, void* printerData);

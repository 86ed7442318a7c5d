// Devmode conversion: a stored devmode of any driver version is copied, converted (directly from
// structure version 0x5003 on, through the historic layouts before that) or replaced by the defaults.
// Every read of a stored devmode stays within the size its own header gives.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/spool/printer_interface.h"  // the modes: CDM_CONVERT, CDM_DRIVER_DEFAULT
#include "platform/win/types.h"

// Results of UpgradeDefaultDevmode.
inline constexpr int kDmConverted = 0;
inline constexpr int kDmCopied = 1;
inline constexpr int kDmDefaults = 2;
inline constexpr int kDmFailed = -1;

// 1 converted, 2 copied, 3 defaults, -1 buffer too small (size set to 1540), -2 failure.
int CommonConvertDevmode(LPCWSTR printerName, CdddHandle* ddd, const BYTE* stored, BYTE* out, DWORD* size,
                         DWORD mode);
// Writes 1540 bytes to out.
int UpgradeDefaultDevmode(const BYTE* stored, BYTE* out, LPCWSTR printerName, CdddHandle* ddd);

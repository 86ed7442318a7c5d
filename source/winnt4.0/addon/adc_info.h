// The device's information as driver items: its network address, the option items of the device
// description's auto-configuration queries, and the paper, size, orientation and paper type of each
// input tray it reports.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/addon/adc_items.h"

struct CdddHandle;

// 1 with a new AdcInfo in *info (freed with AdcCtl_DelInfo), or 0 when the device cannot be asked or
// an answer is out of shape (nothing is kept). `faxMemory` (the fax module) asks the fax extension
// memory of special queries; without it such a query counts only by its other flags.
int AdcCtl_GetInfo(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, DWORD userCount,
                   const AdcUserPaper* users, BOOL faxMemory, AdcInfo** info);
// Frees the lists, their texts and the record; 1, or 0 for null.
int AdcCtl_DelInfo(AdcInfo* info);

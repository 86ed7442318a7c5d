// UiSettingData: one copy of everything a sheet edits (devmode, printer data, the fax address info
// of the fax variant and the hidden-mark settings block), and how copies are made, moved and freed.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "platform/win/types.h"

struct UiSettingData {
  KVTDEVMODE* devmode;
  PrinterData* printerData;
  void* faxAddress;  // the fax variant's destination record; null until the fax send page makes it
  DWORD hiddenMarkLength;
  BYTE* hiddenMark;  // exactly hiddenMarkLength bytes, or null with length 0
};

// Clears the copy and makes a full devmode and a zeroed printer-data image; 0 (nothing left) on failure.
BOOL uiSetDat_AllocSettingData(UiSettingData* copy);
// Frees everything the copy holds and clears it; 1 also for null.
BOOL uiSetDat_FreeSettingData(UiSettingData* copy);
// destination := source: devmode, printer data and the whole hidden-mark block with its length
// (none for none). 0, the destination's hidden-mark block unchanged, when memory runs out or a copy
// does not exist.
BOOL uiSetDat_MemcpySettingData(UiSettingData* destination, const UiSettingData* source);
// 1 when devmode and printer data are present.
BOOL uiSetDat_IsExistSettingData(const UiSettingData* copy);

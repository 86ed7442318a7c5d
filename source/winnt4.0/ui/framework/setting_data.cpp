#include "framework/setting_data.h"

#include "platform/win/memory.h"

#include <cstring>

namespace {

// The sheets edit the full devmode, not the short public form.
constexpr int kFullDevmode = kDevmodeKindLong;

}  // namespace

BOOL uiSetDat_AllocSettingData(UiSettingData* copy) {
  if (copy == nullptr) return FALSE;
  *copy = {};
  copy->devmode = dmCreateKVTDEVMODE(kFullDevmode);
  copy->printerData = static_cast<PrinterData*>(GlobalAlloc(GPTR, sizeof(PrinterData)));
  if (copy->devmode == nullptr || copy->printerData == nullptr) {
    uiSetDat_FreeSettingData(copy);
    return FALSE;
  }
  return TRUE;
}

BOOL uiSetDat_FreeSettingData(UiSettingData* copy) {
  if (copy == nullptr) return TRUE;
  if (copy->devmode != nullptr) dmDeleteKVTDEVMODE(copy->devmode);
  if (copy->printerData != nullptr) GlobalFree(copy->printerData);
  if (copy->hiddenMark != nullptr) GlobalFree(copy->hiddenMark);
  *copy = {};
  return TRUE;
}

BOOL uiSetDat_MemcpySettingData(UiSettingData* destination, const UiSettingData* source) {
  if (!uiSetDat_IsExistSettingData(destination) || !uiSetDat_IsExistSettingData(source)) return FALSE;
  BYTE* mark = nullptr;
  const DWORD length = source->hiddenMark == nullptr ? 0 : source->hiddenMarkLength;
  if (length != 0) {
    mark = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, length));
    if (mark == nullptr) return FALSE;
    std::memcpy(mark, source->hiddenMark, length);
  }
  if (destination == source) {
    if (mark != nullptr) GlobalFree(mark);
    return TRUE;
  }
  dmCopyKVTDEVMODE(destination->devmode, source->devmode, kFullDevmode);
  std::memcpy(destination->printerData, source->printerData, sizeof(PrinterData));
  if (destination->hiddenMark != nullptr) GlobalFree(destination->hiddenMark);
  destination->hiddenMark = mark;
  destination->hiddenMarkLength = length;
  return TRUE;
}

BOOL uiSetDat_IsExistSettingData(const UiSettingData* copy) {
  return copy != nullptr && copy->devmode != nullptr && copy->printerData != nullptr;
}

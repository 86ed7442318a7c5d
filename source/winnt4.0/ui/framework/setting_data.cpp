/*
 * Manages the memory of one settings copy: allocation makes the parts and undoes a partial result
 * through the free function, and copying replaces the contents of one complete copy with those of
 * another. Freeing and copying read the pointers in the structure, so it must have been cleared or
 * allocated before. The type behind the fax pointer is known only to the helpers here, which do
 * nothing without KVT_FAX_UI.
 */
#include "framework/setting_data.h"

#include "platform/win/memory.h"
#if KVT_FAX_UI
#include "framework/ui_fax_address.h"
#endif

#include <cstring>
#include <new>

namespace {

// The sheets edit the full devmode, not the short public form.
constexpr int kFullDevmode = kDevmodeKindLong;

// The fax variant's recipients record; the printer variant has none.
void* NewFaxRecord() {
#if KVT_FAX_UI
  return new (std::nothrow) UiFaxAdrInfo{};
#else
  return nullptr;
#endif
}

void FreeFaxRecord(void* record) {
#if KVT_FAX_UI
  delete static_cast<UiFaxAdrInfo*>(record);
#else
  (void)record;
#endif
}

// destination := source when both exist; false when memory runs out.
bool CopyFaxRecord(void* destination, const void* source) {
#if KVT_FAX_UI
  // A missing record on either side counts as success and leaves the destination's record as it
  // is.
  if (destination == nullptr || source == nullptr || destination == source) return true;
  try {
    *static_cast<UiFaxAdrInfo*>(destination) = *static_cast<const UiFaxAdrInfo*>(source);
  } catch (const std::bad_alloc&) {
    return false;
  }
#else
  (void)destination;
  (void)source;
#endif
  return true;
}

}  // namespace

// The old contents are overwritten without being freed, so the structure must not own anything
// yet.
BOOL uiSetDat_AllocSettingData(UiSettingData* copy) {
  if (copy == nullptr) return FALSE;
  *copy = {};
  copy->devmode = dmCreateKVTDEVMODE(kFullDevmode);
  copy->printerData = static_cast<PrinterData*>(GlobalAlloc(GPTR, sizeof(PrinterData)));
  copy->faxAddress = NewFaxRecord();
  // A null fax record is a failure only in the fax variant.
  if (copy->devmode == nullptr || copy->printerData == nullptr || (KVT_FAX_UI && copy->faxAddress == nullptr)) {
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
  FreeFaxRecord(copy->faxAddress);
  *copy = {};
  return TRUE;
}

BOOL uiSetDat_MemcpySettingData(UiSettingData* destination, const UiSettingData* source) {
  if (!uiSetDat_IsExistSettingData(destination) || !uiSetDat_IsExistSettingData(source)) return FALSE;
  BYTE* mark = nullptr;
  const DWORD length = source->hiddenMark == nullptr ? 0 : source->hiddenMarkLength;
  if (length != 0) {
    // The steps that can run out of memory come first, so a failure returns before the devmode,
    // the printer data or the old mark is touched.
    mark = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, length));
    if (mark == nullptr) return FALSE;
    std::memcpy(mark, source->hiddenMark, length);
  }
  // A copy onto itself ends here: memcpy must not be given overlapping ranges.
  if (destination == source) {
    if (mark != nullptr) GlobalFree(mark);
    return TRUE;
  }
  if (!CopyFaxRecord(destination->faxAddress, source->faxAddress)) {
    if (mark != nullptr) GlobalFree(mark);
    return FALSE;
  }
  dmCopyKVTDEVMODE(destination->devmode, source->devmode, kFullDevmode);
  std::memcpy(destination->printerData, source->printerData, sizeof(PrinterData));
  if (destination->hiddenMark != nullptr) GlobalFree(destination->hiddenMark);
  // The destination owns the new block from here on; a source without a mark gives null and length
  // 0.
  destination->hiddenMark = mark;
  destination->hiddenMarkLength = length;
  return TRUE;
}

BOOL uiSetDat_IsExistSettingData(const UiSettingData* copy) {
  return copy != nullptr && copy->devmode != nullptr && copy->printerData != nullptr;
}

/*
 * Moves settings between a flat record and the devmode and printer data, one table row at a time.
 * A row gives the item, its place in the record and its type, and the type picks the path: string,
 * font, or a number carried in a DWORD. The table loops stop at the first failure and undo
 * nothing, so changes of several items belong on DmaRecordCopies, with ok() checked first and
 * Commit called after the last success.
 */
#include "win_ddm/dma_record_fields.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/win/win32.h"
#include "win_ddm/dma_field_tables.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_text.h"

#include <cstring>

bool dma_ReadField(const DmaItemRow& field, void* devmode, void* printerData, BYTE* record) {
  BYTE* place = record + field.offset;
  const DWORD bytes = dma_FieldBytes(field);
  if (field.type == DdmTypeWStr || field.type == DdmTypeLogFont) {
    BYTE* address = nullptr;
    // Strings and fonts are copied straight from the item's address, so a string read can be
    // bounded by the field's size.
    if (dma_GetInfo(field.id, nullptr, nullptr, nullptr, nullptr, devmode, printerData, &address, nullptr, nullptr) !=
        DdmOk) {
      return false;
    }
    if (field.type == DdmTypeLogFont) {
      std::memcpy(place, address, bytes);
      return true;
    }
    // A string that fills its whole field is cut to leave room for the NUL.
    return dma_PutWide(place, bytes, dma_WideWithin(address, bytes - sizeof(WCHAR)));
  }
  DWORD value = 0, type = 0, size = 0;
  if (dma_GetValue(field.id, devmode, printerData, &type, &size, &value, nullptr) != DdmOk) return false;
  std::memcpy(place, &value, bytes);
  return true;
}

bool dma_WriteField(const DmaItemRow& field, void* devmode, void* printerData, const BYTE* record) {
  const BYTE* place = record + field.offset;
  const DWORD bytes = dma_FieldBytes(field);
  if (field.type == DdmTypeWStr) {
    std::vector<BYTE> text(bytes);
    // A 64-byte field is read for at most 62 bytes, 31 characters, which leaves room for the NUL.
    if (!dma_PutWide(text.data(), bytes, dma_WideWithin(place, bytes - sizeof(WCHAR)))) return false;
    const BYTE* pointer = text.data();
    return dma_SetValue(field.id, devmode, printerData, DdmTypeWStr, bytes, &pointer) == DdmOk;
  }
  if (field.type == DdmTypeLogFont) {
    LOGFONTW font;
    std::memcpy(&font, place, sizeof font);
    // The record may hold 32 characters without a NUL; only the local copy is terminated.
    font.lfFaceName[LF_FACESIZE - 1] = u'\0';
    const LOGFONTW* pointer = &font;
    return dma_SetValue(field.id, devmode, printerData, DdmTypeLogFont, sizeof font, &pointer) == DdmOk;
  }
  // A narrow field fills just the low bytes, so the others must start at 0.
  DWORD value = 0;
  std::memcpy(&value, place, bytes);
  const DWORD type = field.shownType != DdmTypeSame ? field.shownType : field.type;
  DWORD size = 0;
  dma_GetDataSize(field.id, type, &size);
  return dma_SetValue(field.id, devmode, printerData, type, size, &value) == DdmOk;
}

BOOL local_GetDevData(void* devmode, void* printerData, const DmaItemRow* fields, BYTE* record) {
  if (fields == nullptr || record == nullptr) return FALSE;
  for (const DmaItemRow* field = fields; field->id != 0; ++field) {
    if (!dma_ReadField(*field, devmode, printerData, record)) return FALSE;
  }
  return TRUE;
}

BOOL local_SetDevData(void* devmode, void* printerData, const DmaItemRow* fields, const BYTE* record) {
  if (fields == nullptr || record == nullptr) return FALSE;
  for (const DmaItemRow* field = fields; field->id != 0; ++field) {
    if (!dma_WriteField(*field, devmode, printerData, record)) return FALSE;
  }
  return TRUE;
}

DmaRecordCopies::DmaRecordCopies(const DmaAccessInfo& info)
    : callerDevmode_(info.devmode), callerPrinterData_(info.printerData) {
  if (callerDevmode_ != nullptr) {
    // A tracked block keeps its size in the copy, so the copy has the same form as the original.
    const DWORD lastError = GetLastError();
    const SIZE_T tracked = GlobalSize(callerDevmode_);
    SetLastError(lastError);
    devmodeBytes_ = tracked != 0 && tracked < kDevmodeLongSize ? tracked : kDevmodeLongSize;
    // The copy comes from GlobalAlloc because dma_DevmodeHoldsNonDevDat asks GlobalSize for the
    // form; GMEM_FIXED makes the returned handle the pointer itself.
    devmode_ = GlobalAlloc(GMEM_FIXED, devmodeBytes_);
    ok_ = devmode_ != nullptr;
    if (ok_) std::memcpy(devmode_, callerDevmode_, devmodeBytes_);
  }
  if (callerPrinterData_ != nullptr) {
    const BYTE* data = static_cast<const BYTE*>(callerPrinterData_);
    printerData_.assign(data, data + kPrinterDataSize);
  }
}

DmaRecordCopies::~DmaRecordCopies() {
  if (devmode_ != nullptr) GlobalFree(devmode_);
}

// Copies whole blocks back, so anything written to the caller's records since construction is
// overwritten.
void DmaRecordCopies::Commit() {
  if (devmode_ != nullptr) std::memcpy(callerDevmode_, devmode_, devmodeBytes_);
  if (!printerData_.empty()) std::memcpy(callerPrinterData_, printerData_.data(), printerData_.size());
}

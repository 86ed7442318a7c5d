// Copying saved-entry records to and from the devmode's current items through a field table, and
// the working copies of the caller's records that multi-item changes are made on.
#pragma once

#include "platform/win/types.h"
#include "win_ddm/dma_item_tables.h"
#include "win_ddm/kvtdma.h"

#include <vector>

// Reads each field's item from the records into its place in record. 1, or 0 when an item read fails.
BOOL local_GetDevData(void* devmode, void* printerData, const DmaItemRow* fields, BYTE* record);
// Writes each field of record into its item; the first failing write ends with 0.
BOOL local_SetDevData(void* devmode, void* printerData, const DmaItemRow* fields, const BYTE* record);

// One field between record and item. Strings are read within their field and stored terminated.
bool dma_ReadField(const DmaItemRow& field, void* devmode, void* printerData, BYTE* record);
bool dma_WriteField(const DmaItemRow& field, void* devmode, void* printerData, const BYTE* record);

// Working copies of the caller's devmode and printer data. Changes reach the caller's records only
// through Commit, so a change that fails half-way leaves them as they were.
class DmaRecordCopies {
 public:
  explicit DmaRecordCopies(const DmaAccessInfo& info);
  ~DmaRecordCopies();
  DmaRecordCopies(const DmaRecordCopies&) = delete;
  DmaRecordCopies& operator=(const DmaRecordCopies&) = delete;

  bool ok() const { return ok_; }
  void* devmode() const { return devmode_; }
  void* printerData() { return printerData_.empty() ? nullptr : printerData_.data(); }
  void Commit();

 private:
  void* callerDevmode_;
  void* callerPrinterData_;
  void* devmode_ = nullptr;
  SIZE_T devmodeBytes_ = 0;
  std::vector<BYTE> printerData_;
  bool ok_ = true;
};

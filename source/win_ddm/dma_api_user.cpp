// The per-user settings record (UserSettingInfo) against the caller's printer data.
#include "core/usersettings/user_setting_info.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_record_fields.h"
#include "win_ddm/dma_text.h"
#include "win_ddm/kvtdma.h"

#include <cstring>

namespace {

// The size test in DMA_GetUserSettingInfo uses the constant while its copy uses sizeof, so the two
// must agree or the copy could overrun the caller's buffer.
static_assert(sizeof(UserSettingInfo) == DMA_USERSETTINGINFO_SIZE);
constexpr DDMID kAccountModeItem = 0x142B;  // 1 resets the owner-name type of older records
// One character less than the field holds, which leaves room for the NUL.
constexpr size_t kModelNameChars = sizeof(UserSettingInfo::szModelName) / sizeof(WCHAR) - 1;

// A record-table row as a field row.
DmaItemRow FieldOf(const CurUserRow& row) {
  // Only a string row passes its size on; other types carry 0 here.
  return DmaItemRow{row.id, row.type, DdmTypeSame, 0, row.offset, row.type == DdmTypeWStr ? row.size : 0};
}

// Walks the three tables up to their id 0 rows and stops at the first field that cannot be read.
bool ReadTables(void* printerData, UserSettingInfo* record) {
  for (const CurUserRow* table : {CurUser_HeaderDataTable, CurUser_DocDataTable, CurUser_PrnDataTable}) {
    for (const CurUserRow* row = table; row->id != 0; ++row) {
      if (!dma_ReadField(FieldOf(*row), nullptr, printerData, reinterpret_cast<BYTE*>(record))) return false;
    }
  }
  return true;
}

// The header table is read but not written back, so header values in a record do not reach the
// printer data through here. A failure can leave earlier rows written, which is why the caller
// passes copies.
bool WriteTables(void* printerData, const UserSettingInfo& record) {
  for (const CurUserRow* table : {CurUser_DocDataTable, CurUser_PrnDataTable}) {
    for (const CurUserRow* row = table; row->id != 0; ++row) {
      if (!dma_WriteField(FieldOf(*row), nullptr, printerData, reinterpret_cast<const BYTE*>(&record))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" {

int32_t DMA_GetUserSettingInfo(const DmaAccessInfo* info, void* record, uint32_t* size) {
  if (info == nullptr || size == nullptr) return DMA_ERR_FAILED;
  // A null record is accepted only with size 0, as a query for the needed size.
  if (record == nullptr && *size != 0) return DMA_ERR_FAILED;
  if (record == nullptr || *size < DMA_USERSETTINGINFO_SIZE) {
    *size = DMA_USERSETTINGINFO_SIZE;
    return DMA_ERR_BUFFER_SIZE;
  }
  // Tested after the size query, which therefore works without printer data.
  if (info->printerData == nullptr) return DMA_ERR_FAILED;
  UserSettingInfo work{};
  work.wVersion = kUserSettingInfoVersion;
  work.wDocPartSize = kUserDocPartSize;
  work.wPrnPartSize = kUserPrnPartSize;
  std::u16string model;
  if (!dma_ToWide(dma_AnsiWithin(info->modelName, sizeof info->modelName), &model)) return DMA_ERR_FAILED;
  dma_PutWide(work.szModelName, sizeof work.szModelName, std::u16string_view(model).substr(0, kModelNameChars));
  if (!ReadTables(info->printerData, &work)) return DMA_ERR_FAILED;
  // The caller's buffer is written only once the whole record has been built, so a failure leaves
  // it as it was.
  std::memcpy(record, &work, sizeof work);
  return DMA_OK;
}

int32_t DMA_SetUserSettingInfo(const DmaAccessInfo* info, const void* record) {
  if (info == nullptr || record == nullptr || info->printerData == nullptr) return DMA_ERR_FAILED;
  UserSettingInfo given;
  // The full current size is copied whatever version the record states, so the caller must supply
  // that many bytes.
  std::memcpy(&given, record, sizeof given);
  DmaRecordCopies copies(*info);
  // Items that an older record does not hold keep their current values.
  UserSettingInfo work{};
  if (!copies.ok() || !ReadTables(copies.printerData(), &work)) return DMA_ERR_FAILED;
  DWORD type = 0, bytes = 0, accountMode = 0;
  if (dma_GetValue(kAccountModeItem, nullptr, copies.printerData(), &type, &bytes, &accountMode, nullptr) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  if (!VersionUpCurrentUserSettingInfo(&given, &work, accountMode == 1)) return DMA_ERR_FAILED;
  if (!WriteTables(copies.printerData(), work)) return DMA_ERR_FAILED;
  // Reached only when all rows were written; every earlier return skips the commit.
  copies.Commit();
  return DMA_OK;
}

}  // extern "C"

// The sheet's tray tooltip record: made once by the first page that asks, freed with the sheet.
#include "framework/tooltips.h"

#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_read.h"
#include "core/handle/cddd_handle.h"
#include "framework/page_tables.h"
#include "framework/ui_accessors.h"

#include <new>
#include <vector>

namespace {

// The bin IDs of the device description's input trays.
std::vector<WORD> InputTrayIds(CdddHandle* ddd) {
  std::vector<WORD> ids;
  const WORD records = ddd_GetNumOfData(ddd->main, DDD_CAT_INPUT_TRAY);
  for (WORD n = 1; n <= records; ++n) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, DDD_CAT_INPUT_TRAY, n, &record) == DDD_OK &&
        record != nullptr) {
      ids.push_back(record->id);
    }
    ddd_Free(&record);
  }
  return ids;
}

}  // namespace

BOOL uiCreateToolTip(HWND page) {
  UiData* data = uiGetUiDataOfTable(page);
  if (data == nullptr || data->ddd == nullptr) return FALSE;
  if (data->trayToolTip != nullptr) return TRUE;
  HWND toolTip = nullptr;
  if (!uiData_GetToolTip(data, UI_WND_ROOT, &toolTip) || toolTip == nullptr) return FALSE;
  auto* record = new (std::nothrow) UiTrayToolTip{};
  if (record == nullptr) return FALSE;
  const std::vector<WORD> ids = InputTrayIds(data->ddd);
  record->tooltip = toolTip;
  record->trays = local_SetdwTray(ids.data(), static_cast<int>(ids.size()));
  data->trayToolTip = record;
  return TRUE;
}

void uiFreeToolTip(UiData* data) {
  if (data == nullptr) return;
  delete data->trayToolTip;
  data->trayToolTip = nullptr;
}

/*
 * Builds, frees and stores the margin table that hangs on a sheet's UiData.
 * local_InitImageableAreaInfo gathers the edit range, the defaults, the model's margins and the
 * user's margins per paper, and attaches the table only once all of them were read.
 * local_StoreImageableAreaInfo later writes the user's margins back through the same key base and
 * orientation. Margins change order on the way in and again on the way out.
 */
#include "pages/paper/margin_table.h"

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_read.h"
#include "core/handle/select_item_info.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "platform/win/memory.h"
#include "framework/page_tables.h"
#include "pages/paper/paper_common.h"

#include <new>

namespace {

constexpr DDMID kMarginOrientationItem = 0x7;

// Record numbers start at 1 and the first failed lookup ends the list. A description without
// papers yields false, just as a failed margin read or translation does.
bool ModelPapers(const UiData* data, SHORT orientation, std::vector<UiPaperMargins>* out) {
  for (WORD n = 1;; ++n) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(FALSE, data->ddd->main, data->ddd->linked, DDD_CAT_PAPER, n, &record) != DDD_OK) break;
    DddPoint first{}, second{};
    if (ddd_GetMarginDefault(record, &first, &second) != DDD_OK) return false;
    // Puts the two points into store order: first holds left (x) and top (y), second holds right
    // (x) and bottom (y).
    LONG store[UI_MARGIN_SIDES] = {first.y, second.y, second.x, first.x};
    LONG caller[UI_MARGIN_SIDES] = {};
    if (PpMgn_TranslateMargin(kMgnToCaller, orientation, store, caller) != kMgnOk) return false;
    UiPaperMargins entry{record->id, {}};
    uiMgn_StoreToTab(caller, entry.margins);
    out->push_back(entry);
  }
  return !out->empty();
}

}  // namespace

// Store {1, 2, 3, 4} becomes tab {4, 1, 3, 2}; right keeps index 2. The temporary array lets both
// arguments be the same array.
void uiMgn_StoreToTab(const LONG store[UI_MARGIN_SIDES], LONG tab[UI_MARGIN_SIDES]) {
  const LONG ordered[UI_MARGIN_SIDES] = {store[3], store[0], store[2], store[1]};
  for (int i = 0; i < UI_MARGIN_SIDES; ++i) tab[i] = ordered[i];
}

// Inverse of uiMgn_StoreToTab: tab {4, 1, 3, 2} gives store {1, 2, 3, 4} again.
void uiMgn_TabToStore(const LONG tab[UI_MARGIN_SIDES], LONG store[UI_MARGIN_SIDES]) {
  const LONG ordered[UI_MARGIN_SIDES] = {tab[UI_SIDE_TOP], tab[UI_SIDE_BOTTOM], tab[UI_SIDE_RIGHT], tab[UI_SIDE_LEFT]};
  for (int i = 0; i < UI_MARGIN_SIDES; ++i) store[i] = ordered[i];
}

int uiMgn_SideOfItem(DDMID id) {
  switch (id) {
    case 0x721: return UI_SIDE_LEFT;
    case 0x722: return UI_SIDE_RIGHT;
    case 0x723: return UI_SIDE_TOP;
    case 0x724: return UI_SIDE_BOTTOM;
    default: return -1;
  }
}

// The pointer refers into the vector, so adding or removing entries can invalidate it. With
// duplicate paper IDs the first entry wins.
UiPaperMargins* uiMgn_FindPaper(std::vector<UiPaperMargins>& list, WORD paperId) {
  for (UiPaperMargins& entry : list) {
    if (entry.paperId == paperId) return &entry;
  }
  return nullptr;
}

BOOL local_InitImageableAreaInfo(MsgInfo* info, const UiControlTbl* rangeRow, DDMID listId) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr || data->ddd == nullptr || rangeRow == nullptr) return FALSE;
  // The old table goes first, so any later failure leaves imageableArea null rather than stale.
  local_FreeImageableAreaInfo(data);
  LONG orientation = 0, minimum = 0, maximum = 0;
  const CdmSelectItemInfo* list = uiTabGetSelInfoTblPtr(info, listId);
  if (!kvt::paper::ReadItem(info, kMarginOrientationItem, &orientation) || list == nullptr ||
      !uiGetMinMax(info, rangeRow, &minimum, &maximum)) {
    return FALSE;
  }
  // The empty braces zero the table; zeros and defaultsPressed get their values from here alone.
  auto* table = new (std::nothrow) UiImageableAreaInfo{};
  if (table == nullptr) return FALSE;
  table->orientation = static_cast<SHORT>(orientation);
  LPWSTR keyBase = userkey_GetKeyBase(data->ddd, 0);
  if (keyBase == nullptr) {
    delete table;
    return FALSE;
  }
  table->keyBase = keyBase;
  // The table holds its own copy of the string, so the returned buffer is released here.
  GlobalFree(keyBase);
  for (int side = 0; side < UI_MARGIN_SIDES; ++side) {
    table->minimum[side] = minimum;
    table->maximum[side] = maximum;
  }
  LONG caller[UI_MARGIN_SIDES] = {};
  bool built = PpMgn_GetDefaultUiMargin(caller, orientation) == kMgnOk && ModelPapers(data, table->orientation,
                                                                                       &table->modelPapers);
  uiMgn_StoreToTab(caller, table->defaults);
  for (LONG i = 0; built && i < list->count; ++i) {
    UiPaperMargins entry{static_cast<WORD>(cdmGetSelectItemDevData(list, i)), {}};
    // A failed read ends the loop; the entry pushed after it disappears with the table.
    built = PpMgn_GetUiMargin_Priority(data->printer, data->ddd, entry.paperId, caller, table->keyBase.c_str(),
                                       orientation) == kMgnOk;
    uiMgn_StoreToTab(caller, entry.margins);
    table->userMargins.push_back(entry);
  }
  if (!built) {
    delete table;
    return FALSE;
  }
  data->imageableArea = table;
  return TRUE;
}

void local_FreeImageableAreaInfo(UiData* data) {
  if (data == nullptr) return;
  delete data->imageableArea;
  data->imageableArea = nullptr;
}

int local_StoreImageableAreaInfo(const UiData* data, BOOL fullScale) {
  const UiImageableAreaInfo* table = data->imageableArea;
  if (table == nullptr) return kMgnOk;
  // Deletion runs before the fullScale test and before the writes; run later, it would remove the
  // margins just stored.
  if (table->defaultsPressed) {
    if (const int deleted = PpMgn_DeleteRegData(data->printer, data->ddd, table->keyBase.c_str()); deleted != kMgnOk) {
      return deleted;
    }
  }
  if (!fullScale) return kMgnOk;
  for (const UiPaperMargins& entry : table->userMargins) {
    LONG caller[UI_MARGIN_SIDES] = {};
    uiMgn_TabToStore(entry.margins, caller);
    const int stored =
        PpMgn_SetUiMargin(data->printer, data->ddd, entry.paperId, caller, table->keyBase.c_str(), table->orientation);
    // Stops at the first failure; papers written before it stay stored.
    if (stored != kMgnOk) return stored;
  }
  return kMgnOk;
}

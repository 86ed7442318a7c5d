// The sheet's tray tooltip record: made once by the first page that asks, its tools' rectangles over
// the printer picture and texts renewed at each activation, freed with the sheet.
#include "framework/tooltips.h"

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_read.h"
#include "core/handle/cddd_handle.h"
#include "core/ui_services/ui_services.h"
#include "core/util/resource_service.h"
#include "framework/choice_lists.h"
#include "framework/page_tables.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "framework/ui_queries.h"
#include "platform/user/controls.h"
#include "platform/user/window.h"
#include "winnt4.0/addon/adc_display.h"

#include <new>
#include <vector>

namespace {

// The bin IDs of the device description's input trays.
std::vector<WORD> InputTrayIds(CdddHandle* ddd) {
  // An unreadable record is left out and the loop goes on, so the list can be shorter than the
  // record count.
  std::vector<WORD> ids;
  const WORD records = ddd_GetNumOfData(ddd->main, DDD_CAT_INPUT_TRAY);
  // Record numbers start at 1, so the count itself is the last valid number.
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

constexpr LONG kPrinterPicture = 1187;
constexpr DDMID kInputTrayRecord = 0x8002;
constexpr DWORD kCapFeedSwapped = 0x80000000;
// Used both as a tray's bin ID and as the choice value looked up in UI_TRAY_BIN4_ITEM.
constexpr WORD kBypassBin = 4;

// The size record of the picture item's current choice: its corners on the printer picture.
bool PictureArea(CdddHandle* ddd, DDMID pictureItem, DWORD value, RECT* area) {
  WORD category = 0;
  void* found = nullptr;
  if (ddma_GetDataX(TRUE, ddd->main, ddd->linked, pictureItem, &value, &category, &found) != DDD_OK ||
      found == nullptr) {
    return false;
  }
  auto* choice = static_cast<DddOptionItemData*>(found);
  // The reference is copied out first because the choice is freed before the size record is read.
  const WORD sizeRef = choice->sizeRef;
  ddd_Free(&choice);
  DddRecordHeader* record = nullptr;
  // A reference of 0 counts as no size record and skips the lookup; area is then left unwritten.
  if (sizeRef == 0 || ddd_GetDataByIDX(TRUE, ddd->main, ddd->linked, DDD_CAT_SIZE, sizeRef, 0, &record) != DDD_OK ||
      record == nullptr) {
    ddd_Free(&record);
    return false;
  }
  // The lower corner fills left and top, the upper one right and bottom. The values are copied, so
  // the record can be freed right after.
  const auto* size = reinterpret_cast<const DddSizeData*>(record);
  *area = {size->lower.x, size->lower.y, size->upper.x, size->upper.y};
  ddd_Free(&record);
  return true;
}

// The papers a tray accepts with their feed directions (the tray's feeds in order, its last one
// for the papers after them).
std::vector<TrayPaperEntry> TrayPapers(CdddHandle* ddd, WORD binId) {
  // Stays empty when the tray's record cannot be read; the caller then passes a count of 0 to the
  // fit test.
  std::vector<TrayPaperEntry> entries;
  WORD category = 0;
  void* found = nullptr;
  if (ddma_GetDataX(TRUE, ddd->main, ddd->linked, kInputTrayRecord, &binId, &category, &found) != DDD_OK ||
      found == nullptr) {
    return entries;
  }
  auto* tray = static_cast<DddTrayData*>(found);
  for (WORD i = 0; i < tray->papers.count; ++i) {
    const WORD feeds = tray->feeds.count;
    // With 2 feeds and 4 papers, papers 0 and 1 take feeds 0 and 1, and papers 2 and 3 both take
    // feed 1. The test for 0 feeds keeps the index from becoming -1.
    const WORD feed = feeds == 0 ? 0 : tray->feeds.items[i < feeds ? i : feeds - 1];
    entries.push_back({static_cast<SHORT>(tray->papers.items[i]), static_cast<SHORT>(feed)});
  }
  ddd_Free(&tray);
  return entries;
}

// A tray's text: the bypass tray by its name among the input trays, the others by the paper loaded.
bool TrayText(MsgInfo* info, const UiData* data, ChoiceLists& lists, WORD binId, WCHAR* text) {
  // This tray is named without regard to its paper, so it returns before any size or orientation
  // setting is read. The fixed fit of 3 stands in for the paper test.
  if (binId == kBypassBin) {
    LPCWSTR name = lists.NameOf(UI_TRAY_BIN4_ITEM, kBypassBin);
    if (name == nullptr) return false;
    return local_SetToolText(text, 3, name, u"", name) != FALSE;
  }
  DDMID sizeItem = 0, orientationItem = 0, typeItem = 0;
  LONG size = 0, orientation = 0;
  // The bin ID selects which items hold this tray's settings; their current values are then read
  // from the devmode and printer data.
  if (!uiAdcDsp_GetTraySettingFuncId(binId, &sizeItem, &orientationItem, &typeItem) ||
      !uiReadItem(info->devmode, info->printerData, sizeItem, &size) ||
      !uiReadItem(info->devmode, info->printerData, orientationItem, &orientation)) {
    return false;
  }
  const std::vector<TrayPaperEntry> papers = TrayPapers(data->ddd, binId);
  const int fit = local_TrayAblePaperOrient(papers.data(), static_cast<int>(papers.size()), static_cast<SHORT>(size),
                                            static_cast<SHORT>(orientation),
                                            uiCom_CheckCapability(data, kCapFeedSwapped));
  // The choice at index 0 supplies the name shown when the loaded paper does not fit the tray.
  const CdmSelectItemInfo* sizes = lists.Of(sizeItem);
  return local_SetToolText(text, fit, lists.NameOf(sizeItem, static_cast<ULONG_PTR>(size)),
                           lists.NameOf(orientationItem, static_cast<ULONG_PTR>(orientation)),
                           sizes == nullptr ? nullptr : cdmGetSelectItemName(sizes, 0)) != FALSE;
}

}  // namespace

BOOL uiSettooltoToolTip(MsgInfo* info, HWND page) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(page);
  UiTrayToolTip* record = data == nullptr ? nullptr : data->trayToolTip;
  HWND picture = GetDlgItem(page, kPrinterPicture);
  // A record that is not null implies that data and info are not null either, so it must be tested
  // before they are dereferenced.
  if (record == nullptr || data->ddd == nullptr || info->devmode == nullptr || picture == nullptr) return FALSE;
  RECT frame{};
  // Tool rectangles are in the page's client coordinates, but GetWindowRect gives screen ones. A
  // picture at screen (300, 200) on a page whose client area starts at (250, 150) gets the origin
  // (50, 50).
  GetWindowRect(picture, &frame);
  POINT origin{frame.left, frame.top};
  ScreenToClient(page, &origin);
  ChoiceLists lists(resource_get_hInstance(), data, info->devmode, info->printerData);
  for (int row = 0; row < TrayToolTip_TrayCount; ++row) {
    const TrayToolTipInfo& tray = TrayToolTip_TrayInfo[row];
    // The mask was fixed when the record was made, while the installed item below is read anew on
    // each call, so a tray in the mask can appear and disappear with the settings.
    if ((record->trays & tray.bit) == 0) continue;
    LONG installed = 0, shown = 0;
    if (!uiReadItem(info->devmode, info->printerData, tray.installedItem, &installed)) return FALSE;
    if (installed == 0) {
      // The tool itself stays registered; with an empty rectangle the mouse cannot hit it, and a
      // later call can give it an area again.
      uiTltp_NewToolRect(page, record->tooltip, tray.binId, TTF_SUBCLASS, RECT{});
      continue;
    }
    RECT area{};
    // The text is built in the record's own buffer, which outlives this call. The table's
    // textBuffer must stay below UI_TRAY_TEXTS.
    WCHAR* text = record->texts[tray.textBuffer];
    if (!uiReadItem(info->devmode, info->printerData, tray.pictureItem, &shown) ||
        !PictureArea(data->ddd, tray.pictureItem, static_cast<DWORD>(shown), &area) ||
        !TrayText(info, data, lists, tray.binId, text)) {
      return FALSE;
    }
    uiTltp_NewToolRect(page, record->tooltip, tray.binId, TTF_SUBCLASS, local_SetToolRect(origin, area));
    uiTltp_UpdateText(page, record->tooltip, tray.binId, TTF_SUBCLASS, text);
  }
  return TRUE;
}

BOOL uiCreateToolTip(HWND page) {
  UiData* data = uiGetUiData(page);
  if (data == nullptr || data->ddd == nullptr) return FALSE;
  if (data->trayToolTip != nullptr) return TRUE;
  HWND toolTip = nullptr;
  // Nothing has been stored yet, so a call made before the window exists can simply be repeated
  // later.
  if (!uiData_GetToolTip(data, UI_WND_ROOT, &toolTip) || toolTip == nullptr) return FALSE;
  // The braces zero the whole record, so the texts start out empty.
  auto* record = new (std::nothrow) UiTrayToolTip{};
  if (record == nullptr) return FALSE;
  const std::vector<WORD> ids = InputTrayIds(data->ddd);
  record->tooltip = toolTip;
  record->trays = local_SetdwTray(ids.data(), static_cast<int>(ids.size()));
  // From here the sheet's data owns the record, until uiFreeToolTip deletes it.
  data->trayToolTip = record;
  return TRUE;
}

void uiFreeToolTip(UiData* data) {
  if (data == nullptr) return;
  delete data->trayToolTip;
  // Clearing the pointer makes a second call harmless and lets uiCreateToolTip build a new record.
  data->trayToolTip = nullptr;
}

/*
 * Decides whether both faces of a sheet may be printed by putting paper, input tray and output
 * tray through checks that can only withdraw the permission, while data that cannot be found
 * leaves it in place.
 */
#include "winnt4.0/render/doc/duplex_query.h"

#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_records.h"
#include "core/handle/cddd_handle.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemPaperType = 0x0184;
constexpr DWORD kItemOutputTray = 0x010A;

// A record of the model allows two-sided printing unless it says otherwise; a missing record allows it.
template <typename Record>
bool RecordAllowsDuplex(const Pdev* pdev, WORD category, WORD id) {
  if (pdev->ddd == nullptr) return true;
  DddRecordHeader* found = nullptr;
  if (ddd_GetDataByIDX(FALSE, pdev->ddd->main, pdev->ddd->linked, category, id, 0, &found) != DDD_OK ||
      found == nullptr) {
    return true;
  }
  // The flag is copied out before ddd_Free, because found points to the record being released.
  const bool allowed = reinterpret_cast<const Record*>(found)->duplex != 0;
  ddd_Free(&found);
  return allowed;
}

bool PaperAllowsDuplex(const stream::KvtPaperRecord* paper) { return paper == nullptr || paper->twoSided != 0; }

}  // namespace

INT queryDup_isEnableDuplex(const Pdev* pdev, const stream::KvtPaperRecord* paper, WORD tray) {
  if (pdev == nullptr) return 0;
  bool allowed;
  if (tray == kTrayAutomatic) {
    allowed = PaperAllowsDuplex(paper);
  } else {
    allowed = tray == 0 || RecordAllowsDuplex<DddTrayData>(pdev, DDD_CAT_INPUT_TRAY, tray);
    // For the manual tray the tray's own record is not enough: the paper and the devmode's paper
    // type must allow it too. The automatic tray is judged by the paper alone, and tray 0 has no
    // record to ask.
    if (allowed && tray == kTrayManual) {
      const auto paperType = static_cast<WORD>(PdevItem(pdev, kItemPaperType));
      allowed = PaperAllowsDuplex(paper) && RecordAllowsDuplex<DddPaperTypeData>(pdev, DDD_CAT_PAPER_TYPE, paperType);
    }
  }
  const auto outputTray = static_cast<WORD>(PdevItem(pdev, kItemOutputTray));
  if (allowed && outputTray != 0) allowed = RecordAllowsDuplex<DddTrayData>(pdev, DDD_CAT_OUTPUT_TRAY, outputTray);
  return allowed ? 1 : 0;
}

}  // namespace kvt::render

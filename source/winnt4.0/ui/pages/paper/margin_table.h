// The full-scale printing tab's margin table: the range of the margin edits, the default and zero
// margins, the model's margins per paper and the user's margins per paper of the tab's list, each
// a margin set in the tab's order {left, top, right, bottom}. The paper-margin store hands margins
// over in the order {top, bottom, right, left}: every read and write goes through the reorder here.
#pragma once

#include "core/ui_services/ui_data.h"
#include "framework/msg_info.h"

#include <string>
#include <vector>

inline constexpr int UI_MARGIN_SIDES = 4;
// Sides of a margin set in the tab's order.
inline constexpr int UI_SIDE_LEFT = 0, UI_SIDE_TOP = 1, UI_SIDE_RIGHT = 2, UI_SIDE_BOTTOM = 3;

struct UiPaperMargins {
  WORD paperId;
  LONG margins[UI_MARGIN_SIDES];
};

struct UiImageableAreaInfo {
  BOOL defaultsPressed;
  LONG minimum[UI_MARGIN_SIDES];
  LONG maximum[UI_MARGIN_SIDES];
  LONG defaults[UI_MARGIN_SIDES];
  LONG zeros[UI_MARGIN_SIDES];
  std::vector<UiPaperMargins> modelPapers;
  std::vector<UiPaperMargins> userMargins;  // one per choice of the paper list, in its order
  std::u16string keyBase;                   // the device description's key base of the margin store
  SHORT orientation;                        // item 7 when the tab was made
};

// The store's order {top, bottom, right, left} into the tab's, and back.
void uiMgn_StoreToTab(const LONG store[UI_MARGIN_SIDES], LONG tab[UI_MARGIN_SIDES]);
void uiMgn_TabToStore(const LONG tab[UI_MARGIN_SIDES], LONG store[UI_MARGIN_SIDES]);
// The side of a margin item (0x721 left, 0x722 right, 0x723 top, 0x724 bottom), -1 for others.
int uiMgn_SideOfItem(DDMID id);
// The entry of a paper, or null.
UiPaperMargins* uiMgn_FindPaper(std::vector<UiPaperMargins>& list, WORD paperId);

// Builds the sheet's margin table for the tab (edit range from rangeRow, the paper list's choices
// from listId's select information); 1, or 0 with nothing kept when something is missing.
BOOL local_InitImageableAreaInfo(MsgInfo* info, const UiControlTbl* rangeRow, DDMID listId);
void local_FreeImageableAreaInfo(UiData* data);
// Stores every paper's user margins (deleting the stored ones first when the defaults were
// pressed and fullScale is off or on); kMgnOk (1) or the store's failure.
int local_StoreImageableAreaInfo(const UiData* data, BOOL fullScale);

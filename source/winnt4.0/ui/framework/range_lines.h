// The lines an editable combo box of a range item offers to pick instead of typing: the font sizes
// Windows' own size lists offer, those that lie within the item's range, each as the combo box's edit
// shows a value.
#pragma once

#include "core/handle/select_item_info.h"
#include "framework/edit_info.h"

#include <string>
#include <vector>

// The lines for the item id of select (a range: lower bound, upper bound, step) shown with edit in
// unit; none for another kind of item.
std::vector<std::u16string> uiLbCbRangeLines(const CdmSelectItemInfo* select, const UiEditInfo& edit, DDMID id, SHORT unit);

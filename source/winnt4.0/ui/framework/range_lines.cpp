/*
 * Builds the pick lines of a range item by scaling a fixed list of point sizes to the item's
 * stored units, dropping those outside the bounds and formatting the rest.
 */
#include "framework/range_lines.h"

#include "core/devmode/ddm_items.h"
#include "core/ui_services/ui_number_text.h"
#include "platform/win/memory.h"

namespace {

constexpr LONG kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

std::vector<std::u16string> uiLbCbRangeLines(const CdmSelectItemInfo* select, const UiEditInfo& edit, DDMID id, SHORT unit) {
  std::vector<std::u16string> lines;
  if (select == nullptr || cdmGetSelMethod(select) != kSelectRange || cdmGetSelectItemNum(select) < 2) return lines;
  const UiEditShownForm form = uiEdit_ShownForm(edit, id, unit);
  const bool decimal = (form.flags & UI_EDITF_DECIMAL) != 0;
  LONG scale = 1;
  // Stored values carry their decimals as whole digits: with 1 decimal the scale is 10, and size
  // 12 is compared with the bounds as 120.
  for (LONG d = 0; decimal && d < form.decimals; ++d) scale *= 10;
  const auto lower = static_cast<LONG>(cdmGetSelectItemDevData(select, 0));
  const auto upper = static_cast<LONG>(cdmGetSelectItemDevData(select, 1));
  for (LONG size : kPointSizes) {
    const LONG value = size * scale;
    if (value < lower || value > upper) continue;
    LPWSTR text = nullptr;
    const BOOL made = decimal ? uiCom_FloatNumtoStr(&text, static_cast<int>(form.decimals), FALSE, UI_NUMFMT_DECIMAL,
                                                    static_cast<DWORD>(value))
                              : uiNumtoStr(&text, 0, FALSE, DdmTypeU32, static_cast<DWORD>(value));
    if (made && text != nullptr) lines.emplace_back(text);
    // The vector has its own copy of the text by now, so the buffer is released in each round;
    // GlobalFree accepts null.
    GlobalFree(text);
  }
  return lines;
}

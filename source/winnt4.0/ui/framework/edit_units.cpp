/*
 * Converts length values between millimetres and the sheet's display unit, for a fixed set of
 * items.
 */
#include "framework/edit_units.h"

#include "core/ui_services/ui_data.h"
#include "framework/page_tables.h"

namespace {

bool HasUnitForm(DDMID id) {
  return id == 0x010C || id == 0x010D || id == 0x0144 || id == 0x01CC || id == 0x01CD ||
         (id >= 0x0721 && id <= 0x0724);
}

}  // namespace

BOOL uiEdit_ChangeMMorInch(HWND dialog, int direction, DDMID id, LONG value, LONG* out) {
  if (out == nullptr) return FALSE;
  *out = value;
  if (!HasUnitForm(id)) return FALSE;
  const UiData* data = uiGetUiData(dialog);
  // Without sheet data the value counts as millimetres: it stays unchanged, yet the result is TRUE
  // because the item has a unit form.
  if (data == nullptr || data->displayUnit != 1) return TRUE;
  *out = direction == UI_UNIT_TO_STORED ? uiInchToMMByDdmId(value, id) : uiMMToInchByDdmId(value, id);
  return TRUE;
}

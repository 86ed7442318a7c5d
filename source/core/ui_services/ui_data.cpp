/*
 * Takes a sheet's shared UI record from a window, reads the dialog number and the length unit out
 * of it, and converts lengths between tenths of a millimetre and hundredths of an inch without it.
 */
#include "core/ui_services/ui_data.h"

#include "core/util/capability.h"
#include "core/util/units.h"
#include "platform/user/window.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr DWORD kCapInchUnit = kCapabilityNumberBase + 0x22;
constexpr DWORD kCapOneDecimalInch = kCapabilityNumberBase + 0x23;
constexpr LONG kMarginInchLimit = 19;

}  // namespace

UiData* uiGetUiData(HWND window) {
  if (window == nullptr) return nullptr;
  // The table every page and child dialog keeps starts with its sheet's UiData.
  auto* const* table = reinterpret_cast<UiData* const*>(GetWindowLongPtrW(window, DWLP_USER));
  return table == nullptr ? nullptr : *table;
}

LONG uiData_GetDspDlgNo(const UiData* data) { return data == nullptr ? -1 : data->shownDialogNo; }

BOOL uiCom_GetPaperSizeUnit(const UiData* data, PaperSizeUnit* unit) {
  if (data == nullptr || unit == nullptr) return FALSE;
  // Inches need both the capability and a nonzero default unit; the display unit plays no part.
  unit->inch = qvLib_CheckCapability(data->capabilities, kCapInchUnit) && data->defaultUnit != 0 ? 1 : 0;
  unit->oneDecimal = qvLib_CheckCapability(data->capabilities, kCapOneDecimalInch) ? 1 : 0;
  return TRUE;
}

LONG uiMMToInchByDdmId(LONG tenthsOfMm, DDMID id) {
  const LONG inch = qvlib_MMToInch(tenthsOfMm);
  if (id == 0x010C || id == 0x010D || id == 0x0144) return std::clamp(inch, -kMarginInchLimit, kMarginInchLimit);
  return inch;
}

LONG uiInchToMMByDdmId(LONG hundredthsOfInch, DDMID) {
  // Rounds the magnitude and puts the sign back, so both signs round alike: 5 gives 127, then 132
  // / 10 = 13, and -5 gives -13.
  const LONGLONG magnitude = (std::llabs(static_cast<LONGLONG>(hundredthsOfInch)) * 254 / 10 + 5) / 10;
  return static_cast<LONG>(hundredthsOfInch < 0 ? -magnitude : magnitude);
}

#include "core/ui_services/ui_data.h"

#include "core/util/capability.h"
#include "core/util/units.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr DWORD kCapInchUnit = kCapabilityNumberBase + 0x22;
constexpr DWORD kCapOneDecimalInch = kCapabilityNumberBase + 0x23;
constexpr LONG kMarginInchLimit = 19;
constexpr int kPlainNumberBytes = 48;

// The sheet's windows all live on the sheet's thread; the map only links a window to its sheet.
std::map<HWND, UiData*>& WindowData() {
  static std::map<HWND, UiData*> windows;
  return windows;
}

}  // namespace

UiData* uiGetUiData(HWND window) {
  const auto found = WindowData().find(window);
  return found != WindowData().end() ? found->second : nullptr;
}

void uiSetUiData(HWND window, UiData* data) {
  if (data == nullptr) {
    WindowData().erase(window);
  } else {
    WindowData()[window] = data;
  }
}

void uiForgetUiData(const UiData* data) {
  std::erase_if(WindowData(), [data](const auto& entry) { return entry.second == data; });
}

BOOL uiCom_GetPaperSizeUnit(const UiData* data, PaperSizeUnit* unit) {
  if (data == nullptr || unit == nullptr) return FALSE;
  unit->inch = qvLib_CheckCapability(data->capabilities, kCapInchUnit) && data->defaultUnit != 0 ? 1 : 0;
  unit->oneDecimal = qvLib_CheckCapability(data->capabilities, kCapOneDecimalInch) ? 1 : 0;
  return TRUE;
}

LONG uiMMToInchByDdmId(LONG tenthsOfMm, DDMID id) {
  const LONG inch = qvlib_MMToInch(tenthsOfMm);
  if (id == 0x010C || id == 0x010D || id == 0x0144) return std::clamp(inch, -kMarginInchLimit, kMarginInchLimit);
  return inch;
}

BOOL uiNumtoStr(LPWSTR* out, BOOL decimals, const void* /*unused*/, int maxLength, LONG value) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  char text[32];
  if (decimals) {
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::snprintf(text, sizeof text, "%s%lld.%lld", value < 0 ? "-" : "", magnitude / 10, magnitude % 10);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
  const size_t length = std::strlen(text);
  if (maxLength <= 0 || length >= static_cast<size_t>(maxLength)) return FALSE;
  const size_t bytes = decimals ? (static_cast<size_t>(maxLength) * sizeof(WCHAR)) : kPlainNumberBytes;
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, bytes));
  if (block == nullptr) return FALSE;
  for (size_t i = 0; i < length && (i + 1) * sizeof(WCHAR) < bytes; ++i) block[i] = static_cast<WCHAR>(text[i]);
  *out = block;
  return TRUE;
}

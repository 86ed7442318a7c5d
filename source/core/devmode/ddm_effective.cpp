#include "core/devmode/ddm_effective.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"


namespace {

constexpr DDMID kOnlyAt600Dpi = 0x015A;
constexpr DDMID kFixedPdlVersionWhenSet = 0x0150;  // form creation fixes the language version
constexpr DWORD kFormCreationPdlVersion = 0x01010802;
constexpr WORD kColorModeGray = 1;

enum class Condition {
  kIcm,             // colour management mode is 2 or 4
  kColourAndIcm,    // not gray, and colour management mode is 2 or 4
  kColour,          // colour mode is not gray
  kGray,            // colour mode is gray
  kDepth8,          // the low byte of the colour depth is 8
};

struct AvailabilityRule {
  DDMID first;
  DDMID last;
  Condition condition;
};

constexpr AvailabilityRule kRules[] = {
    {0x0111, 0x0115, Condition::kIcm},         {0x011A, 0x0120, Condition::kIcm},
    {0x0517, 0x0518, Condition::kIcm},         {0x0728, 0x0729, Condition::kIcm},
    {0x0116, 0x0119, Condition::kColourAndIcm}, {0x0123, 0x0123, Condition::kColourAndIcm},
    {0x0188, 0x0190, Condition::kColour},      {0x0525, 0x0525, Condition::kColour},
    {0x01C6, 0x01C6, Condition::kGray},        {0x051C, 0x051C, Condition::kGray},
    {0x051F, 0x051F, Condition::kGray},        {0x0526, 0x0526, Condition::kGray},
    {0x051B, 0x051B, Condition::kDepth8},
};

const AvailabilityRule* RuleOf(WORD id) {
  for (const AvailabilityRule& rule : kRules) {
    if (id >= rule.first && id <= rule.last) return &rule;
  }
  return nullptr;
}

bool ReadNumber(DDMID id, void* devmode, void* printerData, ULONG_PTR* value) {
  DWORD type = 0, size = 0;
  return ddm_GetValue(id, devmode, printerData, &type, &size, value) == DdmOk;
}

// 1 available, 0 not, -1 when a deciding item cannot be read.
int Available(Condition condition, void* devmode, void* printerData) {
  ULONG_PTR mode = 0, icm = 0, depth = 0;
  switch (condition) {
    case Condition::kIcm:
      if (!ReadNumber(kDdmIcmMode, devmode, printerData, &icm)) return -1;
      return icm == 2 || icm == 4;
    case Condition::kColourAndIcm:
      if (!ReadNumber(kDdmColorMode, devmode, printerData, &mode)) return -1;
      if (!ReadNumber(kDdmIcmMode, devmode, printerData, &icm)) return -1;
      return mode != kColorModeGray && (icm == 2 || icm == 4);
    case Condition::kColour:
    case Condition::kGray:
      if (!ReadNumber(kDdmColorMode, devmode, printerData, &mode)) return -1;
      return (mode == kColorModeGray) == (condition == Condition::kGray);
    case Condition::kDepth8:
      if (!ReadNumber(kDdmColorDepth, devmode, printerData, &depth)) return -1;
      return (depth & 0xFF) == 8;
  }
  return -1;
}

}  // namespace

WORD CoreDDM_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, ULONG_PTR* value) {
  if (type == nullptr || size == nullptr || value == nullptr) return kCoreDdmError;
  if (ddm_GetValue(id, devmode, printerData, type, size, value) != DdmOk) return kCoreDdmError;

  const auto key = static_cast<WORD>(id);
  ULONG_PTR decider = 0;
  // Two items are corrected rather than checked; an unreadable decider leaves them as read.
  if (key == kOnlyAt600Dpi) {
    if (ReadNumber(kDdmPrintQuality, devmode, printerData, &decider) && static_cast<SHORT>(decider) != 600) {
      *value = 0;
    }
    return 0;
  }
  if (key == kDdmPdlVersion) {
    if (ReadNumber(kFixedPdlVersionWhenSet, devmode, printerData, &decider) && decider == 1) {
      *value = kFormCreationPdlVersion;
    }
    return 0;
  }

  const AvailabilityRule* rule = RuleOf(key);
  if (rule == nullptr) return 0;
  const int available = Available(rule->condition, devmode, printerData);
  if (available < 0) return kCoreDdmError;
  // ddm_GetValue delivers a zero-extended value, so zero of the item's width (or a null address)
  // is a plain 0.
  if (available == 0) *value = 0;
  return 0;
}

DWORD CoreDDM_GetValueEx(void* devmode, void* printerData, DWORD id, DWORD /*type*/) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (CoreDDM_GetValue(id, devmode, printerData, &type, &size, &value) != 0) return 0xFFFFFFFF;
  if (type == DdmTypeWStr || type == DdmTypeLogFont) return value == 0 ? 0 : 0xFFFFFFFF;
  return static_cast<DWORD>(value);
}

#include "settings_dump.h"

#include <cstring>

#include "control_report.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"
#include "core/handle/select_item_info.h"
#include "core/util/resource_service.h"

#include <cstdio>
#include <string>

namespace kvt::ui {
namespace {

// Items the core calls a password are shown only as stored or empty.
bool IsPassword(const DdmItemInfo& item) { return std::string(item.name).find("Password") != std::string::npos; }

std::string ValueText(const DdmItemInfo& item, void* devmode, void* printerData, CdddHandle* ddd, HANDLE printer,
                      std::string* name) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(item.id, devmode, printerData, &type, &size, &value) != DdmOk) return "(unreadable)";
  const CdmSelectInfoPtr info(
      cdmCreateSelectItemInfo(resource_get_hInstance(), ddd, item.id, devmode, printerData, nullptr, printer));
  if (info != nullptr && info->name != nullptr && info->name[0] != u'\0') *name = OneLine(info->name);
  if (type == DdmTypeLogFont) return "(font)";
  if (type == DdmTypeWStr) {
    // The text lies in a packed record and may start at an odd address: its units are copied out.
    std::u16string text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(value);
    for (size_t n = 0; bytes != nullptr && (size == 0 || n < size / 2); ++n) {
      char16_t unit;
      std::memcpy(&unit, bytes + n * sizeof unit, sizeof unit);
      if (unit == 0) break;
      text.push_back(unit);
    }
    if (IsPassword(item)) return text.empty() ? "(no password)" : "(a password is stored)";
    return "\"" + OneLine(text) + "\"";
  }
  std::string shown = std::to_string(value);
  if (info != nullptr && (info->method == kSelectOnOff || info->method == kSelectList) && info->items != nullptr) {
    for (LONG i = 0; i < info->count; ++i) {
      if (info->items[i].value == value && info->items[i].name != nullptr) return shown + " \"" + OneLine(info->items[i].name) + "\"";
    }
  }
  return shown;
}

void PrintItems(const char* heading, bool printerDataItems, const DriverCore& core, HANDLE printer,
                const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) {
  std::vector<BYTE> d = devmode, p = printerData;
  std::printf("%s\n", heading);
  for (const DdmItemInfo& item : kDdmItems) {
    if ((item.area == DdmAreaPrinterData) != printerDataItems) continue;
    if (item.area == DdmAreaNonDevDat && d.size() < kDevmodeLongSize) continue;
    std::string name;
    const std::string value = ValueText(item, d.data(), p.data(), core.ddd(), printer, &name);
    std::printf("  0x%04X %s%s%s%s = %s\n", item.id, name.c_str(), name.empty() ? "" : " ", *item.name != '\0' ? "(" : "",
                *item.name != '\0' ? (std::string(item.name) + ")").c_str() : "", value.c_str());
  }
}

}  // namespace

void PrintDevmodeItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                       const std::vector<BYTE>& printerData) {
  PrintItems("devmode", false, core, printer, devmode, printerData);
}

void PrintPrinterDataItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                           const std::vector<BYTE>& printerData) {
  PrintItems("printer data", true, core, printer, devmode, printerData);
}

}  // namespace kvt::ui

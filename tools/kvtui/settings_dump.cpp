/*
 * Prints a printer's settings to standard output as readable text, one line per item or record.
 * The three item listings share PrintItems, which walks kDdmItems, lets Listed choose the items of
 * the wanted area and has ValueText read and word each value. PrintNonDeviceData first loads the
 * stored block and lays it into a long-form copy of the devmode, so that the same listing can read
 * it. The fax lists and the font substitution table bypass the item table and are walked record by
 * record. The callers' devmode and printer data are taken by const reference, and the listings
 * work on copies.
 */
#include "settings_dump.h"

#include <cstring>

#include "control_report.h"
#include "nondev_stores.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fontsub/tt_subst_table.h"
#include "core/handle/select_item_info.h"
#include "core/nondev/nondev_store.h"
#include "platform/win/memory.h"
#include "core/util/resource_service.h"

#include <cstdio>
#include <string>

namespace kvt::ui {
namespace {

// The units of a text that may start at an odd address in a packed record, up to its end.
std::u16string UnitsAt(const void* text, DWORD size) {
  std::u16string units;
  const auto* bytes = static_cast<const unsigned char*>(text);
  // A size of 0 means the length is unknown, and only the zero unit ends the text. Otherwise size
  // counts bytes and an odd last byte is ignored: 7 bytes give at most 3 units. A null text gives
  // an empty string.
  for (size_t n = 0; bytes != nullptr && (size == 0 || n < size / 2); ++n) {
    char16_t unit;
    std::memcpy(&unit, bytes + n * sizeof unit, sizeof unit);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return units;
}

// Items the core calls a password are shown only as stored or empty.
bool IsPassword(const DdmItemInfo& item) { return std::string(item.name).find("Password") != std::string::npos; }

// Returns the value as text and puts the model's name for the item into *name, which stays as the
// caller set it when the model offers none or the item cannot be read.
std::string ValueText(const DdmItemInfo& item, void* devmode, void* printerData, CdddHandle* ddd, HANDLE printer,
                      std::string* name) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(item.id, devmode, printerData, &type, &size, &value) != DdmOk) return "(unreadable)";
  const CdmSelectInfoPtr info(
      cdmCreateSelectItemInfo(resource_get_hInstance(), ddd, item.id, devmode, printerData, nullptr, printer));
  if (info != nullptr && info->name != nullptr && info->name[0] != u'\0') *name = OneLine(info->name);
  if (type == DdmTypeLogFont) return "(font)";
  // For a text item the value is an address, not a number, so it is turned into a string of its
  // own here before anything formats it. The password test has to come before the return that
  // quotes the text.
  if (type == DdmTypeWStr) {
    const std::u16string text = UnitsAt(reinterpret_cast<const void*>(value), size);
    if (IsPassword(item)) return text.empty() ? "(no password)" : "(a password is stored)";
    return "\"" + OneLine(text) + "\"";
  }
  // Signed items read back as their bit pattern: -60 is shown as such, not as 65476.
  std::string shown = std::to_string(value);
  if (type == DdmTypeI16) shown = std::to_string(static_cast<int16_t>(value));
  if (type == DdmTypeI32) shown = std::to_string(static_cast<int32_t>(value));
  // The choice is looked up by the raw value, not by the signed text in shown, so a signed item
  // matches on its bit pattern. The first entry with that value and a name wins; without one the
  // bare number is returned.
  if (info != nullptr && (info->method == kSelectOnOff || info->method == kSelectList) && info->items != nullptr) {
    for (LONG i = 0; i < info->count; ++i) {
      if (info->items[i].value == value && info->items[i].name != nullptr) return shown + " \"" + OneLine(info->items[i].name) + "\"";
    }
  }
  return shown;
}

// Which items a heading lists: the devmode's (with its non-device data when it is the long form),
// the non-device data's alone, or the printer data's.
enum class Items { kDevmode, kNonDevice, kPrinterData };

// Non-device items count as part of a devmode only from kDevmodeLongSize upwards, because a short
// form ends before the block they are read from.
bool Listed(Items items, const DdmItemInfo& item, size_t devmodeSize) {
  switch (items) {
    case Items::kDevmode:
      return item.area == DdmAreaDevmode || (item.area == DdmAreaNonDevDat && devmodeSize >= kDevmodeLongSize);
    case Items::kNonDevice: return item.area == DdmAreaNonDevDat;
    case Items::kPrinterData: return item.area == DdmAreaPrinterData;
  }
  return false;
}

void PrintItems(const std::string& heading, Items items, const DriverCore& core, HANDLE printer,
                const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) {
  // ddm_GetValue and the item information are handed writable pointers, so they get copies of the
  // const arguments.
  std::vector<BYTE> d = devmode, p = printerData;
  std::printf("%s\n", heading.c_str());
  for (const DdmItemInfo& item : kDdmItems) {
    if (!Listed(items, item, d.size())) continue;
    std::string name;
    // This must stay a statement of its own: it fills name, and the order in which printf's
    // arguments are evaluated is unspecified.
    const std::string value = ValueText(item, d.data(), p.data(), core.ddd(), printer, &name);
    std::printf("  0x%04X %s%s%s%s = %s\n", item.id, name.c_str(), name.empty() ? "" : " ", *item.name != '\0' ? "(" : "",
                *item.name != '\0' ? (std::string(item.name) + ")").c_str() : "", value.c_str());
  }
}

// A text item of a devmode, empty when it cannot be read.
std::u16string TextItem(std::vector<BYTE> devmode, std::vector<BYTE> printerData, DWORD id) {
  // The value read may point into the by-value vectors, which end with this call, so the text is
  // returned as a copy.
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode.data(), printerData.data(), &type, &size, &value) != DdmOk || type != DdmTypeWStr) return u"";
  return UnitsAt(reinterpret_cast<const void*>(value), size);
}

std::string Hex(const std::vector<BYTE>& bytes) {
  std::string text;
  // Two digits and the terminator: byte 0x0A becomes "0A", so each byte takes exactly two
  // characters.
  char pair[3];
  for (BYTE byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", byte);
    text += pair;
  }
  return text;
}

}  // namespace

void PrintFaxDestinations(const char* heading, const std::vector<FaxAddressData>& destinations) {
  std::printf("%s\n", heading);
  for (const FaxAddressData& data : destinations) {
    std::printf("  \"%s\" \"%s\"", OneLine(data.number).c_str(), OneLine(data.name).c_str());
    if (data.company[0] != u'\0') std::printf(" \"%s\"", OneLine(data.company).c_str());
    std::printf("\n");
  }
}

void PrintNonDeviceData(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                        const std::vector<BYTE>& printerData) {
  std::vector<BYTE> longForm = devmode;
  // Makes room for the block copied in at kDevmodeShortSize below; bytes the short form lacks are
  // zero.
  longForm.resize(kDevmodeLongSize, 0);
  const std::u16string path = TextItem(longForm, printerData, kDocPropPathItem);
  DWORD type = 0, size = 0;
  ULONG_PTR keptInFile = 0;
  ddm_GetValue(kDocPropInFileItem, longForm.data(), const_cast<BYTE*>(printerData.data()), &type, &size, &keptInFile);
  // Both conditions are needed: a flag of 1 with an empty path still falls back to the printer
  // data, which LoadNonDevStore is asked for by a null path.
  const bool inFile = keptInFile == 1 && !path.empty();
  const std::string heading = inFile ? "non-device data (the document-property file of item 0x0176)"
                                     : "non-device data (printer data \"N_Dev\")";
  NonDevStore store;
  std::string why;
  if (!LoadNonDevStore(printer, core.ddd(), inFile ? path.c_str() : nullptr, &store, &why)) {
    std::printf("%s\n  none: %s\n", heading.c_str(), why.c_str());
    return;
  }
  // Overlays the stored data on the copy before listing, so the items show what the store holds
  // and not what the devmode carried.
  std::memcpy(longForm.data() + kDevmodeShortSize, &store.nonDev, sizeof store.nonDev);
  PrintItems(heading, Items::kNonDevice, core, printer, longForm, printerData);
  if (store.faxKept) {
    PrintFaxDestinations("fax destinations kept with them", store.destinations);
    if (!store.title.empty() || !store.comment.empty()) {
      std::printf("  title \"%s\" comment \"%s\"\n", OneLine(store.title).c_str(), OneLine(store.comment).c_str());
    }
  }
  if (store.settings.empty()) {
    std::printf("hidden-mark settings (\"ZPKInfo\"): none\n");
  } else {
    std::printf("hidden-mark settings (\"ZPKInfo\"): %zu bytes %s\n", store.settings.size(), Hex(store.settings).c_str());
  }
}

// Prints nothing when no list can be loaded. A loaded block belongs to this function and is freed
// whether or not it parses.
void PrintFaxSendList(HANDLE printer) {
  BYTE* block = nullptr;
  DWORD bytes = 0;
  if (!nonDev_LoadFaxData_v1(printer, &block, &bytes)) return;
  NonDevStore list;
  if (ReadFaxBlock(block, bytes, &list)) {
    PrintFaxDestinations("the printer's fax destination list (\"FaxSendList\")", list.destinations);
  } else {
    std::printf("the printer's fax destination list (\"FaxSendList\"): %lu bytes that are no destination block\n",
                static_cast<unsigned long>(bytes));
  }
  GlobalFree(block);
}

void PrintFontSubstitution(HANDLE printer) {
  LPWSTR table = ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer, 0);
  std::printf("TrueType substitution table (\"FontSubTable\")\n");
  if (table == nullptr) {
    std::printf("  none stored: the model's substitutes apply\n");
    return;
  }
  // The table is a run of zero-terminated strings, face then device font, closed by an empty face:
  // "A\0B\0C\0D\0\0" prints A -> B and C -> D. Only an empty face ends the walk, an empty device
  // font does not.
  for (LPCWSTR face = table; *face != u'\0';) {
    LPCWSTR device = face + std::char_traits<char16_t>::length(face) + 1;
    std::printf("  \"%s\" -> \"%s\"\n", OneLine(face).c_str(), OneLine(device).c_str());
    face = device + std::char_traits<char16_t>::length(device) + 1;
  }
  GlobalFree(table);
}

void PrintDevmodeItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                       const std::vector<BYTE>& printerData) {
  PrintItems("devmode", Items::kDevmode, core, printer, devmode, printerData);
}

// The devmode is needed here too, since ValueText passes both blocks to the core whichever area
// the item lives in.
void PrintPrinterDataItems(const DriverCore& core, HANDLE printer, const std::vector<BYTE>& devmode,
                           const std::vector<BYTE>& printerData) {
  PrintItems("printer data", Items::kPrinterData, core, printer, devmode, printerData);
}

}  // namespace kvt::ui

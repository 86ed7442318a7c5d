// Item identifiers (DDMID) of the driver's settings, their value types and records, and the list of
// every stored item, as the access core and the listings read it.
#pragma once

#include "core/devmode/ddm_item_list.h"
#include "platform/win/types.h"

#include <algorithm>
#include <array>
#include <cstddef>

using DDMID = WORD;

// Value types of the items. The numbers are part of the item-access interface.
enum DdmValueType : WORD {
  DdmTypeSame = 0,  // as shown type: no shown type, callers see the stored one
  DdmTypeFlag = 1,  // one bit of a 32-bit word, or a whole word holding 0 or 1
  DdmTypeI16 = 2,
  DdmTypeU16 = 3,
  DdmTypeI32 = 4,
  DdmTypeU32 = 5,
  DdmTypeWStr = 6,  // NUL-ended UTF-16; reads hand out its offset or address
  DdmTypeNone = 7,  // used by no item; refused
  DdmTypeByte = 8,
  DdmTypeLogFont = 9,      // a whole LOGFONTW
  DdmTypeLogFontI32 = 10,  // a 32-bit member of a LOGFONTW
};

// The record an item lives in.
enum DdmArea : WORD {
  DdmAreaDevmode = 0,      // offsets from the devmode's first byte
  DdmAreaNonDevDat = 1,    // offsets from NONDEVDAT, devmode byte 1540 of the long form
  DdmAreaPrinterData = 2,  // offsets from PrinterData
};

// Status of an item read or write.
enum DdmStatus : WORD {
  DdmOk = 0,
  DdmNoGroup = 1,        // identifier in no group range
  DdmTypeMismatch = 2,   // caller's type fits neither the stored nor the shown type
  DdmTooLong = 4,        // string too long for the item or for the caller's size
  DdmSizeMismatch = 8,   // caller's size differs from the item's size
  DdmNotFound = 16,      // no such item, record or buffer missing, refused type, precondition failed,
                         // or the access library is missing
};

// One stored item.
struct DdmItemInfo {
  DDMID id;
  DdmArea area;
  DdmValueType type;
  DdmValueType shown;
  DWORD offset;
  DWORD largestBytes;
  int bit;  // bit within the 32-bit word at offset, -1 when the item is not a single bit
  const char* name;
};

#define KVT_DDM_ITEM_ROW(id, area, type, shown, offset, largest, bit, name) \
  DdmItemInfo{id, DdmArea##area, DdmType##type, DdmType##shown, offset, largest, bit, name},
inline constexpr DdmItemInfo kDdmItems[] = {KVT_DDM_ITEM_LIST(KVT_DDM_ITEM_ROW)};
#undef KVT_DDM_ITEM_ROW

inline constexpr size_t kDdmItemCount = std::size(kDdmItems);
static_assert(kDdmItemCount == 715);

// Identifier areas that have no storage.
inline constexpr DDMID kDdmVirtualLoginUser = 0x2001;     // login user name attribute of the job header
inline constexpr DDMID kDdmVirtualPaper = 0x8001;         // device-description selector: paper
inline constexpr DDMID kDdmVirtualInputTray = 0x8002;     // device-description selector: input tray
inline constexpr DDMID kDdmVirtualOutputTray = 0x8003;    // device-description selector: output tray
inline constexpr DDMID kDdmVirtualPaperType = 0x800B;     // device-description selector: paper type
inline constexpr DDMID kDdmVirtualDelayedTime = 0x8010;   // delayed print time attribute of the job header
inline constexpr DDMID kDdmPseudoFirst = 0x9001;          // property-page pseudo items (buttons ...)
inline constexpr DDMID kDdmPseudoLast = 0x9028;
inline constexpr DDMID kDdmListEnd = 0x9029;              // ends lists of identifiers

// Items that the access rules and the record versions name.
inline constexpr DDMID kDdmOrientation = 0x0007;
inline constexpr DDMID kDdmPrintQualityYResolution = 0x000E;
inline constexpr DDMID kDdmPrintQuality = 0x0014;
inline constexpr DDMID kDdmYResolution = 0x0015;
inline constexpr DDMID kDdmDevStructVersion = 0x0101;
inline constexpr DDMID kDdmDevDriverVersion = 0x0102;
inline constexpr DDMID kDdmModelName = 0x0103;
inline constexpr DDMID kDdmColorMode = 0x010E;  // 0 auto colour, 1 gray, 2 colour
inline constexpr DDMID kDdmColorDepth = 0x010F;
inline constexpr DDMID kDdmIcmMode = 0x0125;
inline constexpr DDMID kDdmFormCreate = 0x0150;
inline constexpr DDMID kDdmNonDevStructVersion = 0x0701;
inline constexpr DDMID kDdmPdSize = 0x200A;
inline constexpr DDMID kDdmPdDriverVersion = 0x200B;
inline constexpr DDMID kDdmPdStructVersion = 0x200C;
inline constexpr DDMID kDdmPdlVersion = 0x200D;

// The rows' positions in id order (equal ids in list order), made at compile time for lookups.
inline constexpr auto kDdmItemsById = [] {
  std::array<WORD, kDdmItemCount> order{};
  for (size_t i = 0; i < kDdmItemCount; ++i) order[i] = static_cast<WORD>(i);
  std::sort(order.begin(), order.end(), [](WORD a, WORD b) {
    return kDdmItems[a].id != kDdmItems[b].id ? kDdmItems[a].id < kDdmItems[b].id : a < b;
  });
  return order;
}();

// The list row of a stored item (the first, should two rows name it), or null.
constexpr const DdmItemInfo* ddm_FindItem(DWORD id) {
  const DDMID wanted = static_cast<DDMID>(id);
  const auto* found = std::lower_bound(kDdmItemsById.begin(), kDdmItemsById.end(), wanted,
                                       [](WORD row, DDMID key) { return kDdmItems[row].id < key; });
  return found != kDdmItemsById.end() && kDdmItems[*found].id == wanted ? &kDdmItems[*found] : nullptr;
}

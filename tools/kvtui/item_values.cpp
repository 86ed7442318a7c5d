/*
 * Writes script values into devmode or printer data items and tells whether a devmode is long
 * enough for an item. SetItemValue first reads the item to learn its type, then matches the
 * value's kind against it, and for numbers trusts a read-back over the setter.
 */
#include "item_values.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"

#include <cstdio>

namespace kvt::ui {
namespace {

// The bits a number item keeps; 0 for the types that are not numbers.
int Width(DWORD type) {
  switch (type) {
    case DdmTypeByte: return 8;
    case DdmTypeI16:
    case DdmTypeU16: return 16;
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeLogFontI32: return 32;
    default: return 0;
  }
}

// A number fits an item of this many bits when it is written signed (-60) or as its bit pattern
// (0xFFC4) alike.
bool Fits(long long number, int width) {
  // For 16 bits the range is -32768 to 65535. The width must not be 0, as the shift would be by
  // -1; SetItemValue tests that first.
  const long long lowest = -(1LL << (width - 1)), highest = (1LL << width) - 1;
  return number >= lowest && number <= highest;
}

}  // namespace

std::string ItemName(long long id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04llX", id);
  return text;
}

bool SetItemValue(void* devmode, void* printerData, long long id, const Argument& value, std::string* why) {
  const auto item = static_cast<DWORD>(id);
  DWORD type = 0, size = 0;
  ULONG_PTR now = 0;
  if (ddm_GetValue(item, devmode, printerData, &type, &size, &now) != DdmOk) {
    *why = "item " + ItemName(id) + " is no setting here";
    return false;
  }
  if (type == DdmTypeLogFont) {
    *why = "item " + ItemName(id) + " is a font";
    return false;
  }
  if ((type == DdmTypeWStr) != value.quoted) {
    *why = "item " + ItemName(id) + (type == DdmTypeWStr ? " takes a quoted text" : " takes a number");
    return false;
  }
  bool taken;
  if (value.quoted) {
    LPCWSTR text = value.text.c_str();
    // The size is in bytes with the ending zero, so "abc" gives 8, and the call takes the address
    // of the pointer, not the text itself.
    taken = ddm_SetValue(item, devmode, printerData, DdmTypeWStr, static_cast<DWORD>((value.text.size() + 1) * sizeof(WCHAR)),
                         &text) == DdmOk;
  } else {
    const int width = Width(type);
    taken = width != 0 && Fits(value.number, width);
    if (taken) {
      ctl_SetDDMValue(devmode, printerData, item, type, static_cast<ULONG_PTR>(value.number));
      // Only the item's own bits are compared: -60 in a 16-bit item matches 0xFFC4, however the
      // read-back is extended. 32 bits have their own constant because shifting a 32-bit ULONG_PTR
      // by 32 is undefined.
      const ULONG_PTR mask = width == 32 ? 0xFFFFFFFFu : (ULONG_PTR{1} << width) - 1;
      taken = ((ctl_GetDDMValue(devmode, printerData, item, type) ^ static_cast<ULONG_PTR>(value.number)) & mask) == 0;
    }
  }
  if (!taken) *why = "item " + ItemName(id) + " refuses " + (value.quoted ? "the text" : std::to_string(value.number));
  return taken;
}

bool DevmodeHoldsItem(long long id, size_t devmodeBytes, std::string* why) {
  const DdmItemInfo* item = ddm_FindItem(static_cast<DWORD>(id));
  // An unknown item passes here; SetItemValue is the one that reports it.
  if (item == nullptr || item->area == DdmAreaPrinterData) return true;
  // End is one past the last byte: a 4-byte item at offset 100 of the non-device area needs
  // kDevmodeShortSize + 104 bytes.
  const size_t end = (item->area == DdmAreaNonDevDat ? kDevmodeShortSize : 0) + item->offset + ddm_StoredBytes(*item);
  if (end <= devmodeBytes) return true;
  *why = "item " + ItemName(id) + " lies at bytes " + std::to_string(end - ddm_StoredBytes(*item)) + "-" + std::to_string(end - 1) +
         " of the devmode, beyond the " + std::to_string(devmodeBytes) + " bytes of the devmode given";
  return false;
}

}  // namespace kvt::ui

/*
 * Copies a fax destination between devmode items and a FaxAddressData record, in both directions.
 * Both functions walk kFields, which ties each item id to its offset and width in the record, so a
 * field is added in that one table. Numbers travel as 16-bit values and texts as terminated
 * UTF-16. Reading fills a local record and hands it over only when complete; writing tests the
 * texts before it sets the first item.
 */
#include "core/zolt/fax_destination_items.h"

#include "core/devmode/ddm_access.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// bytes includes the terminator of a text field, and offset is a byte offset into the packed
// record.
struct FieldRow {
  DDMID id;
  size_t offset;
  size_t bytes;  // text fields: the record's width; 2 for numbers
  bool text;
};

constexpr FieldRow kFields[] = {
    {0x0702, offsetof(FaxAddressData, numberKind), 2, false},
    {0x0703, offsetof(FaxAddressData, number), sizeof(FaxAddressData::number), true},
    {0x0704, offsetof(FaxAddressData, lineKind), 2, false},
    {0x0705, offsetof(FaxAddressData, name), sizeof(FaxAddressData::name), true},
    {0x0706, offsetof(FaxAddressData, company), sizeof(FaxAddressData::company), true},
    {0x0712, offsetof(FaxAddressData, commMode), 2, false},
    {0x0713, offsetof(FaxAddressData, commSetting), 2, false},
    {0x0714, offsetof(FaxAddressData, boxNumber), 2, false},
    {0x0715, offsetof(FaxAddressData, boxPassword), sizeof(FaxAddressData::boxPassword), true},
    {0x0716, offsetof(FaxAddressData, relayStation), 2, false},
    {0x0717, offsetof(FaxAddressData, relayOutput), 2, false},
    {0x0718, offsetof(FaxAddressData, relayNumbers), sizeof(FaxAddressData::relayNumbers), true},
    {0x0719, offsetof(FaxAddressData, fCode), sizeof(FaxAddressData::fCode), true},
    {0x071A, offsetof(FaxAddressData, pCode), sizeof(FaxAddressData::pCode), true},
};

// A record text field up to its terminator or its end.
std::u16string FieldText(const BYTE* field, size_t bytes) {
  // Copying into an own string avoids reading the packed field in place. Without a terminator,
  // find gives npos and the whole width is kept.
  std::u16string text(bytes / 2, u'\0');
  std::memcpy(text.data(), field, text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

BOOL zoltFax_DestinationFromItems(void* devmode, void* printerData, FaxAddressData* destination) {
  if (devmode == nullptr || destination == nullptr) return FALSE;
  // Zeroed, so the texts copied in below without their terminators are still terminated. A failure
  // part way leaves the caller's record untouched.
  FaxAddressData d{};
  auto* base = reinterpret_cast<BYTE*>(&d);
  for (const FieldRow& f : kFields) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(f.id, devmode, printerData, &type, &size, &value) != DdmOk) return FALSE;
    if (!f.text) {
      const auto number = static_cast<WORD>(value);
      std::memcpy(base + f.offset, &number, 2);
      continue;
    }
    const auto* item = reinterpret_cast<const BYTE*>(value);
    const std::u16string text = FieldText(item, size);
    // The terminator must fit too: boxPassword has 18 bytes, so 8 characters pass and 9 are
    // refused.
    if ((text.size() + 1) * 2 > f.bytes) return FALSE;
    std::memcpy(base + f.offset, text.data(), text.size() * 2);
  }
  *destination = d;
  return TRUE;
}

BOOL zoltFax_DestinationToItems(const FaxAddressData* destination, void* devmode, void* printerData) {
  if (devmode == nullptr || destination == nullptr) return FALSE;
  const auto* base = reinterpret_cast<const BYTE*>(destination);
  // Check every text against its item first: nothing is written when one does not fit.
  for (const FieldRow& f : kFields) {
    // An id without an item description also refuses the copy before the first write.
    const DdmItemInfo* info = ddm_FindItem(f.id);
    if (info == nullptr) return FALSE;
    if (f.text && (FieldText(base + f.offset, f.bytes).size() + 1) * 2 > info->largestBytes) return FALSE;
  }
  for (const FieldRow& f : kFields) {
    WORD status;
    if (f.text) {
      const std::u16string text = FieldText(base + f.offset, f.bytes);
      // For a text, ddm_SetValue is given the address of the pointer, not the characters
      // themselves.
      LPCWSTR value = text.c_str();
      status = ddm_SetValue(f.id, devmode, printerData, DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * 2), &value);
    } else {
      // Only the low two bytes are filled from the record; the zero start keeps the upper half
      // clear.
      DWORD number = 0;
      std::memcpy(&number, base + f.offset, 2);
      status = ddm_SetValue(f.id, devmode, printerData, DdmTypeU16, 2, &number);
    }
    // Fields set before a failing one are not rolled back here.
    if (status != DdmOk) return FALSE;
  }
  return TRUE;
}

/*
 * Moves one recipient between the devmode's entry items and a FaxAddressData record by walking one
 * table, which both directions share. Numbers pass as 16-bit values; texts are measured first, so
 * one not ended within its bounds is refused rather than cut. Either direction returns at the
 * first failure without undoing the items already moved, so after FALSE the target may be partly
 * filled.
 */
#include "fax/recipients/fax_entry_items.h"

#include "core/devmode/ddm_access.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr DWORD kTypeU16 = 3;
constexpr DWORD kTypeText = 6;

struct EntryItem {
  DDMID id;
  DWORD type;
  DWORD size;  // bytes of the item
  size_t offset;
  size_t fieldBytes;  // bytes of the record's field
};

#define KVT_ENTRY(id, type, size, field) \
  {id, type, size, offsetof(FaxAddressData, field), sizeof(FaxAddressData::field)}
// Sizes are in bytes and count the end: 10 for the box password is four characters and the
// terminator.
constexpr EntryItem kEntryItems[] = {
    KVT_ENTRY(0x702, kTypeU16, 2, numberKind),     KVT_ENTRY(0x703, kTypeText, 258, number),
    KVT_ENTRY(0x705, kTypeText, 82, name),         KVT_ENTRY(0x706, kTypeText, 166, company),
    KVT_ENTRY(0x704, kTypeU16, 2, lineKind),       KVT_ENTRY(0x712, kTypeU16, 2, commMode),
    KVT_ENTRY(0x713, kTypeU16, 2, commSetting),    KVT_ENTRY(0x714, kTypeU16, 2, boxNumber),
    KVT_ENTRY(0x715, kTypeText, 10, boxPassword),  KVT_ENTRY(0x716, kTypeU16, 2, relayStation),
    KVT_ENTRY(0x717, kTypeU16, 2, relayOutput),    KVT_ENTRY(0x718, kTypeText, 120, relayNumbers),
    KVT_ENTRY(0x719, kTypeText, 42, fCode),        KVT_ENTRY(0x71A, kTypeText, 42, pCode),
};
#undef KVT_ENTRY

// Bytes of the text with its end; more than fieldBytes when it is not ended within the field.
size_t TextBytes(const WCHAR* text, size_t fieldBytes) {
  size_t chars = 0;
  while (chars < fieldBytes / sizeof(WCHAR) && text[chars] != u'\0') ++chars;
  // In 10 bytes "1234" gives (4 + 1) * 2 = 10 and fits; five characters without an end give 12,
  // which callers refuse as larger than the field.
  return (chars + 1) * sizeof(WCHAR);
}

}  // namespace

DDMID FaxChangeId[] = {0x702, 0x703, 0x705, 0x706, 0x704, 0};

BOOL uiCopyDevmodeToFaxData(void* devmode, void* printerData, FaxAddressData* record) {
  if (devmode == nullptr || record == nullptr) return FALSE;
  *record = FaxAddressData{};
  auto* bytes = reinterpret_cast<BYTE*>(record);
  for (const EntryItem& item : kEntryItems) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // The type must match before value is used, because it is the number itself for kTypeU16 but a
    // pointer for kTypeText.
    if (ddm_GetValue(item.id, devmode, printerData, &type, &size, &value) != DdmOk || type != item.type) return FALSE;
    if (item.type == kTypeU16) {
      const auto number = static_cast<WORD>(value);
      std::memcpy(bytes + item.offset, &number, sizeof number);
      continue;
    }
    const auto* text = reinterpret_cast<const WCHAR*>(value);
    const size_t used = TextBytes(text, size);
    if (used > item.fieldBytes || used > size) return FALSE;  // not ended within the item, or too long
    std::memcpy(bytes + item.offset, text, used);
  }
  return TRUE;
}

BOOL uiFaxDataToDevmode(void* devmode, void* printerData, const FaxAddressData* record) {
  if (devmode == nullptr || record == nullptr) return FALSE;
  const auto* bytes = reinterpret_cast<const BYTE*>(record);
  for (const EntryItem& item : kEntryItems) {
    WORD status = DdmOk;
    if (item.type == kTypeU16) {
      WORD number = 0;
      std::memcpy(&number, bytes + item.offset, sizeof number);
      status = ddm_SetValue(item.id, devmode, printerData, item.type, item.size, &number);
    } else {
      const auto* text = reinterpret_cast<const WCHAR*>(bytes + item.offset);
      const size_t used = TextBytes(text, item.fieldBytes);
      if (used > item.fieldBytes || used > item.size) return FALSE;
      // For a text, ddm_SetValue gets the address of the pointer, not of the characters, and the
      // bytes really used, not the item's full size.
      status = ddm_SetValue(item.id, devmode, printerData, item.type, static_cast<DWORD>(used), &text);
    }
    if (status != DdmOk) return FALSE;
  }
  return TRUE;
}

/*
 * Converts between NonDevStore and the forms the data core loads and saves. Loading starts from
 * the model's defaults, then copies the fax block and the settings out of the buffers the core
 * hands back. Saving packs the destinations into one contiguous block, a header followed by
 * fixed-size records, and passes null for a part that is not kept. A null path selects the printer
 * data in both directions.
 */
#include "nondev_stores.h"

#include "core/nondev/nondev_blocks.h"
#include "core/nondev/nondev_store.h"
#include "core/zolt/fax_block.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <cstring>

namespace kvt::ui {
namespace {

// Cuts the text to N - 1 units and ends it: a field of 8 takes 7 units of a longer text and a zero
// at index 7. Units behind the end are not cleared, so callers pass zeroed structs.
template <size_t N>
void FillField(WCHAR (&field)[N], const std::u16string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::char_traits<char16_t>::copy(field, text.data(), n);
  field[n] = u'\0';
}

// A field filled to its last unit without a zero is read whole, never past its end.
template <size_t N>
std::u16string FieldText(const WCHAR (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

}  // namespace

// Destinations are appended, not replaced, so the store should come in empty, as LoadNonDevStore
// passes it. The record reader ends the loop by returning false for the first index it has no
// record for.
bool ReadFaxBlock(const BYTE* block, DWORD bytes, NonDevStore* store) {
  if (!nonDev_IsFaxBlock(block, bytes)) return false;
  FaxAddressHeaderInfo header{};
  GetFaxAddressHeaderInfo(block, &header);
  store->faxKept = true;
  store->title = FieldText(header.title);
  store->comment = FieldText(header.comment);
  FaxAddressData data{};
  for (WORD i = 0; GetFaxAddressData(block, i, &data); ++i) store->destinations.push_back(data);
  return true;
}

bool LoadNonDevStore(HANDLE printer, CdddHandle* ddd, LPCWSTR path, NonDevStore* store, std::string* why) {
  *store = NonDevStore{};
  if (!nonDev_SetDefaultData(printer, &store->nonDev)) {
    *why = "the model's default non-device data cannot be built";
    return false;
  }
  BYTE* fax = nullptr;
  BYTE* settings = nullptr;
  DWORD settingsBytes = 0;
  if (!nonDev_LoadNonDevDat(printer, ddd, path, &fax, &store->nonDev, &settings, &settingsBytes)) {
    *why = path != nullptr ? "the document-property file does not load" : "the printer data hold no non-device data";
    return false;
  }
  // The loader gives no length for the fax block, so the size of its global memory block stands
  // in. A block that is not recognised leaves faxKept false and does not fail the load.
  if (fax != nullptr) ReadFaxBlock(fax, static_cast<DWORD>(GlobalSize(fax)), store);
  if (settings != nullptr) store->settings.assign(settings, settings + settingsBytes);
  // Both buffers belong to this function after the load; the store holds copies by now.
  if (fax != nullptr) GlobalFree(fax);
  if (settings != nullptr) GlobalFree(settings);
  return true;
}

bool DefaultNonDevStore(HANDLE printer, NonDevStore* store) {
  *store = NonDevStore{};
  return nonDev_SetDefaultData(printer, &store->nonDev) == TRUE;
}

bool SaveNonDevStore(HANDLE printer, CdddHandle* ddd, LPCWSTR path, const NonDevStore& store) {
  // faxKept decides, not the number of destinations: a kept list with no entries is still written
  // as a bare header.
  const std::vector<BYTE> fax = store.faxKept ? MakeFaxBlock(store.destinations, store.title, store.comment) : std::vector<BYTE>();
  return nonDev_SaveNonDevDat(printer, ddd, path, fax.empty() ? nullptr : fax.data(), static_cast<DWORD>(fax.size()),
                              &store.nonDev, store.settings.empty() ? nullptr : store.settings.data(),
                              static_cast<DWORD>(store.settings.size())) == TRUE;
}

std::vector<BYTE> MakeFaxBlock(const std::vector<FaxAddressData>& destinations, const std::u16string& title,
                               const std::u16string& comment) {
  FaxAddressHeaderInfo header{};
  // Eight units are the seven of the tag and its closing zero.
  std::char_traits<char16_t>::copy(header.tag, kFaxAddressTag, 8);
  header.count = static_cast<WORD>(destinations.size());
  FillField(header.title, title);
  FillField(header.comment, comment);
  // FaxAddressInfoSize(n) is both the size of a block of n records and the offset of record n, so
  // record 0 starts at FaxAddressInfoSize(0). The size comes from the WORD count but the loop runs
  // over the vector, so the list must stay within 65535 entries.
  std::vector<BYTE> block(FaxAddressInfoSize(header.count));
  std::memcpy(block.data(), &header, sizeof header);
  for (size_t i = 0; i < destinations.size(); ++i) {
    std::memcpy(block.data() + FaxAddressInfoSize(static_cast<DWORD>(i)), &destinations[i], sizeof(FaxAddressData));
  }
  return block;
}

FaxAddressData FaxDestination(const std::u16string& number, const std::u16string& name, const std::u16string& company) {
  FaxAddressData data{};
  FillField(data.number, number);
  FillField(data.name, name);
  FillField(data.company, company);
  return data;
}

}  // namespace kvt::ui

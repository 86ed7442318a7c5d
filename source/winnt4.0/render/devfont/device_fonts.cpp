// The model's font records offered to the engine: which are offered, their NTFMs and DEVFONTINFOs.
#include "winnt4.0/render/devfont/device_fonts.h"

#include <cstring>

#include "core/ddd/ddd_format.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_records.h"

namespace kvt::render {
namespace {

constexpr size_t kFamilyBufferBytes = 80;

// Holds copies of the name and the KFM block, so it stays usable after the record it was read from
// is freed.
struct FontRecord {
  WORD number;
  WORD id;
  std::u16string name;
  std::vector<BYTE> kfm;
};

// Steps from name to name by length plus one, so the list must end with an empty name. A null list
// matches nothing.
bool InList(const WCHAR* list, const std::u16string& name) {
  for (const WCHAR* p = list; p != nullptr && *p != 0; p += std::char_traits<char16_t>::length(p) + 1) {
    if (name == p) return true;
  }
  return false;
}

// The family name of a KFM block, as the bytes the offer rule compares (at most 79 of them).
std::string FamilyBytes(const std::vector<BYTE>& kfm) {
  KfmFontInfo info{};
  if (kfm.size() <= kKfmBase || setKvtFontInfo(kfm.data() + kKfmBase, &info, static_cast<DWORD>(kfm.size() - kKfmBase)) != 0)
    return "";
  return std::string(info.familyName).substr(0, kFamilyBufferBytes - 1);
}

// Record numbers start at 1 and run until the first one not found. A model without records gives
// false, as does a read error.
bool ReadRecords(DddOpenFile* main, DddOpenFile* linked, std::vector<FontRecord>* out) {
  for (WORD n = 1;; ++n) {
    DddRecordHeader* header = nullptr;
    const WORD r = ddd_GetDataByIndexX(TRUE, main, linked, DDD_CAT_FONT, n, &header);
    if (r == DDD_ERR_NOT_FOUND) return !out->empty();
    if (r != DDD_OK || header == nullptr) return false;
    auto* font = reinterpret_cast<DddFontData*>(header);
    FontRecord rec{n, font->h.id, font->name.text != nullptr ? std::u16string(font->name.text) : std::u16string(), {}};
    // The bytes must be copied before ddd_Free releases the record.
    if (font->kfm.data != nullptr) rec.kfm.assign(font->kfm.data, font->kfm.data + font->kfm.size);
    ddd_Free(&font);
    out->push_back(std::move(rec));
  }
}

}  // namespace

std::unique_ptr<DeviceFontTable> EnablePDEVDeviceFonts(DddOpenFile* main, DddOpenFile* linked, const WCHAR* ttList) {
  std::vector<FontRecord> records;
  if (!ReadRecords(main, linked, &records)) return nullptr;
  auto table = std::make_unique<DeviceFontTable>();
  std::vector<bool> offered(records.size());
  std::string previousFamily;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string family = FamilyBytes(records[i].kfm);
    // A family is compared only with the record just before it, offered or not: families A, A, B,
    // A offer the first, third and fourth records, unless ttList names them.
    offered[i] = !(i > 0 && family == previousFamily) && !InList(ttList, records[i].name);
    previousFamily = family;
    table->allRecords.push_back(records[i].number);
    table->recordIds.push_back(records[i].id);
  }
  table->allRecords.push_back(0);
  // The offered fonts go in first, so that face numbers 1 to offered index the table directly.
  // With records 1 and 3 offered out of three, the NTFM order is 1, 3, 2, while devInfo below
  // keeps 1, 2, 3.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < records.size(); ++i) {
      if (offered[i] != (pass == 0)) continue;
      auto ntfm = ConvertKfmToNtm(records[i].kfm.data(), static_cast<DWORD>(records[i].kfm.size()));
      if (ntfm == nullptr) return nullptr;
      table->ntfm.push_back(std::move(ntfm));
    }
    if (pass == 0) table->offered = static_cast<ULONG>(table->ntfm.size());
  }
  for (const FontRecord& r : records) {
    auto ntfm = ConvertKfmToNtm(r.kfm.data(), static_cast<DWORD>(r.kfm.size()));
    if (ntfm == nullptr) return nullptr;
    table->devInfo.push_back(GetDevfontInfo(*ntfm));
  }
  return table;
}

}  // namespace kvt::render

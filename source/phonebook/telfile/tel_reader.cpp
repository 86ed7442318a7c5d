#include "phonebook/telfile/tel_reader.h"

#include <cstring>

namespace kvt::phone {

namespace {

constexpr size_t kExtensionBytes = size_t{kExtensionSlots} * sizeof(TelIndexEntry);

bool ReadEntries(ByteSource& source, uint64_t offset, TelIndexEntry* dst, size_t count) {
  return source.ReadAt(offset, dst, count * sizeof(TelIndexEntry));
}

// A used entry in the base tables that points between the old record start and the new one can
// only belong to a file laid out as "0100", whose records begin at 16512.
bool PointsIntoOldRecordArea(const TelIndex& index) {
  for (uint32_t s = 0; s < kBaseSlots; ++s) {
    for (const TelIndexEntry* e : {&index.individuals[s], &index.groups[s]}) {
      if (e->kind != kEntryEmpty && e->offset >= kRecordsOffset0100 && e->offset < kRecordsOffset0200) return true;
    }
  }
  return false;
}

// The first extension entry has the shape of a record's first bytes (kind, then 0). Such bytes
// are still an index entry when they point at a record that lies wholly in the record area.
bool ExtensionHoldsRecords(const TelIndexEntry& first, uint64_t fileSize) {
  if (first.kind == 0 || first.tabCode != 0) return false;
  const bool plausibleEntry = (first.kind == kEntryIndividual || first.kind == kEntryGroup) && first.length > 0 &&
                              first.offset >= kRecordsOffset0200 &&
                              uint64_t{first.offset} + first.length <= fileSize;
  return !plausibleEntry;
}

}  // namespace

bool MemoryByteSource::ReadAt(uint64_t offset, void* dst, size_t n) {
  if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
  std::memcpy(dst, bytes_.data() + offset, n);
  return true;
}

TelReadResult ReadTelIndex(ByteSource& source, TelIndex& out) {
  out = TelIndex{};
  if (!source.ReadAt(kHeaderOffset, &out.header, sizeof(TelHeader)) ||
      !source.ReadAt(kOkonomiOffset, &out.okonomi, sizeof(OkonomiBlock)) ||
      !ReadEntries(source, kIndividualBaseOffset, out.individuals.data(), kBaseSlots) ||
      !ReadEntries(source, kGroupBaseOffset, out.groups.data(), kBaseSlots)) {
    return TelReadResult::kShortRead;
  }
  if (out.header.groupCount > kMaxGroups) out.header.groupCount = kMaxGroups;
  if (out.header.individualCount > kMaxIndividuals) out.header.individualCount = kMaxIndividuals;

  out.is0200 = std::memcmp(out.header.version, kTelVersion0200, 4) == 0;
  if (out.is0200) {
    TelIndexEntry* extension = out.individuals.data() + kBaseSlots;
    if (!ReadEntries(source, kIndividualExtOffset, extension, kExtensionSlots) ||
        ExtensionHoldsRecords(extension[0], source.Size()) || PointsIntoOldRecordArea(out)) {
      out.is0200 = false;
      std::memset(extension, 0, kExtensionBytes);
    } else {
      if (out.header.maxIndividuals != kMaxIndividuals) return TelReadResult::kBadContent;
      if (!ReadEntries(source, kGroupExtOffset, out.groups.data() + kBaseSlots, kExtensionSlots)) {
        return TelReadResult::kShortRead;
      }
      // Group slots from 5000 on name no group; nothing may reach them.
      std::memset(out.groups.data() + kMaxGroups, 0, (kTableSlots - kMaxGroups) * sizeof(TelIndexEntry));
    }
  }
  if (std::memcmp(out.header.magic, kTelMagic, 4) != 0) return TelReadResult::kBadContent;
  return TelReadResult::kOk;
}

TelReadResult ReadEntryRecord(ByteSource& source, const TelIndexEntry& entry, uint32_t maxLength,
                              std::vector<uint8_t>& out) {
  if (entry.length == 0 || entry.length > maxLength) return TelReadResult::kBadContent;
  if (uint64_t{entry.offset} + entry.length > source.Size()) return TelReadResult::kShortRead;
  out.resize(entry.length);
  return source.ReadAt(entry.offset, out.data(), out.size()) ? TelReadResult::kOk : TelReadResult::kShortRead;
}

}  // namespace kvt::phone

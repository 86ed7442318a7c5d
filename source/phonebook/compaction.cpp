/*
 * Rewrites a phone book into a new file: used records are read from the source, cleaned, encoded
 * again and appended to the target, and the index follows at offset 0. The caller's index is
 * changed in place, its entries moving from source to target offsets one by one. After a failure
 * it is a mixture that fits neither file and must be discarded.
 */
#include "phonebook/compaction.h"

#include <cstring>

#include "phonebook/database.h"
#include "phonebook/record_sink.h"
#include "phonebook/telfile/sjis.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

// In Shift-JIS a character can take two bytes, so a text cut by length can end in half a
// character. The company text goes through a routine of its own.
void CleanKojinTexts(KojinRecord& record) {
  for (int text : {kTextName, kTextReading, kTextExtra4, kTextExtra5, kTextExtra6}) {
    DropDanglingLeadByte(record.texts[text]);
  }
  CleanCompanyText(record.texts[kTextCompany]);
}

bool CompactIndividual(ByteSource& source, bool is0200, TelIndexEntry& entry, std::vector<uint8_t>& buffer,
                       std::vector<uint8_t>& encoded) {
  KojinRecord record;
  if (ReadEntryRecord(source, entry, kMaxIndividualRecordRead, buffer) != TelReadResult::kOk ||
      RecordKind(buffer) != kRecordKindIndividual || !DecodeKojinRecord(buffer, is0200, record)) {
    return false;
  }
  // Comes before encoding and before the tab code is made, so both work from the cleaned texts.
  CleanKojinTexts(record);
  encoded = EncodeKojinRecord(record);
  // The tab code is made again from the reading: a zero tab code in the first extension entry would
  // make the version probe of a reader take the file for "0100" and lose every extension entry.
  entry.tabCode = MakeTab(KanaRowOf(record.texts[kTextReading]), FavouriteOfTab(entry.tabCode));
  return true;
}

// The same steps as for an individual, with no format flag. The tab code takes its kana row from
// the reading and keeps the favourite part it had.
bool CompactGroup(ByteSource& source, TelIndexEntry& entry, std::vector<uint8_t>& buffer,
                  std::vector<uint8_t>& encoded) {
  GroupRecord record;
  if (ReadEntryRecord(source, entry, kMaxGroupRecordRead, buffer) != TelReadResult::kOk ||
      RecordKind(buffer) != kRecordKindGroup || !DecodeGroupRecord(buffer, record)) {
    return false;
  }
  DropDanglingLeadByte(record.name);
  DropDanglingLeadByte(record.reading);
  encoded = EncodeGroupRecord(record);
  entry.tabCode = MakeTab(KanaRowOf(record.reading), FavouriteOfTab(entry.tabCode));
  return true;
}

}  // namespace

bool CompactInto(ByteSource& source, TelIndex& index, File& target) {
  RecordSink sink(target);
  std::vector<uint8_t> buffer;
  std::vector<uint8_t> encoded;
  uint16_t individuals = 0;
  uint16_t groups = 0;
  for (TelIndexEntry& entry : index.individuals) {
    // Resets the whole entry, so that no old offset or length is carried into the new file.
    if (entry.kind == kEntryEmpty) {
      entry = TelIndexEntry{};
      continue;
    }
    uint32_t offset = 0;
    // One record that cannot be read or decoded stops the whole compaction; nothing is skipped
    // silently.
    if (!CompactIndividual(source, index.is0200, entry, buffer, encoded) || !sink.Append(encoded, offset)) {
      return false;
    }
    // Set only now, because reading the record needed the entry's old offset and length.
    entry.offset = offset;
    entry.kind = kEntryIndividual;
    entry.length = static_cast<uint16_t>(encoded.size());
    ++individuals;
  }
  // Only the first kMaxGroups slots of the larger group table hold groups, so a loop over the
  // whole array would be wrong here.
  for (uint16_t slot = 0; slot < kMaxGroups; ++slot) {
    TelIndexEntry& entry = index.groups[slot];
    if (entry.kind == kEntryEmpty) {
      entry = TelIndexEntry{};
      continue;
    }
    uint32_t offset = 0;
    if (!CompactGroup(source, entry, buffer, encoded) || !sink.Append(encoded, offset)) return false;
    entry.offset = offset;
    entry.kind = kEntryGroup;
    entry.length = static_cast<uint16_t>(encoded.size());
    ++groups;
  }
  // Clears the slots the loop did not visit, since the index image is built from this table.
  std::memset(index.groups.data() + kMaxGroups, 0, (kTableSlots - kMaxGroups) * sizeof(TelIndexEntry));
  std::memcpy(index.header.version, kTelVersion0200, 4);
  index.header.maxIndividuals = kMaxIndividuals;
  index.header.maxGroups = kMaxGroups;
  index.header.individualCount = individuals;
  index.header.groupCount = groups;
  // Must wait until the individuals are done, as their decoding depends on the source's format in
  // this flag.
  index.is0200 = true;
  // Records go out before the index that points at them.
  if (!sink.Flush()) return false;
  const std::vector<uint8_t> regions = IndexRegionsImage(index);
  return target.WriteAt(0, regions.data(), regions.size());
}

}  // namespace kvt::phone

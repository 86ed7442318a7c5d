// The phone-book form of an export: the chosen records in a new "0200" file, with default favourite
// names and no favourite categories.
#include <cstring>

#include "phonebook/export.h"
#include "phonebook/record_sink.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

// "お好み１" .. "お好み５" in Shift-JIS: the default favourite-category names.
constexpr char kDefaultOkonomiNames[kOkonomiNames][kOkonomiNameBytes] = {
    "\x82\xa8\x8d\x44\x82\xdd\x82\x50", "\x82\xa8\x8d\x44\x82\xdd\x82\x51", "\x82\xa8\x8d\x44\x82\xdd\x82\x52",
    "\x82\xa8\x8d\x44\x82\xdd\x82\x53", "\x82\xa8\x8d\x44\x82\xdd\x82\x54"};

// Reads, checks and re-encodes the record of one chosen entry.
bool Transcode(Database& db, Table table, uint16_t slot, std::vector<uint8_t>& encoded, bool& emptyGroup) {
  std::vector<uint8_t> bytes;
  if (!db.ReadRecord(table, slot, bytes)) return false;
  // Individuals are decoded according to the source's format, hence Is0200; the group decoder
  // takes no such flag.
  if (table == Table::kIndividuals) {
    KojinRecord record;
    if (RecordKind(bytes) != kRecordKindIndividual || !DecodeKojinRecord(bytes, db.Is0200(), record)) return false;
    encoded = EncodeKojinRecord(record);
    return true;
  }
  GroupRecord record;
  if (RecordKind(bytes) != kRecordKindGroup || !DecodeGroupRecord(bytes, record)) return false;
  // Only ever set to true, so one empty group among many is still reported at the end; the caller
  // has to start it at false. An empty group is exported all the same.
  if (record.writtenSlots == 0 || record.members[0] == kEmptyMember) emptyGroup = true;
  encoded = EncodeGroupRecord(record);
  return true;
}

}  // namespace

// Records are appended first while their offsets are collected in a fresh index, and the index is
// written last, at the start of the file. On failure the reason is left in db and the output file
// is incomplete.
bool WritePhoneBookExport(Database& db, const ExportSelection& selection, File& out, bool& emptyGroup) {
  TelIndex index;
  index.header = db.Index().header;
  std::memcpy(index.header.version, kTelVersion0200, 4);
  index.header.maxIndividuals = kMaxIndividuals;
  index.header.maxGroups = kMaxGroups;
  index.okonomi = db.Index().okonomi;
  // Overwrites only the names in the block just copied from the source.
  std::memcpy(index.okonomi.names, kDefaultOkonomiNames, sizeof index.okonomi.names);
  index.is0200 = true;

  RecordSink sink(out);
  std::vector<uint8_t> encoded;
  // Element 0 counts individuals and element 1 groups.
  uint16_t counts[2] = {0, 0};
  for (Table table : {Table::kIndividuals, Table::kGroups}) {
    const std::vector<bool>& chosen = table == Table::kGroups ? selection.groups : selection.individuals;
    auto& entries = table == Table::kGroups ? index.groups : index.individuals;
    // The slot is 16 bits wide, so the selection must stay below 65536 elements, and it must not
    // be longer than the entry table.
    for (uint16_t slot = 0; slot < chosen.size(); ++slot) {
      if (!chosen[slot]) continue;
      // A record keeps its slot number: with only slot 7 chosen, it is written as slot 7 and the
      // others stay at their defaults.
      TelIndexEntry& entry = entries[slot];
      uint32_t offset = 0;
      if (!Transcode(db, table, slot, encoded, emptyGroup) || !sink.Append(encoded, offset)) {
        db.Fail(err::kCloseFailed);
        return false;
      }
      entry.offset = offset;
      entry.kind = table == Table::kGroups ? kEntryGroup : kEntryIndividual;
      // Keeps the kana row but sets the favourite part to 0, because the export carries no
      // favourite categories.
      entry.tabCode = MakeTab(KanaRowOfTab(db.Entry(table, slot).tabCode), 0);
      entry.length = static_cast<uint16_t>(encoded.size());
      ++counts[table == Table::kGroups ? 1 : 0];
    }
  }
  index.header.individualCount = counts[0];
  index.header.groupCount = counts[1];
  // Has to succeed before the index is written, so that the index does not refer to records that
  // never reached the file.
  if (!sink.Flush()) {
    db.Fail(err::kFileWrite);
    return false;
  }
  const std::vector<uint8_t> regions = IndexRegionsImage(index);
  if (!out.WriteAt(0, regions.data(), regions.size())) {
    db.Fail(err::kFileWrite);
    return false;
  }
  return true;
}

}  // namespace kvt::phone

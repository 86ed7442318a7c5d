/*
 * Converts between the fixed-size structs of the API and the variable-length records of the phone
 * book, addressing entries by id. A write checks its input, secures the working copy, picks a
 * slot, appends the encoded record and only then points the index entry at it, so a failed append
 * leaves the previous entry in force. A read fetches the record through the index, decodes it and
 * copies its texts out. Favourite names skip records altogether and live in the index's okonomi
 * block. Failures leave an error in the Database and come back as a status code.
 */
#include "phonebook/entries.h"

#include <cstring>

#include "phonebook/telfile/sjis.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

// Highest favourite number a write accepts; 0 is accepted too.
constexpr uint8_t kMaxFavourite = 5;

// The favourite number is not carried over, because it is stored in the index entry's tab and not
// in the record.
KojinRecord RecordFromInfo(const KojinInfo& info) {
  KojinRecord r;
  r.numberA = info.numberA;
  r.numberB = info.numberB;
  r.lineKind = info.lineKind;
  r.commMode = info.commMode;
  r.option = info.option;
  r.commSetting = info.commSetting;
  r.relayOutput = info.relayOutput;
  // Position in this list is the index into r.texts, so the order must agree with the kText
  // constants and with the list in InfoFromRecord; otherwise texts land in the wrong fields. If
  // kKojinTexts grows without a new row here, the code still compiles but the last pair holds a
  // null pointer.
  const std::pair<const char*, size_t> texts[kKojinTexts] = {
      {info.name, sizeof info.name},           {info.reading, sizeof info.reading},
      {info.company, sizeof info.company},     {info.faxNumber, sizeof info.faxNumber},
      {info.extra4, sizeof info.extra4},       {info.extra5, sizeof info.extra5},
      {info.extra6, sizeof info.extra6},       {info.boxNumber, sizeof info.boxNumber},
      {info.boxPassword, sizeof info.boxPassword}, {info.extra9, sizeof info.extra9},
      {info.relayStation, sizeof info.relayStation}, {info.relayNumbers, sizeof info.relayNumbers},
      {info.extra12, sizeof info.extra12}};
  for (int i = 0; i < kKojinTexts; ++i) r.texts[i] = FieldText(texts[i].first, texts[i].second);
  r.ext[kExtSpeedDial] = FieldText(info.speedDial, sizeof info.speedDial);
  r.ext[kExtFCode] = FieldText(info.fCode, sizeof info.fCode);
  r.ext[kExtFCodePassword] = FieldText(info.fCodePassword, sizeof info.fCodePassword);
  return r;
}

// Leaves info.favourite alone; ReadKojin fills it from the index entry.
void InfoFromRecord(const KojinRecord& r, KojinInfo& info) {
  info.numberA = r.numberA;
  info.numberB = r.numberB;
  info.lineKind = r.lineKind;
  info.commMode = r.commMode;
  info.option = r.option;
  info.commSetting = r.commSetting;
  info.relayOutput = r.relayOutput;
  const std::pair<char*, size_t> texts[kKojinTexts] = {
      {info.name, sizeof info.name},           {info.reading, sizeof info.reading},
      {info.company, sizeof info.company},     {info.faxNumber, sizeof info.faxNumber},
      {info.extra4, sizeof info.extra4},       {info.extra5, sizeof info.extra5},
      {info.extra6, sizeof info.extra6},       {info.boxNumber, sizeof info.boxNumber},
      {info.boxPassword, sizeof info.boxPassword}, {info.extra9, sizeof info.extra9},
      {info.relayStation, sizeof info.relayStation}, {info.relayNumbers, sizeof info.relayNumbers},
      {info.extra12, sizeof info.extra12}};
  for (int i = 0; i < kKojinTexts; ++i) PutFieldText(texts[i].first, texts[i].second, r.texts[i]);
  PutFieldText(info.speedDial, sizeof info.speedDial, r.ext[kExtSpeedDial]);
  PutFieldText(info.fCode, sizeof info.fCode, r.ext[kExtFCode]);
  PutFieldText(info.fCodePassword, sizeof info.fCodePassword, r.ext[kExtFCodePassword]);
}

// The lowest empty slot of a table below limit, or limit when there is none.
uint16_t LowestEmptySlot(Database& db, Table table, uint16_t limit) {
  // Gaps are reused before the table grows: with slots 0, 1 and 3 in use the result is 2, which
  // for an individual is id 3.
  for (uint16_t slot = 0; slot < limit; ++slot) {
    if (db.Entry(table, slot).kind == kEntryEmpty) return slot;
  }
  return limit;
}

// Points an entry at a new record and counts a newly used slot.
void SetEntry(Database& db, Table table, uint16_t slot, uint8_t kanaRow, uint8_t favourite, size_t length,
              uint32_t offset) {
  TelIndexEntry& entry = db.Entry(table, slot);
  // Must be read before kind is overwritten. The header count rises only for a newly used slot, so
  // rewriting an existing entry leaves it unchanged.
  const bool wasEmpty = entry.kind == kEntryEmpty;
  entry.kind = table == Table::kGroups ? kEntryGroup : kEntryIndividual;
  entry.tabCode = MakeTab(kanaRow, favourite);
  entry.length = static_cast<uint16_t>(length);
  entry.offset = offset;
  if (!wasEmpty) return;
  TelHeader& header = db.Index().header;
  if (table == Table::kGroups) {
    ++header.groupCount;
  } else {
    ++header.individualCount;
  }
}

// A name byte that a favourite name may hold: printable ASCII other than space, and 0x80..0xFF.
bool IsNameByte(uint8_t b) { return (b >= 0x21 && b <= 0x7E) || b >= 0x80; }

// The first byte that isn't allowed ends the name and the rest is zeroed, so "AB CD" is stored as
// "AB". Input beyond that byte is not read, which lets a short terminated string be passed. A name
// that fills the field is stored without a terminator.
void PutOkonomiName(char* name, const char* text) {
  bool ended = false;
  for (int i = 0; i < kOkonomiNameBytes; ++i) {
    ended = ended || !IsNameByte(static_cast<uint8_t>(text[i]));
    name[i] = ended ? '\0' : text[i];
  }
}

// A name of full length gets no terminator, because in a packed list the next byte belongs to the
// following name. After a shorter name, the bytes beyond its terminator are left as they were.
void CopyOkonomiName(const char* name, char* out) {
  const size_t n = strnlen(name, kOkonomiNameBytes);
  std::memcpy(out, name, n);
  if (n < kOkonomiNameBytes) out[n] = '\0';
}

}  // namespace

bool IdToSlot(Database& db, uint32_t id, Table& table, uint16_t& slot) {
  const bool group = IsGroupId(id);
  const uint32_t limit = group ? kMaxGroups : kTableSlots;
  // Signed 64-bit arithmetic turns id 0 into -1, which the range check catches, where unsigned
  // arithmetic would wrap. Id 1 gives slot 0. Whether the slot is in use is left to the caller.
  const int64_t s = group ? int64_t{id} - kFirstGroupId : int64_t{id} - 1;
  if (s < 0 || s >= limit) {
    db.Fail(err::kIdOutOfRange);
    return false;
  }
  table = group ? Table::kGroups : Table::kIndividuals;
  slot = static_cast<uint16_t>(s);
  return true;
}

// Inverse of IdToSlot for slots within range; it checks nothing itself.
uint16_t SlotToId(Table table, uint16_t slot) {
  return static_cast<uint16_t>(table == Table::kGroups ? kFirstGroupId + slot : slot + 1);
}

int16_t ReadKojin(Database& db, KojinInfo& info, uint16_t id) {
  if (!IsIndividualId(id)) {
    db.Fail(err::kReadKojinBadId);
    return kTlFailed;
  }
  const uint16_t slot = id - 1;
  std::vector<uint8_t> bytes;
  KojinRecord record;
  if (!db.ReadRecord(Table::kIndividuals, slot, bytes)) return kTlFailed;
  if (!DecodeKojinRecord(bytes, db.Is0200(), record)) {
    db.Fail(err::kFileRead);
    return kTlFailed;
  }
  // The caller's struct is filled only once decoding has succeeded, so a failed read leaves it
  // untouched.
  InfoFromRecord(record, info);
  info.favourite = FavouriteOfTab(db.Entry(Table::kIndividuals, slot).tabCode);
  return kTlOk;
}

// An id of 0 asks for a new entry in the lowest empty slot; another valid id writes to that slot,
// whether or not it is in use. The id is updated only on success.
int16_t WriteKojin(Database& db, const KojinInfo& info, uint16_t& id) {
  if ((id != 0 && !IsIndividualId(id)) || info.favourite > kMaxFavourite) {
    db.Fail(err::kKojinWriteFailed);
    return kTlFailed;
  }
  // Comes before the slot search because it may replace the index. From here on the book counts as
  // modified, even if the table turns out to be full or the append fails.
  if (db.EnsureWorkingCopy() != kTlOk) return kTlFailed;
  const uint16_t slot =
      id == 0 ? LowestEmptySlot(db, Table::kIndividuals, kTableSlots) : static_cast<uint16_t>(id - 1);
  if (slot == kTableSlots) {
    db.Fail(err::kKojinTableFull);
    return kTlTableFull;
  }
  const KojinRecord record = RecordFromInfo(info);
  const std::vector<uint8_t> bytes = EncodeKojinRecord(record);
  uint32_t offset = 0;
  if (!db.AppendRecord(bytes, offset)) {
    // Replaces the general write error that AppendRecord has just recorded.
    db.Fail(err::kKojinWriteFailed);
    return kTlFailed;
  }
  SetEntry(db, Table::kIndividuals, slot, KanaRowOf(record.texts[kTextReading]), info.favourite, bytes.size(),
           offset);
  id = SlotToId(Table::kIndividuals, slot);
  return kTlOk;
}

int16_t WriteGroup(Database& db, const GroupInfo& info, uint16_t& id, uint16_t memberCount, const uint16_t* members) {
  // Members are individuals only (a larger id would read as a group), and a group past slot 4999
  // would be dropped by the next compaction: both are refused rather than stored.
  bool membersValid = memberCount <= kMaxMemberSlots && (memberCount == 0 || members != nullptr);
  // The loop stops at the first bad member and doesn't run at all when the count or pointer was
  // refused, so a null list is not read. Duplicates and ids of unused individuals are accepted.
  for (uint16_t i = 0; membersValid && i < memberCount; ++i) {
    membersValid = IsEmptyMember(members[i]) || IsIndividualId(members[i]);
  }
  if ((id != 0 && !IsKeptGroupId(id)) || !membersValid || info.favourite > kMaxFavourite) {
    db.Fail(err::kGroupBadId);
    return kTlFailed;
  }
  if (db.EnsureWorkingCopy() != kTlOk) return kTlFailed;
  const uint16_t slot =
      id == 0 ? LowestEmptySlot(db, Table::kGroups, kMaxGroups) : static_cast<uint16_t>(id - kFirstGroupId);
  if (slot == kMaxGroups) {
    db.Fail(err::kGroupTableFull);
    return kTlTableFull;
  }
  GroupRecord record;
  record.numberA = info.numberA;
  record.numberB = info.numberB;
  // Counts slots, not people: a list of 5, an empty member and 7 is three slots, and the empty one
  // keeps its place in record.members.
  record.writtenSlots = memberCount;
  record.members.assign(members, members + memberCount);
  record.name = FieldText(info.name, sizeof info.name);
  record.reading = FieldText(info.reading, sizeof info.reading);
  const std::vector<uint8_t> bytes = EncodeGroupRecord(record);
  uint32_t offset = 0;
  if (!db.AppendRecord(bytes, offset)) {
    db.Fail(err::kGroupWriteFailed);
    return kTlFailed;
  }
  // The group's kana row comes from its own reading; the members play no part in it.
  SetEntry(db, Table::kGroups, slot, KanaRowOf(record.reading), info.favourite, bytes.size(), offset);
  id = SlotToId(Table::kGroups, slot);
  return kTlOk;
}

// Fills only what the entry has: a group sets id, name and reading and leaves the other fields as
// the caller passed them.
int16_t ReadSummary(Database& db, uint16_t id, SrchData& out) {
  Table table;
  uint16_t slot;
  if (!IdToSlot(db, id, table, slot)) return kTlFailed;
  std::vector<uint8_t> bytes;
  if (!db.ReadRecord(table, slot, bytes)) return kTlFailed;
  const uint8_t wanted = table == Table::kGroups ? kRecordKindGroup : kRecordKindIndividual;
  // Checked before decoding, so an index entry that leads to a record of the other kind gets its
  // own error and is not misread.
  if (RecordKind(bytes) != wanted) {
    db.Fail(err::kSummaryKindMismatch);
    return kTlFailed;
  }
  if (table == Table::kGroups) {
    GroupRecord group;
    if (!DecodeGroupRecord(bytes, group)) {
      db.Fail(err::kFileRead);
      return kTlFailed;
    }
    out.id = id;
    PutFieldText(out.name, sizeof out.name, group.name);
    PutFieldText(out.reading, sizeof out.reading, group.reading);
    return kTlOk;
  }
  KojinRecord r;
  if (!DecodeKojinRecord(bytes, db.Is0200(), r)) {
    db.Fail(err::kFileRead);
    return kTlFailed;
  }
  out.id = id;
  PutFieldText(out.name, sizeof out.name, r.texts[kTextName]);
  PutFieldText(out.reading, sizeof out.reading, r.texts[kTextReading]);
  PutFieldText(out.company, sizeof out.company, r.texts[kTextCompany]);
  PutFieldText(out.faxNumber, sizeof out.faxNumber, r.texts[kTextFax]);
  PutFieldText(out.extra4, sizeof out.extra4, r.texts[kTextExtra4]);
  PutFieldText(out.extra5, sizeof out.extra5, r.texts[kTextExtra5]);
  PutFieldText(out.extra6, sizeof out.extra6, r.texts[kTextExtra6]);
  // Speed dial is copied only for a "0200" book; otherwise out.speedDial keeps the caller's
  // contents.
  if (db.Is0200()) PutFieldText(out.speedDial, sizeof out.speedDial, r.ext[kExtSpeedDial]);
  return kTlOk;
}

int16_t ReadOkonomi(Database& db, uint16_t index, char* buffer) {
  const OkonomiBlock& block = db.Index().okonomi;
  // Names are numbered from 1, so index 2 reads names[1], and 0 stands for the whole list. A
  // single name must also lie within the block's own nameCount.
  if (index > kOkonomiNames || index > block.nameCount) {
    db.Fail(err::kReadOkonomiBadIndex);
    return kTlFailed;
  }
  if (index != 0) {
    CopyOkonomiName(block.names[index - 1], buffer);
    return kTlOk;
  }
  // The whole list ignores nameCount: the buffer needs room for kOkonomiNames fields of
  // kOkonomiNameBytes each, laid end to end.
  for (int n = 0; n < kOkonomiNames; ++n) CopyOkonomiName(block.names[n], buffer + n * kOkonomiNameBytes);
  return kTlOk;
}

int16_t WriteOkonomi(Database& db, uint16_t index, const char* text) {
  // The working copy comes first: even a refused name marks the book changed, so closing compacts it.
  if (db.EnsureWorkingCopy() != kTlOk) return kTlFailed;
  if (index > kOkonomiNames || index > db.Index().okonomi.nameCount) {
    db.Fail(err::kWriteOkonomiBadIndex);
    return kTlFailed;
  }
  // Taken only after EnsureWorkingCopy, which may have replaced the index; an earlier reference
  // would point into the freed one.
  OkonomiBlock& block = db.Index().okonomi;
  if (index != 0) {
    PutOkonomiName(block.names[index - 1], text);
    return kTlOk;
  }
  // The text must use the same fixed spacing that ReadOkonomi produces for index 0. Each field is
  // cut at its own first disallowed byte, so a short name doesn't shift those after it.
  for (int n = 0; n < kOkonomiNames; ++n) PutOkonomiName(block.names[n], text + n * kOkonomiNameBytes);
  return kTlOk;
}

}  // namespace kvt::phone

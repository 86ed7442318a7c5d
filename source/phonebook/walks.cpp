/*
 * Lists phone book entries through three stateful walks over the index: by tab tag, over all
 * entries, and over one group's members. A tag or search walk keeps a position that passes from
 * the individuals table into the groups table, and both hand their filter to one shared delivery
 * helper. A group walk instead copies the decoded record when opened and moves a cursor through
 * its members. Each walk must be opened or begun before it is read; the tag and group walks also
 * record an error code in the database when they refuse a call.
 */
#include "phonebook/walks.h"

#include <algorithm>

#include "phonebook/entries.h"

namespace kvt::phone {

namespace {

constexpr uint8_t kRowMin = 1;
constexpr uint8_t kRowMax = 11;
constexpr uint8_t kFavouriteMax = 5;

// A non-zero low nibble selects by kana row alone and the high nibble is ignored; with a zero low
// nibble the high nibble is the favourite to match. So 0x23 matches row 3, while 0x20 matches
// favourite 2.
bool TagMatches(uint8_t tag, uint8_t tabCode) {
  const uint8_t row = tag & 0x0F;
  return row != 0 ? KanaRowOfTab(tabCode) == row : FavouriteOfTab(tabCode) == (tag >> 4);
}

uint16_t SlotsOf(Table table) { return table == Table::kGroups ? kMaxGroups : kTableSlots; }

// The first used entry at or after the position that passes the filter: individuals, then groups.
template <typename Filter>
WalkPosition FindFollowing(Database& db, WalkPosition from, Filter filter) {
  if (!from.valid) return from;
  for (Table table : {Table::kIndividuals, Table::kGroups}) {
    if (table == Table::kIndividuals && from.table == Table::kGroups) continue;
    // Only the table the walk stands in resumes at its slot. From individual slot 5 the scan
    // covers individuals from 5 on, then groups from 0.
    const uint16_t start = table == from.table ? from.slot : 0;
    for (uint16_t slot = start; slot < SlotsOf(table); ++slot) {
      const TelIndexEntry& entry = db.Entry(table, slot);
      if (entry.kind != kEntryEmpty && filter(entry)) return {table, slot, true};
    }
  }
  return {};
}

// The position one slot on: past the last individual to the first group, past the last group to none.
WalkPosition Next(WalkPosition at) {
  if (at.slot + 1 < SlotsOf(at.table)) return {at.table, static_cast<uint16_t>(at.slot + 1), true};
  if (at.table == Table::kIndividuals) return {Table::kGroups, 0, true};
  return {};
}

constexpr WalkPosition kFirstPosition{Table::kIndividuals, 0, true};

// Delivers the following entry that passes the filter; -1 (recording noneLeft) when there is none.
template <typename Filter>
int16_t DeliverFollowing(Database& db, WalkPosition& position, uint16_t& delivered, SrchData& out,
                         const TlError* noneLeft, Filter filter) {
  const WalkPosition found = FindFollowing(db, position, filter);
  if (!found.valid) {
    // Storing the invalid position makes a later call end at once instead of scanning again.
    position = found;
    if (noneLeft != nullptr) db.Fail(*noneLeft);
    return kTlFailed;
  }
  ++delivered;
  // The position moves on before the summary is read, so an entry that fails to read is counted
  // and passed rather than met again by the next call.
  position = Next(found);
  return ReadSummary(db, SlotToId(found.table, found.slot), out);
}

}  // namespace

// Accepts row 1 to 11 with favourite 0 to 5, or row 0 with favourite 1 to 5. Thus 0x5B is valid,
// while 0x00, 0x0C and 0x60 are not.
bool IsValidTag(uint8_t tag) {
  const uint8_t row = tag & 0x0F;
  const uint8_t favourite = tag >> 4;
  if (row != 0) return row >= kRowMin && row <= kRowMax && favourite <= kFavouriteMax;
  return favourite >= 1 && favourite <= kFavouriteMax;
}

int16_t TagWalk::Open(Database& db, uint8_t tag) {
  // A second open is refused before any field changes, so the running walk keeps its tag, count
  // and position until Close.
  if (open_) {
    db.Fail(err::kTagAlreadyOpen);
    return kTlFailed;
  }
  if (!IsValidTag(tag)) {
    db.Fail(err::kInvalidTag);
    return kTlFailed;
  }
  // The matches are counted once here. Read stops at this count or at the end of the tables,
  // whichever comes first, even if the index changes meanwhile.
  count_ = 0;
  for (Table table : {Table::kIndividuals, Table::kGroups}) {
    for (uint16_t slot = 0; slot < SlotsOf(table); ++slot) {
      const TelIndexEntry& entry = db.Entry(table, slot);
      if (entry.kind != kEntryEmpty && TagMatches(tag, entry.tabCode)) ++count_;
    }
  }
  open_ = true;
  tag_ = tag;
  delivered_ = 0;
  position_ = kFirstPosition;
  return kTlOk;
}

// The caller must repeat the tag given to Open; on failure the count is 0.
int16_t TagWalk::WeightCount(Database& db, uint8_t tag, uint16_t& count) const {
  count = 0;
  if (!open_ || tag != tag_) {
    db.Fail(!open_ ? err::kTagCountNoWalk : err::kTagCountOtherTag);
    return kTlFailed;
  }
  count = count_;
  return kTlOk;
}

int16_t TagWalk::Read(Database& db, SrchData& out, uint8_t tag) {
  if (!open_ || tag != tag_ || delivered_ >= count_) {
    db.Fail(!open_ ? err::kTagDataNoWalk : tag != tag_ ? err::kTagDataOtherTag : err::kTagDataNothingLeft);
    return kTlFailed;
  }
  return DeliverFollowing(db, position_, delivered_, out, &err::kTagDataNothingLeft,
                          [this](const TelIndexEntry& e) { return TagMatches(tag_, e.tabCode); });
}

int16_t SearchWalk::Begin(Database& db, uint16_t& total) {
  // A walk read to its end still counts as walking, so End must be called before the next Begin.
  // Failures here record no error code.
  if (walking_) return kTlFailed;
  // Both counts are clamped to their table maxima when read, so the sum fits.
  const TelHeader& header = db.Index().header;
  total_ = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{header.individualCount} + header.groupCount, 0xFFFF));
  walking_ = true;
  delivered_ = 0;
  position_ = kFirstPosition;
  total = total_;
  return kTlOk;
}

int16_t SearchWalk::Read(Database& db, SrchData& out) {
  if (!walking_ || delivered_ >= total_) return kTlFailed;
  return DeliverFollowing(db, position_, delivered_, out, nullptr,
                          [](const TelIndexEntry&) { return true; });
}

int16_t GroupWalk::Open(Database& db, uint16_t id) {
  // Ids below the group flag are refused before the table lookup, so an individual never opens as
  // a group.
  if (id <= kGroupIdFlag - 1) {
    db.Fail(err::kNotGroupId);
    return kTlFailed;
  }
  Table table;
  uint16_t slot;
  if (!IdToSlot(db, id, table, slot)) return kTlFailed;
  std::vector<uint8_t> bytes;
  GroupRecord record;
  if (!db.ReadRecord(table, slot, bytes)) return kTlFailed;
  if (!DecodeGroupRecord(bytes, record)) {
    db.Fail(err::kFileRead);
    return kTlFailed;
  }
  // Members change only after the record has been read and decoded, so a failed Open leaves a
  // previously opened group readable. A successful one replaces it without needing Close and
  // restarts the cursor.
  record_ = std::move(record);
  entry_ = db.Entry(table, slot);
  open_ = true;
  cursor_ = 0;
  return kTlOk;
}

int16_t GroupWalk::ReadData(Database& db, GroupInfo& info) const {
  if (!open_) {
    db.Fail(err::kGroupDataNoGroup);
    return kTlFailed;
  }
  info.numberA = record_.numberA;
  info.numberB = record_.numberB;
  PutFieldText(info.name, sizeof info.name, record_.name);
  PutFieldText(info.reading, sizeof info.reading, record_.reading);
  // This counts written slots, so it can exceed the number of members ReadMember delivers, which
  // skips slots without an individual id.
  info.memberCount = record_.writtenSlots;
  info.favourite = FavouriteOfTab(entry_.tabCode);
  return kTlOk;
}

int16_t GroupWalk::ReadMember(Database& db, SrchData& out) {
  if (!open_) {
    db.Fail(err::kMemberNoGroup);
    return kTlFailed;
  }
  // Members are individuals; a slot holding anything else names no member.
  while (cursor_ < record_.members.size() && !IsIndividualId(record_.members[cursor_])) ++cursor_;
  if (cursor_ >= record_.members.size()) {
    db.Fail(err::kMemberNoneLeft);
    return kTlFailed;
  }
  // The cursor advances before the summary is read, so an unreadable member is passed too.
  return ReadSummary(db, record_.members[cursor_++], out);
}

void GroupWalk::Close() {
  open_ = false;
  record_ = GroupRecord{};
}

}  // namespace kvt::phone

#include "phonebook/export.h"

#include "phonebook/entries.h"
#include "phonebook/temp_file.h"
#include "phonebook/telfile/tel_format.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

// Every chosen id must name a used entry of the right table; anything else refuses the export.
bool Choose(Database& db, std::span<const uint16_t> ids, Table wanted, std::vector<bool>& chosen) {
  for (const uint16_t id : ids) {
    Table table;
    uint16_t slot;
    const bool inRange = wanted == Table::kGroups ? IsKeptGroupId(id) : IsIndividualId(id);
    if (!inRange || !IdToSlot(db, id, table, slot) || db.Entry(table, slot).kind == kEntryEmpty) {
      db.Fail(err::kLookupFailed);
      return false;
    }
    chosen[slot] = true;
  }
  return true;
}

// Adds the members of the chosen groups that name used individuals, each group's up to its first
// empty slot (0xFFFF slots are passed over). A group that cannot be read ends the expansion: the
// export goes on with the caller's individuals alone, and writing the group's own line tells
// whether the record is really lost.
void ExpandGroups(Database& db, std::span<const uint16_t> groupIds, ExportSelection& selection) {
  const std::vector<bool> callers = selection.individuals;
  std::vector<uint8_t> bytes;
  GroupRecord group;
  for (const uint16_t id : groupIds) {
    const auto slot = static_cast<uint16_t>(id - kFirstGroupId);
    if (!db.ReadRecord(Table::kGroups, slot, bytes) || !DecodeGroupRecord(bytes, group)) {
      selection.individuals = callers;
      return;
    }
    for (const uint16_t member : group.members) {
      if (member == kEmptyMember) break;
      if (IsIndividualId(member) && db.Entry(Table::kIndividuals, member - 1).kind != kEntryEmpty) {
        selection.individuals[member - 1] = true;
      }
    }
  }
}

}  // namespace

int16_t ExportEntries(Database& db, std::span<const uint16_t> individualIds, std::span<const uint16_t> groupIds,
                      ExportFormat format, const std::string& target, int16_t* emptyGroup) {
  ExportSelection selection;
  if (!Choose(db, individualIds, Table::kIndividuals, selection.individuals) ||
      !Choose(db, groupIds, Table::kGroups, selection.groups)) {
    return kTlFailed;
  }
  ExpandGroups(db, groupIds, selection);
  TempFile out(db.Files(), FolderOf(target));
  if (!out.Made()) {
    db.Fail(err::kFileCreate);
    return kTlFailed;
  }
  bool empty = false;
  const bool written = format == ExportFormat::kPhoneBook ? WritePhoneBookExport(db, selection, out.Handle(), empty)
                                                          : WriteCsvExport(db, selection, out.Handle());
  if (!written) return kTlFailed;
  if (!out.ReplaceOver(target)) {
    db.Fail(err::kCloseFailed);
    return kTlFailed;
  }
  if (empty && emptyGroup != nullptr) *emptyGroup = 1;
  return kTlOk;
}

}  // namespace kvt::phone

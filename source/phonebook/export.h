// Writes chosen individuals and groups of the open phone book to a target file, as a second
// phone book or as CSV. The output is made beside the target and replaces it only when complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "phonebook/database.h"

namespace kvt::phone {

enum class ExportFormat { kPhoneBook, kCsv };

// The entries to write: one flag per slot, after the expansion of the chosen groups.
struct ExportSelection {
  std::vector<bool> individuals = std::vector<bool>(kTableSlots);
  std::vector<bool> groups = std::vector<bool>(kMaxGroups);
};

// emptyGroup is set to 1 (phone-book form only) when a chosen group has no first member.
int16_t ExportEntries(Database& db, std::span<const uint16_t> individualIds, std::span<const uint16_t> groupIds,
                      ExportFormat format, const std::string& target, int16_t* emptyGroup);

// The two forms, each writing into a new file.
bool WritePhoneBookExport(Database& db, const ExportSelection& selection, File& out, bool& emptyGroup);
bool WriteCsvExport(Database& db, const ExportSelection& selection, File& out);

}  // namespace kvt::phone

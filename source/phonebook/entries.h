// Reading and writing individuals and groups by id, summaries for the walks, favourite names.
#pragma once

#include <cstdint>

#include "phonebook/database.h"
#include "phonebook/tl_api.h"

namespace kvt::phone {

// The table and slot an id names; records (19, 5) for an id that names no slot.
bool IdToSlot(Database& db, uint32_t id, Table& table, uint16_t& slot);
uint16_t SlotToId(Table table, uint16_t slot);

int16_t ReadKojin(Database& db, KojinInfo& info, uint16_t id);
int16_t WriteKojin(Database& db, const KojinInfo& info, uint16_t& id);
int16_t WriteGroup(Database& db, const GroupInfo& info, uint16_t& id, uint16_t memberCount, const uint16_t* members);

// Fills the summary of the entry an id names.
int16_t ReadSummary(Database& db, uint16_t id, SrchData& out);

int16_t ReadOkonomi(Database& db, uint16_t index, char* buffer);
int16_t WriteOkonomi(Database& db, uint16_t index, const char* text);

}  // namespace kvt::phone

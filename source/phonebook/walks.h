// The three walks a caller lists entries with: one tab, all entries, the members of one group.
// Each delivers entries in slot order and ends with -1; an entry that cannot be read is reported
// with -1 and passed, so the following call goes on with the next one.
#pragma once

#include <cstdint>

#include "phonebook/database.h"
#include "phonebook/telfile/tel_records.h"
#include "phonebook/tl_api.h"

namespace kvt::phone {

// A slot of one of the two tables.
struct WalkPosition {
  Table table = Table::kIndividuals;
  uint16_t slot = 0;
  bool valid = false;
};

bool IsValidTag(uint8_t tag);

class TagWalk {
 public:
  int16_t Open(Database& db, uint8_t tag);
  int16_t WeightCount(Database& db, uint8_t tag, uint16_t& count) const;
  int16_t Read(Database& db, SrchData& out, uint8_t tag);
  void Close() { open_ = false; }

 private:
  bool open_ = false;
  uint8_t tag_ = 0;
  uint16_t count_ = 0;
  uint16_t delivered_ = 0;
  WalkPosition position_;
};

class SearchWalk {
 public:
  int16_t Begin(Database& db, uint16_t& total);
  int16_t Read(Database& db, SrchData& out);
  void End() { walking_ = false; }

 private:
  bool walking_ = false;
  uint16_t total_ = 0;
  uint16_t delivered_ = 0;
  WalkPosition position_;
};

class GroupWalk {
 public:
  int16_t Open(Database& db, uint16_t id);
  int16_t ReadData(Database& db, GroupInfo& info) const;
  int16_t ReadMember(Database& db, SrchData& out);
  void Close();

 private:
  bool open_ = false;
  size_t cursor_ = 0;  // next member slot to look at
  GroupRecord record_;
  TelIndexEntry entry_{};
};

}  // namespace kvt::phone

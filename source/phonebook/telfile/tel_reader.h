// The one reader of phone-book files. It takes the header, the favourite names and both index
// tables from any byte source (an open file, or a whole file in memory) and hands out records,
// checking every length, offset and slot count against the file before use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "phonebook/telfile/tel_format.h"

namespace kvt::phone {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Exactly n bytes at offset; false when the source cannot give them all.
  virtual bool ReadAt(uint64_t offset, void* dst, size_t n) = 0;
  // The current length of the source.
  virtual uint64_t Size() = 0;
};

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ReadAt(uint64_t offset, void* dst, size_t n) override;
  uint64_t Size() override { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
};

struct TelIndex {
  TelHeader header{};
  OkonomiBlock okonomi{};
  std::array<TelIndexEntry, kTableSlots> individuals{};  // element s is slot s
  std::array<TelIndexEntry, kTableSlots> groups{};       // slots from kMaxGroups on stay empty
  bool is0200 = false;
};

enum class TelReadResult { kOk, kShortRead, kBadContent };

// Reads the fixed regions. The counts are clamped to the table maxima; a file labelled "0200"
// whose extension region holds records rather than index entries is read as "0100".
TelReadResult ReadTelIndex(ByteSource& source, TelIndex& out);

// The record an entry points at: the entry must be used, lie inside the file and be no longer
// than maxLength (kMaxIndividualRecordRead or kMaxGroupRecordRead).
TelReadResult ReadEntryRecord(ByteSource& source, const TelIndexEntry& entry, uint32_t maxLength,
                              std::vector<uint8_t>& out);

// The longest record a table's entries may point at.
inline uint32_t MaxRecordRead(bool groupTable) { return groupTable ? kMaxGroupRecordRead : kMaxIndividualRecordRead; }

}  // namespace kvt::phone

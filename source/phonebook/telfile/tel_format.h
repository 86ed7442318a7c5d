// The phone-book file (TelFile) on disk: regions, fixed records, slot positions and identifiers.
// Integers in the file are little-endian; the packed records below are read and written as bytes
// on little-endian hosts only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kvt::phone {

static_assert(std::endian::native == std::endian::little, "the phone-book records are little-endian");

inline constexpr char kTelMagic[4] = {'R', 'U', 'R', 'U'};
inline constexpr char kTelVersion0200[4] = {'0', '2', '0', '0'};

// Slots per table as kept in memory; a "0100" file holds only the first kBaseSlots of each.
inline constexpr uint16_t kTableSlots = 9999;
inline constexpr uint16_t kBaseSlots = 1024;
inline constexpr uint16_t kExtensionSlots = kTableSlots - kBaseSlots;  // 8975
inline constexpr uint16_t kMaxIndividuals = 9999;
inline constexpr uint16_t kMaxGroups = 5000;

// File regions.
inline constexpr uint32_t kHeaderOffset = 0;
inline constexpr uint32_t kOkonomiOffset = 32;
inline constexpr uint32_t kIndividualBaseOffset = 128;
inline constexpr uint32_t kGroupBaseOffset = 8320;
inline constexpr uint32_t kIndividualExtOffset = 16512;
inline constexpr uint32_t kGroupExtOffset = 88312;
inline constexpr uint32_t kRecordsOffset0200 = 160112;
inline constexpr uint32_t kRecordsOffset0100 = 16512;

#pragma pack(push, 1)

struct TelHeader {
  char magic[4];
  char version[4];
  uint16_t individualCount;
  uint16_t groupCount;
  uint16_t maxIndividuals;
  uint16_t maxGroups;
  uint8_t reserved[16];
};
static_assert(sizeof(TelHeader) == 32);
static_assert(offsetof(TelHeader, individualCount) == 8 && offsetof(TelHeader, maxGroups) == 14);

inline constexpr int kOkonomiNames = 5;
inline constexpr int kOkonomiNameBytes = 16;

struct OkonomiBlock {
  uint16_t nameCount;
  uint8_t pad[2];
  char names[kOkonomiNames][kOkonomiNameBytes];  // favourite category 1 first
  uint8_t tail[12];
};
static_assert(sizeof(OkonomiBlock) == 96);
static_assert(offsetof(OkonomiBlock, names) == 4);

enum TelEntryKind : uint8_t { kEntryEmpty = 0, kEntryIndividual = 1, kEntryGroup = 2 };

struct TelIndexEntry {
  uint8_t kind;
  uint8_t tabCode;  // low nibble kana row, high nibble favourite category
  uint16_t length;
  uint32_t offset;
};
static_assert(sizeof(TelIndexEntry) == 8);
static_assert(offsetof(TelIndexEntry, length) == 2 && offsetof(TelIndexEntry, offset) == 4);

#pragma pack(pop)

static_assert(kGroupBaseOffset == kIndividualBaseOffset + kBaseSlots * sizeof(TelIndexEntry));
static_assert(kIndividualExtOffset == kGroupBaseOffset + kBaseSlots * sizeof(TelIndexEntry));
static_assert(kGroupExtOffset == kIndividualExtOffset + kExtensionSlots * sizeof(TelIndexEntry));
static_assert(kRecordsOffset0200 == kGroupExtOffset + kExtensionSlots * sizeof(TelIndexEntry));

inline uint8_t KanaRowOfTab(uint8_t tabCode) { return tabCode & 0x0F; }
inline uint8_t FavouriteOfTab(uint8_t tabCode) { return tabCode >> 4; }
inline uint8_t MakeTab(uint8_t kanaRow, uint8_t favourite) {
  return static_cast<uint8_t>((favourite << 4) | (kanaRow & 0x0F));
}

// File position of an individual's and a group's index entry. Group slots from 1024 on follow the
// individual extension of a 9999-slot table: every "0200" file this library accepts has that maximum.
inline constexpr uint32_t IndividualSlotOffset(uint32_t slot) {
  return slot < kBaseSlots ? kIndividualBaseOffset + 8 * slot : kIndividualExtOffset + 8 * (slot - kBaseSlots);
}
inline constexpr uint32_t GroupSlotOffset(uint32_t slot) {
  return slot < kBaseSlots ? kGroupBaseOffset + 8 * slot : kGroupExtOffset + 8 * (slot - kBaseSlots);
}

// Identifiers: individual id = slot + 1; group id = 16385 + slot. Only group slots 0..4999 exist.
inline constexpr uint16_t kGroupIdFlag = 0x4000;
inline constexpr uint16_t kFirstGroupId = 16385;
inline constexpr uint16_t kLastGroupId = kFirstGroupId + kMaxGroups - 1;  // 21384
inline constexpr uint16_t kEmptyMember = 0;
inline constexpr uint16_t kEmptyMemberAlt = 0xFFFF;

inline constexpr bool IsGroupId(uint32_t id) { return id > kGroupIdFlag; }
inline constexpr bool IsIndividualId(uint32_t id) { return id >= 1 && id <= kMaxIndividuals; }
inline constexpr bool IsKeptGroupId(uint32_t id) { return id >= kFirstGroupId && id <= kLastGroupId; }
inline constexpr bool IsEmptyMember(uint16_t id) { return id == kEmptyMember || id == kEmptyMemberAlt; }

// Largest record a reader takes in: the record buffers of compaction and export.
inline constexpr uint32_t kMaxIndividualRecordRead = 924;
inline constexpr uint32_t kMaxGroupRecordRead = 20146;
inline constexpr uint32_t kMaxMemberSlots = 9999;

}  // namespace kvt::phone

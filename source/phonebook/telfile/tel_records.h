// The individual and group records of a phone-book file: decoding with every offset checked against
// the record, and encoding in the "0200" form that this library writes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvt::phone {

inline constexpr int kKojinTexts = 13;
inline constexpr int kKojinExtTexts = 3;

// Longest text of each slot, without its terminator.
inline constexpr std::array<uint16_t, kKojinTexts> kKojinTextMax{40, 80, 82, 100, 32, 256, 64, 16, 16, 16, 16, 64, 16};
inline constexpr std::array<uint16_t, kKojinExtTexts> kKojinExtTextMax{3, 20, 20};
inline constexpr uint16_t kGroupNameMax = 40;
inline constexpr uint16_t kGroupReadingMax = 80;

enum KojinText : int { kTextName = 0, kTextReading = 1, kTextCompany = 2, kTextFax = 3, kTextExtra4 = 4,
                       kTextExtra5 = 5, kTextExtra6 = 6, kTextBoxNumber = 7, kTextBoxPassword = 8,
                       kTextExtra9 = 9, kTextRelayStation = 10, kTextRelayNumbers = 11, kTextExtra12 = 12 };
enum KojinExtText : int { kExtSpeedDial = 0, kExtFCode = 1, kExtFCodePassword = 2 };

struct KojinRecord {
  uint16_t numberA = 0;
  uint16_t numberB = 0;
  uint8_t lineKind = 0;
  uint8_t commMode = 0;
  uint8_t option = 0;
  uint8_t commSetting = 0;
  uint8_t relayOutput = 0;
  std::array<std::string, kKojinTexts> texts;
  std::array<std::string, kKojinExtTexts> ext;
};

struct GroupRecord {
  uint16_t numberA = 0;
  uint16_t numberB = 0;
  uint16_t writtenSlots = 0;  // word at 12
  std::vector<uint16_t> members;  // every member slot, written and further ones
  std::string name;
  std::string reading;
};

inline constexpr uint8_t kRecordKindIndividual = 1;
inline constexpr uint8_t kRecordKindGroup = 2;

// The kind byte of a record, 0 when the record is empty.
inline uint8_t RecordKind(std::span<const uint8_t> record) { return record.empty() ? 0 : record[0]; }

// Decodes an individual; texts are cut at their largest length. withExtension reads the extension
// texts (a "0200" file), else they stay empty. False when an offset lies outside the record.
bool DecodeKojinRecord(std::span<const uint8_t> record, bool withExtension, KojinRecord& out);

// Decodes a group; false when the member slots or a text offset lie outside the record.
bool DecodeGroupRecord(std::span<const uint8_t> record, GroupRecord& out);

// Only the reading of either kind, as the kana row needs it.
bool DecodeReading(std::span<const uint8_t> record, std::string& reading);

// "0200" form; texts are cut at their largest length and tabs become spaces.
std::vector<uint8_t> EncodeKojinRecord(const KojinRecord& record);

// Writes the first writtenSlots members only, with no further slots.
std::vector<uint8_t> EncodeGroupRecord(const GroupRecord& record);

// A text taken from a caller's fixed field: up to its terminator, at most width - 1 bytes.
std::string FieldText(const char* field, size_t width);

// Copies a text into a caller's fixed field, cut at width - 1 bytes, zero-terminated.
void PutFieldText(char* field, size_t width, const std::string& text);

}  // namespace kvt::phone

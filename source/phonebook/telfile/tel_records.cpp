/*
 * Turns phone-book records between raw bytes and the KojinRecord and GroupRecord structs. Decoding
 * first checks that the fixed part is present, then follows 16-bit offsets, counted from the start
 * of the record, to the texts through TextAt. Encoding reserves the fixed part as zero bytes and
 * notes the current size as a text's offset just before AppendText adds that text at the end. Both
 * directions share the layout constants below, so changing one alters what is read as well as what
 * is written.
 */
#include "phonebook/telfile/tel_records.h"

#include <algorithm>
#include <cstring>

#include "phonebook/telfile/bytes.h"
#include "phonebook/telfile/tel_format.h"

namespace kvt::phone {

namespace {

// TelKojinRecord layout.
constexpr size_t kKojinTextTable = 2;
// The table of 13 text offsets fills bytes 2 to 27, so this word follows at 2 + 2 * 13 = 28. It
// holds the start of the extension block, or 0 for none.
constexpr size_t kKojinExtBlockWord = 28;
constexpr size_t kKojinNumberA = 30;
constexpr size_t kKojinNumberB = 32;
constexpr size_t kKojinLineKind = 34;
constexpr size_t kKojinFixedEnd = 39;  // the fixed fields every individual record holds
constexpr uint16_t kKojinExtBlock = 43;
constexpr size_t kKojinExtTextTable = 4;  // within the extension block
// The block at 43 has a 4-byte tag and three offset words, so it ends at 43 + 4 + 6 = 53. Bytes 53
// to 56 stay zero ahead of the first text.
constexpr uint16_t kKojinTextsStart = 57;

// TelGroupRecord layout.
constexpr size_t kGroupNumberA = 2;
constexpr size_t kGroupNumberB = 4;
constexpr size_t kGroupNameWord = 6;
constexpr size_t kGroupReadingWord = 8;
constexpr size_t kGroupWrittenSlots = 12;
constexpr size_t kGroupFurtherSlots = 14;
constexpr size_t kGroupMembers = 16;

// The zero-terminated text at offset, ending at the record's end or at max bytes.
bool TextAt(std::span<const uint8_t> record, size_t offset, size_t max, std::string& out) {
  // An offset equal to the record size is refused as well, so even an empty text needs its zero
  // byte inside the record.
  if (offset >= record.size()) return false;
  const size_t room = std::min(max, record.size() - offset);
  const auto* start = reinterpret_cast<const char*>(record.data() + offset);
  out.assign(start, strnlen(start, room));
  return true;
}

void AppendText(std::vector<uint8_t>& out, const std::string& text, size_t max) {
  const size_t n = std::min(text.size(), max);
  // A second byte in Shift-JIS starts at 0x40, so a tab byte is a real tab and not half of a
  // character.
  for (size_t i = 0; i < n; ++i) out.push_back(text[i] == '\t' ? ' ' : static_cast<uint8_t>(text[i]));
  out.push_back(0);
}

}  // namespace

bool DecodeKojinRecord(std::span<const uint8_t> record, bool withExtension, KojinRecord& out) {
  if (record.size() < kKojinFixedEnd) return false;
  out.numberA = GetU16(record, kKojinNumberA);
  out.numberB = GetU16(record, kKojinNumberB);
  out.lineKind = record[kKojinLineKind];
  out.commMode = record[kKojinLineKind + 1];
  out.option = record[kKojinLineKind + 2];
  out.commSetting = record[kKojinLineKind + 3];
  out.relayOutput = record[kKojinLineKind + 4];
  for (int i = 0; i < kKojinTexts; ++i) {
    if (!TextAt(record, GetU16(record, kKojinTextTable + 2 * i), kKojinTextMax[i], out.texts[i])) return false;
  }
  // Clearing comes before the early return, so a reused struct does not keep the extension texts
  // of the previous record.
  for (std::string& text : out.ext) text.clear();
  const uint16_t block = GetU16(record, kKojinExtBlockWord);
  if (!withExtension || block == 0) return true;
  // For a block at 43 the record must have at least 43 + 4 + 6 = 53 bytes. The text offsets read
  // next count from the record's start, not from the block.
  if (size_t{block} + kKojinExtTextTable + 2 * kKojinExtTexts > record.size()) return false;
  for (int k = 0; k < kKojinExtTexts; ++k) {
    const uint16_t offset = GetU16(record, block + kKojinExtTextTable + 2 * k);
    if (!TextAt(record, offset, kKojinExtTextMax[k], out.ext[k])) return false;
  }
  return true;
}

bool DecodeGroupRecord(std::span<const uint8_t> record, GroupRecord& out) {
  if (record.size() < kGroupMembers) return false;
  out.writtenSlots = GetU16(record, kGroupWrittenSlots);
  // Summed as size_t so that two large words cannot wrap. With 3 written and 2 further slots the
  // record needs 16 + 2 * 5 = 26 bytes, checked before members is resized.
  const size_t slots = size_t{out.writtenSlots} + GetU16(record, kGroupFurtherSlots);
  if (slots > kMaxMemberSlots || kGroupMembers + 2 * slots > record.size()) return false;
  out.numberA = GetU16(record, kGroupNumberA);
  out.numberB = GetU16(record, kGroupNumberB);
  out.members.resize(slots);
  for (size_t i = 0; i < slots; ++i) out.members[i] = GetU16(record, kGroupMembers + 2 * i);
  return TextAt(record, GetU16(record, kGroupNameWord), kGroupNameMax, out.name) &&
         TextAt(record, GetU16(record, kGroupReadingWord), kGroupReadingMax, out.reading);
}

// Picks the layout from the kind byte. The two full decoders do not look at that byte, so their
// callers must choose the right one.
bool DecodeReading(std::span<const uint8_t> record, std::string& reading) {
  switch (RecordKind(record)) {
    case kRecordKindIndividual:
      return record.size() >= kKojinFixedEnd &&
             TextAt(record, GetU16(record, kKojinTextTable + 2 * kTextReading), kKojinTextMax[kTextReading], reading);
    case kRecordKindGroup:
      return record.size() >= kGroupMembers &&
             TextAt(record, GetU16(record, kGroupReadingWord), kGroupReadingMax, reading);
    default:
      return false;
  }
}

std::vector<uint8_t> EncodeKojinRecord(const KojinRecord& r) {
  std::vector<uint8_t> out(kKojinTextsStart, 0);
  out[0] = kRecordKindIndividual;
  for (int i = 0; i < kKojinTexts; ++i) {
    // The size before the append is the text's offset: the name lands at 57, and after a 5-byte
    // name the reading lands at 57 + 5 + 1 = 63.
    PutU16(out, kKojinTextTable + 2 * i, static_cast<uint16_t>(out.size()));
    AppendText(out, r.texts[i], kKojinTextMax[i]);
  }
  const bool anyExtension = std::any_of(r.ext.begin(), r.ext.end(), [](const std::string& t) { return !t.empty(); });
  // The block itself is written in either case; a 0 here makes DecodeKojinRecord skip it when all
  // three texts are empty.
  PutU16(out, kKojinExtBlockWord, anyExtension ? kKojinExtBlock : 0);
  PutU16(out, kKojinNumberA, r.numberA);
  PutU16(out, kKojinNumberB, r.numberB);
  out[kKojinLineKind] = r.lineKind;
  out[kKojinLineKind + 1] = r.commMode;
  out[kKojinLineKind + 2] = r.option;
  out[kKojinLineKind + 3] = r.commSetting;
  out[kKojinLineKind + 4] = r.relayOutput;
  std::memcpy(out.data() + kKojinExtBlock, "0200", 4);
  for (int k = 0; k < kKojinExtTexts; ++k) {
    PutU16(out, kKojinExtBlock + kKojinExtTextTable + 2 * k, static_cast<uint16_t>(out.size()));
    AppendText(out, r.ext[k], kKojinExtTextMax[k]);
  }
  return out;
}

std::vector<uint8_t> EncodeGroupRecord(const GroupRecord& r) {
  // Taking the smaller count keeps the loop below inside members. The word for further slots stays
  // 0 from the initial fill.
  const size_t n = std::min<size_t>(r.writtenSlots, r.members.size());
  std::vector<uint8_t> out(kGroupMembers + 2 * n, 0);
  out[0] = kRecordKindGroup;
  PutU16(out, kGroupNumberA, r.numberA);
  PutU16(out, kGroupNumberB, r.numberB);
  PutU16(out, kGroupWrittenSlots, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) PutU16(out, kGroupMembers + 2 * i, r.members[i]);
  PutU16(out, kGroupNameWord, static_cast<uint16_t>(out.size()));
  AppendText(out, r.name, kGroupNameMax);
  PutU16(out, kGroupReadingWord, static_cast<uint16_t>(out.size()));
  AppendText(out, r.reading, kGroupReadingMax);
  return out;
}

std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width - 1)); }

void PutFieldText(char* field, size_t width, const std::string& text) {
  // One byte is kept for the terminator, so width must be at least 1; a 41-byte field takes 40
  // bytes of text.
  const size_t n = std::min(text.size(), width - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace kvt::phone

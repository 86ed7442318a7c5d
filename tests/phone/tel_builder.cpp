/*
 * Lays out phone-book files and their records byte by byte, with numbers stored low byte first.
 * The record functions write a fixed head, then append NUL-terminated texts and note in the head
 * where each one starts. The builder only collects finished records; Build sizes the fixed region,
 * fills the header, then appends each record and points its slot's entry at it. Text offsets count
 * from the start of the record, entry offsets from the start of the file.
 */
#include "tel_builder.h"

#include <cstring>

namespace phone_test {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// The top byte is made unsigned before the shift, as 0x80 or more moved up 24 bits does not fit an
// int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

namespace {
void AddText(std::vector<uint8_t>& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
}  // namespace

std::vector<uint8_t> KojinBytes(const Kojin& k) {
  std::vector<uint8_t> b(57, 0);
  b[0] = 1;
  for (int i = 0; i < 13; ++i) {
    // The offset is taken before the text is appended. If the first text is "Mem", it starts at 57
    // and the second at 61, after the NUL.
    Put16(b, 2 + 2 * i, static_cast<uint16_t>(b.size()));
    AddText(b, k.texts[i]);
  }
  // The extension block at 43 and its three texts are written either way; only the pointer to it
  // becomes 0 when all three are empty.
  const bool anyExt = !k.ext[0].empty() || !k.ext[1].empty() || !k.ext[2].empty();
  Put16(b, 28, anyExt ? 43 : 0);
  Put16(b, 30, k.numberA);
  Put16(b, 32, k.numberB);
  b[34] = k.lineKind;
  b[35] = k.commMode;
  b[36] = k.option;
  b[37] = k.commSetting;
  b[38] = k.relayOutput;
  std::memcpy(&b[43], "0200", 4);
  for (int e = 0; e < 3; ++e) {
    Put16(b, 47 + 2 * e, static_cast<uint16_t>(b.size()));
    AddText(b, k.ext[e]);
  }
  return b;
}

std::vector<uint8_t> GroupBytes(const std::string& name, const std::string& reading,
                                const std::vector<uint16_t>& members, uint16_t further) {
  // The further slots are the last ones in members and must not outnumber them. Three members with
  // further 1 give n = 2, and the name starts at 16 + 6 = 22.
  const uint16_t n = static_cast<uint16_t>(members.size() - further);
  std::vector<uint8_t> b(16 + 2 * members.size(), 0);
  b[0] = 2;
  Put16(b, 12, n);
  Put16(b, 14, further);
  for (size_t i = 0; i < members.size(); ++i) Put16(b, 16 + 2 * i, members[i]);
  Put16(b, 6, static_cast<uint16_t>(b.size()));
  AddText(b, name);
  Put16(b, 8, static_cast<uint16_t>(b.size()));
  AddText(b, reading);
  return b;
}

void TelBuilder::Individual(uint16_t slot, uint8_t tab, const std::vector<uint8_t>& record) {
  items_.push_back({false, slot, tab, record});
}
void TelBuilder::Group(uint16_t slot, uint8_t tab, const std::vector<uint8_t>& record) {
  items_.push_back({true, slot, tab, record});
}

size_t TelBuilder::IndividualEntryAt(uint16_t slot) const {
  // Slots from 1024 on lie in a second table, which only the larger layout has; in the smaller one
  // records begin at 16512.
  return slot < 1024 ? 128 + 8 * slot : 16512 + 8 * (slot - 1024);
}
size_t TelBuilder::GroupEntryAt(uint16_t slot) const {
  return slot < 1024 ? 8320 + 8 * slot : 88312 + 8 * (slot - 1024);
}

std::vector<uint8_t> TelBuilder::Build() const {
  std::vector<uint8_t> b(layout0200_ ? 160112 : 16512, 0);
  std::memcpy(&b[0], magic.data(), 4);
  std::memcpy(&b[4], version.data(), 4);
  int individuals = 0, groups = 0;
  for (const Item& item : items_) (item.group ? groups : individuals)++;
  Put16(b, 8, static_cast<uint16_t>(individualCount < 0 ? individuals : individualCount));
  Put16(b, 10, static_cast<uint16_t>(groupCount < 0 ? groups : groupCount));
  Put16(b, 12, maxIndividuals);
  Put16(b, 14, maxGroups);
  Put16(b, 32, 5);
  for (int i = 0; i < 5; ++i) std::memcpy(&b[36 + 16 * i], okonomi[i].data(), okonomi[i].size());
  for (const Item& item : items_) {
    // The entry takes the current file size as the record's offset, so it must be filled before
    // the append. If a slot is added twice, its entry points to the later record.
    const size_t at = item.group ? GroupEntryAt(item.slot) : IndividualEntryAt(item.slot);
    b[at] = item.group ? 2 : 1;
    b[at + 1] = item.tab;
    Put16(b, at + 2, static_cast<uint16_t>(item.record.size()));
    Put32(b, at + 4, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), item.record.begin(), item.record.end());
  }
  return b;
}

}  // namespace phone_test

// The format component on its own, as a reader of a whole file held in memory uses it.
#include <gtest/gtest.h>

#include "phonebook/telfile/tel_reader.h"
#include "phonebook/telfile/tel_records.h"
#include "tel_builder.h"

namespace phone_test {
namespace {

using namespace kvt::phone;

TEST(TelFileReader, ReadsIndexAndRecordsFromMemory) {
  TelBuilder b;
  Kojin k;
  k.texts[0] = "Mem";
  k.ext = {"5", "", ""};
  b.Individual(2000, 0x31, KojinBytes(k));
  b.Group(4999, 0x01, GroupBytes("Last", "l", {2001, 0, 0xFFFF}, 1));
  const std::vector<uint8_t> file = b.Build();
  MemoryByteSource source(file);
  TelIndex index;
  ASSERT_EQ(ReadTelIndex(source, index), TelReadResult::kOk);
  EXPECT_TRUE(index.is0200);
  EXPECT_EQ(index.individuals[2000].tabCode, 0x31);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadEntryRecord(source, index.individuals[2000], MaxRecordRead(false), bytes), TelReadResult::kOk);
  KojinRecord record;
  ASSERT_TRUE(DecodeKojinRecord(bytes, index.is0200, record));
  EXPECT_EQ(record.texts[kTextName], "Mem");
  EXPECT_EQ(record.ext[kExtSpeedDial], "5");
  ASSERT_EQ(ReadEntryRecord(source, index.groups[4999], MaxRecordRead(true), bytes), TelReadResult::kOk);
  GroupRecord group;
  ASSERT_TRUE(DecodeGroupRecord(bytes, group));
  EXPECT_EQ(group.writtenSlots, 2);
  EXPECT_EQ(group.members, (std::vector<uint16_t>{2001, 0, 0xFFFF}));
  EXPECT_EQ(ReadEntryRecord(source, index.individuals[0], MaxRecordRead(false), bytes), TelReadResult::kBadContent);

  // Every cut of the fixed regions is a short read, never a read past the buffer.
  for (size_t size : {size_t{0}, size_t{31}, size_t{127}, size_t{16511}, size_t{160111}}) {
    MemoryByteSource cut(std::span(file.data(), size));
    EXPECT_NE(ReadTelIndex(cut, index), TelReadResult::kOk) << size;
  }
}

// The library's encoder writes what the independent builder lays out by hand, with and without
// extension texts (an empty extension still carries its block and three empty texts).
TEST(TelFileRecords, EncoderMatchesTheFormatByteForByte) {
  for (bool withExtension : {true, false}) {
    Kojin k;
    KojinRecord r;
    for (int i = 0; i < 13; ++i) k.texts[i] = r.texts[i] = std::string(i + 1, static_cast<char>('a' + i));
    if (withExtension) k.ext = r.ext = {"1", "fc", "pw"};
    k.numberA = r.numberA = 0xBEEF;
    k.numberB = r.numberB = 3;
    k.lineKind = r.lineKind = 2;
    k.commMode = r.commMode = 1;
    k.option = r.option = 0x80;
    k.commSetting = r.commSetting = 2;
    k.relayOutput = r.relayOutput = 1;
    const std::vector<uint8_t> encoded = EncodeKojinRecord(r);
    EXPECT_EQ(encoded, KojinBytes(k)) << withExtension;
    EXPECT_EQ(Get16(encoded, 28), withExtension ? 43 : 0);
    EXPECT_EQ(std::string(encoded.begin() + 43, encoded.begin() + 47), "0200");
  }
  GroupRecord g;
  g.name = "Grp";
  g.reading = "r";
  g.members = {5, 0xFFFF, 0, 7, 9};
  g.writtenSlots = 4;  // the fifth is a further slot, which is not written again
  EXPECT_EQ(EncodeGroupRecord(g), GroupBytes("Grp", "r", {5, 0xFFFF, 0, 7}));
}

}  // namespace
}  // namespace phone_test

/*
 * Checks how a fax destination becomes the attribute text sent to the device, and how blocks of
 * destinations are validated, stored, selected for a job header, copied to driver items and laid
 * out on a cover sheet. Destination and Put build zero-filled records, Fanu encodes one record
 * into a string, and Block builds the tagged container that the header tests fill with such
 * records. Refusal is the common thread: a record that breaks a rule yields an error and not a
 * shortened text.
 */
#include "core/scrambler/scrambler.h"
#include "core/zolt/fax_block.h"
#include "core/zolt/fax_code.h"
#include "core/zolt/fax_cover_sheet.h"
#include "core/zolt/fax_destination_items.h"
#include "platform/spool/spool_hooks.h"
#include "zolt_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zolt_test {
namespace {

// Requires room for the terminator and clears the whole field first, so no old characters remain
// behind a shorter text. Whole records can then be compared byte by byte.
template <size_t N>
void Put(WCHAR (&field)[N], const std::u16string& text) {
  ASSERT_LT(text.size(), N);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), text.size() * sizeof(WCHAR));
}

FaxAddressData Destination(const std::u16string& number) {
  FaxAddressData d{};
  Put(d.number, number);
  return d;
}

// The attribute line, or "fail <out size>".
std::string Fanu(const FaxAddressData& d, int form = kFaxFormFanu, BOOL attribute = FALSE,
                 const LineKitInfo& kit = LineKitInfo{}) {
  char text[512];
  // A marker for telling refusals apart: 77 left in place means a bad value, while -1 is written
  // when a length limit is exceeded.
  int size = 77;
  if (!GetFANUString(form, &d, &kit, sizeof text, attribute, FALSE, text, &size)) return "fail " + std::to_string(size);
  return std::string(text, static_cast<size_t>(size));
}

class FaxCodeTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    VLXReloadKey();
  }
};

// A short-dial number is quoted and carries no further groups; other numbers are followed by
// groups in braces, whose first digit tells what they hold.
TEST_F(FaxCodeTest, CodeTextsOfDestinations) {
  FaxAddressData shortDial = Destination(u"12");
  shortDial.numberKind = 1;
  EXPECT_EQ(Fanu(shortDial), "@FANU='12'\r\n");
  EXPECT_EQ(Fanu(shortDial, kFaxFormFanu, TRUE), "@PJL SET JOBATTR=\"@FANU='12'\"\r\n");

  LineKitInfo kit{};
  Put(kit.textA, u"0");
  kit.switchA = 1;
  FaxAddressData relay = Destination(u"0612345");
  relay.lineKind = 2;
  relay.commSetting = 2;
  relay.relayStation = 7;
  relay.relayOutput = 1;
  relay.commMode = 1;
  Put(relay.relayNumbers, u"3,45");
  // The kit's "0" goes in front of 0612345. In the relay group, station 7 is padded to 0007 and
  // the list 3,45 becomes 0003 and 0045.
  EXPECT_EQ(Fanu(relay, kFaxFormFanu, FALSE, kit), "@FANU=00612345{110007100030045}{21}{32}\r\n");

  FaxAddressData codes = Destination(u"555");
  Put(codes.fCode, u"F1");
  Put(codes.pCode, u"P2");
  codes.commMode = 2;
  // The two codes travel in groups 5 and 6, with the text straight after the group digit. A
  // commMode of 2 gives {34}, where 0 gives {30}.
  EXPECT_EQ(Fanu(codes), "@FANU=555{20}{34}{5F1}{6P2}\r\n");

  FaxAddressData badMode = Destination(u"555");
  badMode.commMode = 3;
  EXPECT_EQ(Fanu(badMode), "fail 77");

  FaxAddressData badRelay = relay;
  // 456 has three digits and is refused, where 45 passed.
  Put(badRelay.relayNumbers, u"3,456");
  EXPECT_EQ(Fanu(badRelay, kFaxFormFanu, FALSE, kit), "fail 77");
}

// Two limits are tested at their edges: 46 characters for the code groups and 128 for the text
// with number, box and mode groups. Each code group costs three characters besides its text, so
// two 20-character codes make 23 + 23 = 46.
TEST_F(FaxCodeTest, LimitsCountPlainPasswordsAndRefuseWithMinusOne) {
  FaxAddressData d = Destination(u"555");
  Put(d.fCode, u"12345678901234567890");
  Put(d.pCode, u"12345678901234567890");
  EXPECT_EQ(Fanu(d), "@FANU=555{20}{30}{512345678901234567890}{612345678901234567890}\r\n") << "46 in all";
  // Fills the field to its last character, so the encoder must stop at the field's end and not
  // look for a NUL. The 21 characters bring the groups to 47.
  std::memcpy(d.fCode, u"123456789012345678901", sizeof d.fCode);  // a field without its terminator
  EXPECT_EQ(Fanu(d), "fail -1") << "47";

  FaxAddressData box = Destination(std::u16string(110, u'9'));
  box.commSetting = 1;
  box.boxNumber = 12;
  Put(box.boxPassword, u"pw1");
  // 110 + {4 0012 pw1} 10 + {20} 4 + {30} 4 = 128: within the limit in both forms.
  const std::string plain = Fanu(box);
  EXPECT_EQ(plain, "@FANU=" + std::string(110, '9') + "{40012pw1}{20}{30}\r\n");
  // The scrambled password is not what the limit counts; its plain length is, so both forms accept
  // the same destinations.
  const std::string encoded = Fanu(box, kFaxFormFaen);
  ASSERT_EQ(encoded.rfind("@FAEN=", 0), 0u) << encoded;
  // Skips the six characters "{40012", group digit and padded box number, to reach the scrambled
  // password, which runs up to the closing brace.
  const size_t at = encoded.find("{40012") + 6;
  const std::string scrambled = encoded.substr(at, encoded.find('}', at) - at);
  BYTE decoded[16] = {};
  INT n = 0;
  ASSERT_EQ(VLXB64ToBinAndEncrypt(scrambled.c_str(), static_cast<INT>(scrambled.size()), decoded, &n, sizeof decoded),
            kVlxOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded), static_cast<size_t>(n)), "pw1");
  // One more digit makes 129.
  Put(box.number, std::u16string(111, u'9'));
  EXPECT_EQ(Fanu(box), "fail -1");

  int size = 0;
  LineKitInfo kit{};
  Put(box.number, u"555");
  Put(box.fCode, u"F1");
  for (int form : {kFaxFormFanu, kFaxFormFaen}) {
    for (BOOL attribute : {FALSE, TRUE}) {
      // A null buffer with length 0 asks for the size. It includes the NUL, which the written
      // count leaves out, so one byte less must fail.
      ASSERT_TRUE(GetFANUString(form, &box, &kit, 0, attribute, FALSE, nullptr, &size));
      std::vector<char> exact(static_cast<size_t>(size));
      int written = 0;
      EXPECT_TRUE(GetFANUString(form, &box, &kit, size, attribute, FALSE, exact.data(), &written))
          << "a buffer of the queried size holds everything the encoder writes";
      EXPECT_EQ(written + 1, size);
      EXPECT_FALSE(GetFANUString(form, &box, &kit, size - 1, attribute, FALSE, exact.data(), &written));
    }
  }
  char tiny[10];
  EXPECT_FALSE(GetFANUString(kFaxFormFanu, &box, &kit, sizeof tiny, FALSE, FALSE, tiny, &size));
  // A buffer that is too small sets the size to 0, unlike the other two refusals.
  EXPECT_EQ(size, 0);
}

// These characters have a meaning in the output: a quote ends the attribute value, a line break
// ends the command, and "}{4" would close one group and open another. Each text goes into one
// field at a time beside a plain number, so the refusal must come from that field.
TEST_F(FaxCodeTest, HostileValuesAreRefused) {
  const std::u16string hostile[] = {u"1\"2", u"1\r2", u"1\n2", u"1\x1b" u"2", u"1\x02", u"1}{4", u"1'"};
  for (const std::u16string& bad : hostile) {
    FaxAddressData number = Destination(bad);
    EXPECT_EQ(Fanu(number), "fail 77");
    FaxAddressData relay = Destination(u"555");
    // The relay numbers are encoded only with setting 2, and the box password further down only
    // with setting 1.
    relay.commSetting = 2;
    Put(relay.relayNumbers, bad);
    EXPECT_EQ(Fanu(relay), "fail 77");
    FaxAddressData codes = Destination(u"555");
    Put(codes.fCode, bad);
    EXPECT_EQ(Fanu(codes), "fail 77");
    FaxAddressData box = Destination(u"555");
    box.commSetting = 1;
    Put(box.boxPassword, bad);
    EXPECT_EQ(Fanu(box), "fail 77");
    LineKitInfo kit{};
    Put(kit.textA, bad);
    FaxAddressData line = Destination(u"555");
    line.lineKind = 2;
    EXPECT_EQ(Fanu(line, kFaxFormFanu, FALSE, kit), "fail 77");
  }
}

// Takes the stated count and the real number of records separately, so a test can build a block
// that claims more than it holds. The count is stored low byte first at offset 16; the records
// stay zero.
std::vector<BYTE> Block(WORD count, DWORD records) {
  std::vector<BYTE> block(FaxAddressInfoSize(records));
  std::memcpy(block.data(), kFaxAddressTag, sizeof kFaxAddressTag);
  block[16] = static_cast<BYTE>(count);
  block[17] = static_cast<BYTE>(count >> 8);
  return block;
}

// A block is accepted only if its tag is right, its size covers the stated count and its length
// fits 16 bits. With a 1442-byte header and 742 bytes a record, 86 records take 65254 bytes and 87
// would take 65996, above 65535.
TEST_F(FaxCodeTest, BlocksAreCheckedWhenCreatedAndSaved) {
  std::vector<BYTE> good = Block(2, 2);
  WORD count = 0;
  BYTE* copy = CreateFaxAddressInfoFromMem(nullptr, static_cast<DWORD>(good.size()), good.data(), &count);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(count, 2);
  FaxAddressData d;
  EXPECT_TRUE(GetFaxAddressData(copy, 1, &d));
  // Indexes start at 0, so 2 is past the end of two records.
  EXPECT_FALSE(GetFaxAddressData(copy, 2, &d));
  BYTE* record = nullptr;
  EXPECT_TRUE(GetAddressDataPointer(1, copy, 1, &record));
  EXPECT_EQ(record, copy + 1442 + 742);
  DeleteFaxAddressInfo(copy);

  // States three records but has room for two.
  std::vector<BYTE> shortBlock = Block(3, 2);
  EXPECT_EQ(CreateFaxAddressInfoFromMem(nullptr, static_cast<DWORD>(shortBlock.size()), shortBlock.data(), &count),
            nullptr);
  std::vector<BYTE> badTag = Block(1, 1);
  badTag[2] = 'X';
  EXPECT_EQ(CreateFaxAddressInfoFromMem(nullptr, static_cast<DWORD>(badTag.size()), badTag.data(), &count), nullptr);
  std::vector<BYTE> tooMany = Block(87, 87);
  EXPECT_EQ(CreateFaxAddressInfoFromMem(nullptr, static_cast<DWORD>(tooMany.size()), tooMany.data(), &count), nullptr)
      << "its length would wrap the 16-bit saved length";
  kvt::spool::PrinterSetup setup;
  setup.name = u"Fax";
  setup.dataFile = u"MFC4500.DDD";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW rights{};
  rights.DesiredAccess = PRINTER_ALL_ACCESS;  // printer data is written
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Fax"), &printer, &rights));
  EXPECT_EQ(CreateFaxAddressInfoFromMem(printer, 0, nullptr, &count), nullptr) << "nothing stored yet";
  ASSERT_TRUE(SaveFaxAddressInfo(printer, static_cast<WORD>(good.size()), nullptr, good.data()));
  EXPECT_FALSE(SaveFaxAddressInfo(printer, static_cast<WORD>(shortBlock.size()), nullptr, shortBlock.data()));
  // With no memory given, the block is read from the printer. It still equals the good one, so the
  // refused save changed nothing.
  copy = CreateFaxAddressInfoFromMem(printer, 0, nullptr, &count);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::memcmp(copy, good.data(), good.size()), 0);
  DeleteFaxAddressInfo(copy);
  ClosePrinter(printer);

  std::vector<BYTE> most = Block(86, 86);
  EXPECT_EQ(most.size(), 65254u);
  copy = CreateFaxAddressInfoFromMem(nullptr, static_cast<DWORD>(most.size()), most.data(), &count);
  EXPECT_NE(copy, nullptr);
  DeleteFaxAddressInfo(copy);
}

// The fax destinations in the header of the colour model (a fax device in attribute syntax).
class FaxHeaderTest : public ZoltTest {
 protected:
  // Stores a short-dial and a normal destination and selects both. The selector points into block_
  // and input_ points to selector_, so both must outlive the header calls, and block_ must not be
  // resized after this.
  void SetUp() override {
    ZoltTest::SetUp();
    input_.hardCodeSwitch = 0;
    block_ = Block(2, 2);
    FaxAddressData first = Destination(u"12");
    first.numberKind = 1;
    FaxAddressData second = Destination(u"0612345");
    std::memcpy(block_.data() + 1442, &first, sizeof first);
    std::memcpy(block_.data() + 1442 + 742, &second, sizeof second);
    selector_ = {0, 1, block_.data(), static_cast<DWORD>(block_.size())};
    input_.fax = &selector_;
    // This item must equal the number of selected destinations, here records 0 to 1.
    Set(380, 2);
  }
  std::vector<BYTE> block_;
  ZoltFaxSelector selector_{};
};

// Destinations appear in record order, one attribute each. One bad range, size or record makes the
// whole header fail with -610, and no partial list is returned.
TEST_F(FaxHeaderTest, OneAttributePerSelectedDestination) {
  Model model(SampleSource("ormix_mf_c4500"));
  const std::string head = Head(model);
  EXPECT_NE(head.find("@PJL SET JOBATTR=\"@FANU='12'\"\r\n@PJL SET JOBATTR=\"@FANU=0612345{20}{30}\"\r\n"),
            std::string::npos)
      << head;
  struct Bad {
    WORD first, last;
  } bad[] = {{2, 1}, {0, 2}};
  for (const Bad& b : bad) {
    selector_.first = b.first;
    selector_.last = b.last;
    EXPECT_EQ(Head(model), "code -610");
  }
  // The size covers one record while the range asks for two.
  selector_ = {0, 1, block_.data(), 1442 + 742};
  EXPECT_EQ(Head(model), "code -610") << "a block shorter than its records";
  selector_.blockSize = static_cast<DWORD>(block_.size());
  FaxAddressData hostile = Destination(u"1\r\n@PJL EOJ");
  std::memcpy(block_.data() + 1442 + 742, &hostile, sizeof hostile);
  EXPECT_EQ(Head(model), "code -610");
  // The refused number is still in the block, yet the header succeeds: on a count mismatch the
  // destinations are skipped, not encoded.
  Set(380, 3);
  EXPECT_EQ(Head(model).find("@FANU"), std::string::npos) << "a count that differs writes nothing";
}

// Replaces the model's commands to isolate the send time. Hour 9 and minute 5 are padded to two
// digits, giving 09:05.
TEST_F(FaxHeaderTest, DelayedSendHintOnAFaxDevice) {
  input_.fax = nullptr;
  YAML::Node source = SampleSource("ormix_mf_c4500");
  source["zolt_commands"] = YAML::Load(R"([{id: 1, item: 1800, command: "@SDTM="},
                                           {id: 2, item: 0, command: "%", argument: "code-built"}])");
  Model model(source);
  Set(1800, 1);
  Set(1801, 9);
  Set(1802, 5);
  EXPECT_EQ(Head(model), "\x1b%-12345X@SDTM=09:05\n");
}

}  // namespace
}  // namespace zolt_test

namespace zolt_test {
namespace {

using FaxDestinationItemsTest = ZoltTest;

// Copies a destination into the driver items and back and expects identical bytes, which works
// because unused field space is zero on both sides.
TEST_F(FaxDestinationItemsTest, TextsOfDifferentWidthsAreCopiedWithinBoundsOrRefused) {
  FaxAddressData d = Destination(u"0612345");
  d.commSetting = 1;
  d.boxNumber = 7;
  Put(d.boxPassword, u"1234");
  Put(d.fCode, u"F9");
  ASSERT_TRUE(zoltFax_DestinationToItems(&d, devmode_.data(), printerData_.data()));
  FaxAddressData back{};
  ASSERT_TRUE(zoltFax_DestinationFromItems(devmode_.data(), printerData_.data(), &back));
  EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);

  // Eight characters fit the record's 18 bytes but not the item's 10: nothing is written.
  const std::vector<BYTE> before = devmode_;
  Put(d.boxPassword, u"12345678");
  // This number would fit by itself. It is changed too, so that an unchanged devmode shows the
  // widths are checked before anything is copied.
  Put(d.number, u"999");
  EXPECT_FALSE(zoltFax_DestinationToItems(&d, devmode_.data(), printerData_.data()));
  EXPECT_EQ(devmode_, before);
}

}  // namespace
}  // namespace zolt_test

namespace zolt_test {
namespace {

using CoverSheetTest = ZoltTest;

// Lays out one sheet in each of two languages from the same destination and looks lines up by
// their text, since their order is not part of the check.
TEST_F(CoverSheetTest, LinesOfTheSheetByTableAndVariant) {
  FaxAddressData d = Destination(std::u16string(60, u'5'));
  Put(d.name, u"Erin");
  Put(d.company, u"Acme");
  CoverSheetSource source{};
  source.sendCount = u"3";
  source.nameHonorific = 1;
  source.fromName = u"Frank";
  // The call takes no capacity, so the array must have room for the largest sheet.
  std::vector<CoverSheetLine> lines(kCoverSheetMaxLines);
  int count = 0;
  ASSERT_TRUE(GetCoverSheetInfo(&d, u"Quarterly", u"line one\r\nline two", &source, lines.data(), &count));
  // Matches the whole text and returns the first hit. The pointer leads into lines, so its content
  // changes when the sheet is laid out again.
  auto find = [&](const std::u16string& text) -> const CoverSheetLine* {
    for (int i = 0; i < count; ++i) {
      if (std::u16string(lines[static_cast<size_t>(i)].text) == text) return &lines[static_cast<size_t>(i)];
    }
    return nullptr;
  };
  const CoverSheetLine* fax = find(std::u16string(60, u'5'));
  ASSERT_NE(fax, nullptr);
  EXPECT_EQ(fax->size, 101) << "a 60-byte fax number is set smaller";
  const CoverSheetLine* heading = find(u"FAX");
  ASSERT_NE(heading, nullptr);
  // The text width is 52.9, cut to 52, so the heading starts at 1698 to end at the right edge
  // 1750.
  EXPECT_EQ(heading->x, 1750 - static_cast<int>(100 * 0.1 * 0.35277777777777775 * 1.5 * 10)) << "right-aligned";
  ASSERT_NE(find(u"Sama"), nullptr) << "the name honorific follows the name";
  ASSERT_NE(find(u"3"), nullptr) << "the page count";
  const CoverSheetLine* second = find(u"line two");
  ASSERT_NE(second, nullptr);
  // Text after a line break becomes its own line, 49 units below the one before.
  EXPECT_EQ(second->y, 1744 + 49);
  ASSERT_NE(find(u"Frank"), nullptr);

  // The honorific stays switched on in the source, so its absence below comes from the language
  // alone.
  source.language = 1;
  d.numberKind = 1;
  ASSERT_TRUE(GetCoverSheetInfo(&d, u"", u"", &source, lines.data(), &count));
  EXPECT_NE(find(u"FACSIMILE"), nullptr);
  EXPECT_EQ(find(u"Sama"), nullptr) << "the Western sheet has no honorific line";
  EXPECT_EQ(find(std::u16string(60, u'5')), nullptr) << "no fax number for a short-dial destination";
}

}  // namespace
}  // namespace zolt_test

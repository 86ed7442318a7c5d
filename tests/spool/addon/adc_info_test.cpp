// The device's information as driver items: a scripted device against the colour model's query and
// tray-index records, and the rules that make tray items, in tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adc_fixture.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/adc_info.h"

namespace {

// The fixture scripts a complete device with two trays, and its tests turn that into driver items
// with AdcCtl_GetInfo, compare the option, tray and other lists, and release the result with
// AdcCtl_DelInfo. Further tests spoil one answer at a time and expect no information at all. The
// AdcTrayRules tests need no device: they feed tables straight to the helpers that choose a tray's
// paper, orientation and paper type and that evaluate the model's tray conditions. Device
// dimensions are in micrometres and item sizes in tenths of a millimetre, so 297000 becomes 2970.
class AdcInfoTest : public AdcPrinterTest {
 protected:
  void SetUp() override {
    AdcPrinterTest::SetUp();
    ScriptDevice();
  }
  // A device with its options installed and two trays reporting.
  void ScriptDevice() {
    // Ten bytes of a nine-character literal take in the terminator the compiler adds.
    Text("_QVZADC_NetworkAddress#0", std::string("192.0.2.7", 10));
    // The number after "#" is the index the client asks with; the hard disk is answered at index
    // 2, and the trays use 0 and 1. The second tray's 0xFFFFFFFF reads as -1, an unknown
    // dimension.
    const std::pair<const char*, DWORD> numbers[] = {
        {"DuplexModule#0", 1},   {"FinisherType#0", 2}, {"InTrayHCF#0", 1},  {"HardDisk#2", 1},
        {"PaperSizeGroupSetting#0", 2}, {"PrinterRomVersionMajor#0", 2}, {"PrinterRomVersionMinor#0", 5},
        {"PrinterRomVersionRevision#0", 0}, {"MemorySizeInMByte#0", 512},   {"FaxMemoryMB#0", 20},  {"PageCounter#0", 999}, {"NumberOfInputTray#0", 2},
        {"InputTrayIndex#0", 2}, {"InputTrayMediaDirection#0", 1}, {"InputTrayMediaDimFeedDirChosen#0", 297000},
        {"InputTrayMediaDimXFeedDirChosen#0", 210000}, {"InputTrayIndex#1", 4}, {"InputTrayMediaDirection#1", 2},
        {"InputTrayMediaDimFeedDirChosen#1", 0xFFFFFFFFu}, {"InputTrayMediaDimXFeedDirChosen#1", 0xFFFFFFFFu}};
    for (const auto& [name, value] : numbers) Number(name, value);
    Text("InputTrayMediaType#0", std::string("Plain paper", 12));
    Text("InputTrayMediaType#1", std::string("Recycled paper", 15));
  }
  // Keeps only id and value, so type and size go unchecked unless a test looks at them itself.
  static std::vector<std::pair<DDMID, ULONG_PTR>> Items(const AdcItem* items, DWORD count) {
    std::vector<std::pair<DDMID, ULONG_PTR>> out;
    for (DWORD i = 0; i < count; ++i) out.emplace_back(items[i].id, items[i].value);
    return out;
  }
  int Get(AdcInfo** info, BOOL faxMemory = TRUE) {
    // One user paper of 100 by 150 mm; the 1 in the call below is the length of this array.
    const AdcUserPaper users[] = {{262, 1000, 1500}};
    return AdcCtl_GetInfo(nullptr, ddd_, u"LPT1:", u"MF-C4500", 1, users, faxMemory, info);
  }
};

using ItemValues = std::vector<std::pair<DDMID, ULONG_PTR>>;

TEST_F(AdcInfoTest, ScriptedDeviceGivesOptionTrayAndOtherItems) {
  AdcInfo* info = nullptr;
  ASSERT_EQ(Get(&info), 1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->network->id, 0x2011);
  // A text item carries a pointer in its integer value, so the text must be read before
  // AdcCtl_DelInfo.
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(info->network->value)), u"192.0.2.7");
  EXPECT_EQ(Items(info->options, info->optionCount),
            (ItemValues{{0x1001, 1}, {0x1002, 1}, {0x1003, 1}, {0x1005, 1}, {0x1104, 1}}));
  // ROM 2.5.0 lies below the second threshold; 20 MB of fax memory reaches the 32 MB row; the page
  // counter is asked for but not kept.
  EXPECT_EQ(Items(info->others, info->otherCount), (ItemValues{{0x1101, 2}, {0x1102, 2}, {0x1103, 1}, {0x1105, 0}}));
  ASSERT_EQ(info->trayCount, 30u);  // six slots for each of the model's five trays
  // Each tray gives five items here: paper, width, length, orientation and paper type. Tray index
  // 2 starts at 0x1801 and index 4 at 0x1804. The second tray has no known size, so it gets paper
  // 273 with zero width and length.
  const ItemValues trays = Items(info->trays, 10);
  EXPECT_EQ(trays, (ItemValues{{0x1801, 9},
                               {0x182E, 2100},
                               {0x183D, 2970},
                               {0x1810, 1},
                               {0x181F, 1},
                               {0x1804, 273},
                               {0x1831, 0},
                               {0x1840, 0},
                               {0x1813, 2},
                               {0x1822, 2}}));
  // Items are packed at the front; the remaining 20 slots keep id 0.
  for (DWORD i = 10; i < info->trayCount; ++i) EXPECT_EQ(info->trays[i].id, 0) << i;
  EXPECT_EQ(info->trays[0].type, 3);
  EXPECT_EQ(info->trays[0].size, 2u);
  EXPECT_EQ(AdcCtl_DelInfo(info), 1);
  EXPECT_EQ(AdcCtl_DelInfo(nullptr), 0);
}

TEST_F(AdcInfoTest, WithoutFaxMemoryAQueryCarryingOnlyThatFlagGivesNoItem) {
  AdcInfo* info = nullptr;
  ASSERT_EQ(Get(&info, FALSE), 1);
  // Only 0x1103 disappears compared with the full run; the call still succeeds and the options
  // stay the same.
  EXPECT_EQ(Items(info->others, info->otherCount), (ItemValues{{0x1101, 2}, {0x1102, 2}, {0x1105, 0}}));
  EXPECT_EQ(Items(info->options, info->optionCount),
            (ItemValues{{0x1001, 1}, {0x1002, 1}, {0x1003, 1}, {0x1005, 1}, {0x1104, 1}}));
  EXPECT_EQ(AdcCtl_DelInfo(info), 1);
}

TEST_F(AdcInfoTest, OddDeviceAnswersGiveNoInformation) {
  struct Case {
    const char* what;
    const char* name;
    DWORD number;
    const char* text;
  };
  // The third case claims three trays while only indexes 0 and 1 are scripted, so the information
  // fails as a whole instead of returning the two good trays.
  const Case cases[] = {
      {"negative tray count", "NumberOfInputTray#0", 0xFFFFFFFFu, nullptr},
      {"huge tray count", "NumberOfInputTray#0", 100000, nullptr},
      {"a tray that does not answer", "NumberOfInputTray#0", 3, nullptr},
      {"media text without its end", "InputTrayMediaType#0", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes all good values again before the next bad one, so each case has a single fault.
    ScriptDevice();
    // A non-null text only selects this branch. What gets written is 256 letters without a
    // terminator.
    if (c.text != nullptr) {
      Text(c.name, std::string(256, 'P'));
    } else {
      Number(c.name, c.number);
    }
    // Starts from a junk pointer, so finding null afterwards proves that a failed call clears the
    // output.
    AdcInfo* info = reinterpret_cast<AdcInfo*>(0x1);
    EXPECT_EQ(Get(&info), 0);
    EXPECT_EQ(info, nullptr);
  }
}

// The tray points into the caller's vector, which must therefore outlive it and must not grow.
DddTrayData Tray(std::vector<WORD>& papers, DddPoint lower, DddPoint upper) {
  DddTrayData tray{};
  tray.papers = {static_cast<WORD>(papers.size()), papers.data()};
  tray.lower = lower;
  tray.upper = upper;
  return tray;
}

TEST(AdcTrayRules, PaperOfTheReportedDimensions) {
  // Papers 9 and 262 have the same dimensions and the cassette lists both; the exact case expects
  // 9, the earlier entry.
  const std::vector<AdcPaper> papers = {{9, {2100, 2970}}, {11, {1480, 2100}}, {262, {2100, 2970}}};
  std::vector<WORD> listed = {9, 262}, withoutA5 = {9};
  const DddTrayData cassette = Tray(listed, {1480, 2100}, {2970, 4200});
  const DddTrayData small = Tray(withoutA5, {1000, 1000}, {1500, 2200});
  const std::vector<AdcUserPaper> users = {{263, 1500, 2000}};
  const struct {
    const char* what;
    const DddTrayData* tray;
    LONG feed, cross;
    WORD paper, width, length;
  } cases[] = {
      {"exact", &cassette, 297000, 210000, 9, 2100, 2970},
      {"within 1 mm", &cassette, 297600, 210800, 9, 2108, 2976},
      {"too far, fits the tray", &cassette, 299000, 212000, 275, 2120, 2990},
      {"unknown size", &cassette, -1, 210000, 273, 0, 0},
      {"the tray does not list it", &small, 210000, 148000, 275, 1480, 2100},
      {"a user size", &small, 200500, 149500, 263, 1495, 2005},
      {"fits nowhere", &small, 400000, 300000, 273, 3000, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from 1 shows that the zeros for an unknown size are really written.
    WORD width = 1, length = 1;
    EXPECT_EQ(local_MatchTrayPaper(papers, *c.tray, users, c.feed, c.cross, &width, &length), c.paper);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(length, c.length);
  }
}

TEST(AdcTrayRules, OrientationAndPaperType) {
  // With code 1 the dimensions matter: 297000 by 210000 gives 1 and the swapped pair gives 2,
  // while setting the flag turns the first into 2. Codes 2, 3 and 7 give an answer even with zero
  // dimensions.
  EXPECT_EQ(local_TrayOrientation(1, 297000, 210000, true), 2);
  EXPECT_EQ(local_TrayOrientation(1, 297000, 210000, false), 1);
  EXPECT_EQ(local_TrayOrientation(1, 210000, 297000, false), 2);
  EXPECT_EQ(local_TrayOrientation(2, 0, 0, false), 2);
  EXPECT_EQ(local_TrayOrientation(3, 0, 0, false), 1);
  EXPECT_EQ(local_TrayOrientation(7, 0, 0, true), 1);
  const std::vector<std::pair<WORD, std::u16string>> types = {{1, u"Plain paper"}, {13, u"User type 1"}};
  const struct {
    const char16_t* media;
    WORD type;
    const char16_t* name;
  } cases[] = {{u"Plain paper", 1, u""},
               {u"User type 1(Glossy)", 13, u"Glossy"},
               {u"User type 1(Glossy", 28, u""},
               {u"User type 1", 13, u""},
               {u"Plain paper(x)", 28, u""},
               {u"", 28, u""}};
  for (const auto& c : cases) {
    std::u16string name;
    EXPECT_EQ(local_TrayPaperType(types, c.media, &name), c.type);
    EXPECT_EQ(name, c.name);
  }
  // One byte for each part, highest first, so that versions compare as plain numbers.
  EXPECT_EQ(local_PackRomVersion(2, 5, 0), 0x020500);
}

TEST(AdcTrayRules, TrayIndexConditionGroups) {
  DWORD one = 1, two = 2, wide = 1;
  WORD narrow = 1;
  // Stores the value's address, so the variables it points to must live until the loop has
  // finished.
  auto condition = [](BYTE code, DDMID id, BYTE type, WORD size, void* value, BYTE join) {
    return DddCondition{DddItem{0, code, id, DddValue{type, size, value, 1, 0}}, join};
  };
  const std::vector<AdcItem> options = {{0x1002, 8, 1, 2}, {0x1003, 1, 4, 1}};
  struct Case {
    const char* what;
    std::vector<DddCondition> conditions;
    // 1 when the conditions hold, 0 when they do not, -1 when the record cannot be evaluated.
    int holds;
  };
  BYTE finisher1 = 1, finisher2 = 2;
  // The options hold 0x1002 = 2 and 0x1003 = 1. In the alternative chain, 2 fails against 1, but
  // join 2 lets the comparison with 2 succeed. In the next case 1 fails against 2, join 3 starts a
  // new group, and code 5 holds for 2 against 1. Mismatched types or sizes, unusable codes and ids
  // missing from the options give -1 rather than 0.
  const Case cases[] = {
      {"no conditions", {}, 1},
      {"one that holds", {condition(1, 0x1003, 1, 4, &one, 0)}, 1},
      {"an alternative chain", {condition(1, 0x1002, 8, 1, &finisher1, 2), condition(1, 0x1002, 8, 1, &finisher2, 0)}, 1},
      {"a failing group, then one that holds",
       {condition(1, 0x1003, 1, 4, &two, 3), condition(5, 0x1002, 8, 1, &finisher1, 0)}, 1},
      {"every group fails", {condition(2, 0x1003, 1, 4, &one, 4), condition(3, 0x1002, 8, 1, &finisher1, 0)}, 0},
      {"a type that differs", {condition(1, 0x1002, 5, 4, &wide, 0)}, -1},
      {"a size that does not fit", {condition(1, 0x1003, 1, 2, &narrow, 0)}, -1},
      {"code 9", {condition(9, 0x1003, 1, 4, &one, 0)}, -1},
      {"code 13", {condition(13, 0x1003, 1, 4, &one, 0)}, -1},
      {"a flag compared by size", {condition(3, 0x1003, 1, 4, &one, 0)}, -1},
      {"an item not asked", {condition(1, 0x1005, 1, 4, &one, 0)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record takes a pointer to modifiable conditions, so it gets a copy of the constant
    // table's entry.
    std::vector<DddCondition> conditions = c.conditions;
    DddTrayIndexData record{};
    record.conditions = {static_cast<WORD>(conditions.size()), conditions.empty() ? nullptr : conditions.data()};
    EXPECT_EQ(local_TrayIndexHolds(record, options), c.holds);
  }
}

}  // namespace

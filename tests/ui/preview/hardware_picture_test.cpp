/*
 * Checks which hardware pictures are shown for a set of conditions and how the shown ones are
 * stacked into a layer. RecordShown walks a record's conditions through an evaluator callback,
 * CompareCondition compares a stored value with a setting, and bmp_MakeLayerHardware applies the
 * walk to a list of records and adds a part for those that pass. The callback here answers from a
 * table and logs the items it was asked for, so the tests can also see where the walk stopped.
 */
#include "hardware_picture.h"
#include "preview_fixture.h"

#include <cstring>
#include <map>
#include <string>

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::HwCondition;

// The link says what follows a condition: 0 and 2 join it to the next one, 3 closes its group.
constexpr std::uint8_t AND = 0, OR = 2, END = 3;

HwCondition On(DWORD item, std::uint8_t link, std::uint8_t relation = 0) { return {item, relation, link, {}}; }

// Items 0x1001.. hold when listed true; 0x1100 cannot be read.
struct Evaluator {
  std::map<DWORD, bool> holds;
  std::vector<DWORD> asked;
  // Returns 0 when the condition holds, 1 when it fails and -1 when the item cannot be read. Items
  // missing from the table count as failing, because operator[] adds them as false.
  int operator()(const HwCondition& c) {
    asked.push_back(c.item);
    if (c.item == 0x1100) return -1;
    return holds[c.item] ? 0 : 1;
  }
};

TEST(HardwareConditions, WalkFollowsAndOrAndGroupEnds) {
  struct Case {
    const char* what;
    std::vector<HwCondition> conditions;
    std::map<DWORD, bool> holds;
    // Holds a bool for a decided record, or a BmpResult when a setting could not be read, so that
    // an error is not mistaken for "not shown".
    std::variant<bool, BmpResult> shown;
    std::size_t evaluated;
  };
  // A failure under AND skips to the condition after the group's END: in "A and B, then C", A
  // fails, B is never asked and C decides, two evaluations. With no END to skip to, the walk
  // simply goes on to the next condition. A condition that holds before OR or END shows the record
  // at once.
  const Case cases[] = {
      {"no conditions", {}, {}, true, 0},
      {"A and B, B fails", {On(0x1001, AND), On(0x1002, END)}, {{0x1001, true}}, false, 2},
      {"A or B or C, A holds", {On(0x1001, OR), On(0x1002, OR), On(0x1003, END)}, {{0x1001, true}}, true, 1},
      {"A and B, then C", {On(0x1001, AND), On(0x1002, END), On(0x1003, END)}, {{0x1003, true}}, true, 2},
      {"list ending in OR, held", {On(0x1001, OR)}, {{0x1001, true}}, true, 1},
      {"list ending in OR, failing", {On(0x1001, AND), On(0x1002, OR)}, {{0x1001, true}}, false, 2},
      {"A fails with no group end", {On(0x1001, AND), On(0x1002, AND)}, {{0x1002, true}}, true, 2},
      {"unreadable item", {On(0x1100, END)}, {}, BmpResult::kSettingUnread, 1},
      {"document item on the option page", {On(0x10E, END)}, {{0x10E, true}}, false, 0},
  };
  for (const Case& c : cases) {
    Evaluator evaluator{c.holds, {}};
    // Passed by reference so that the asked list fills in this evaluator and not in a copy.
    const auto shown = kvt::preview::RecordShown(c.conditions, 1310, 0, std::ref(evaluator));
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(evaluator.asked.size(), c.evaluated) << c.what;
  }
  EXPECT_FALSE(kvt::preview::CheckOptionFuncID(On(0x1012, END), 1187, 0x100000));
  EXPECT_TRUE(kvt::preview::CheckOptionFuncID(On(0x1012, END), 1187, 0));
  EXPECT_TRUE(kvt::preview::CheckOptionFuncID(On(0x1403, END), 1310, 0));
}

std::vector<BYTE> Bytes(const std::u16string& text, std::size_t units) {
  // Zero filling gives the text a terminator only when units exceeds its length: "Finisher" has 8
  // characters, so 9 units end it and 8 do not.
  std::vector<BYTE> out(units * 2, 0);
  std::memcpy(out.data(), text.data(), std::min(text.size(), units) * 2);
  return out;
}

TEST(HardwareConditions, ValuesCompareByTypeWithinBounds) {
  HwCondition c{0x1001, 0, END, {5, 0, 0, 0}};
  const std::vector<BYTE> five = {5, 0, 0, 0}, six = {6, 0, 0, 0};
  // As with the evaluator, 0 means the condition holds and 1 that it does not. Types 1 and 4 both
  // take the four-byte values here, and type 6 is text.
  EXPECT_EQ(kvt::preview::CompareCondition(c, {1, five}), 0);
  EXPECT_EQ(kvt::preview::CompareCondition(c, {4, six}), 1);
  EXPECT_EQ(kvt::preview::CompareCondition(c, {2, std::span<const BYTE>(six.data(), 1)}), 1);  // too short
  c.relation = 2;
  EXPECT_EQ(kvt::preview::CompareCondition(c, {4, six}), 0);
  EXPECT_EQ(kvt::preview::CompareCondition(c, {7, six}), 1);  // another type never holds
  HwCondition text{0x1001, 0, END, Bytes(u"Finisher", 9)};
  EXPECT_EQ(kvt::preview::CompareCondition(text, {6, Bytes(u"Finisher", 9)}), 0);
  // The longer text begins with the wanted one, so a comparison of the shorter length only would
  // wrongly match.
  EXPECT_EQ(kvt::preview::CompareCondition(text, {6, Bytes(u"Finisher A", 11)}), 1);
  // An unterminated string ends with its bytes.
  EXPECT_EQ(kvt::preview::CompareCondition(text, {6, Bytes(u"Finisher", 8)}), 0);
}

TEST_F(PreviewTest, ShownRecordsStackInOrder) {
  std::vector<std::vector<BYTE>> images;
  for (int i = 0; i < 13; ++i) images.push_back(MakeDib(1, 1, 24, {}, {static_cast<BYTE>(i), 0, 0, 0}));
  std::vector<kvt::preview::HwImageRecord> records;
  for (int i = 0; i < 13; ++i) {
    std::vector<HwCondition> conditions;
    if (i == 5) conditions.push_back(On(0x1002, END));  // not shown
    records.push_back({conditions, static_cast<std::uint16_t>(i), 0, images[static_cast<std::size_t>(i)]});
  }
  auto lying = MakeDib(1, 1, 24, {}, {0, 0, 0, 0});
  // The header now claims far more pixels than the record has. Such a record is left out, and the
  // layer still succeeds.
  HeaderOf(lying).biWidth = 5000;
  records.push_back({{}, 99, 0, lying});
  Evaluator evaluator{};
  kvt::preview::UiPalette palette;
  kvt::preview::UiLayer layer;
  ASSERT_EQ(kvt::preview::bmp_MakeLayerHardware(nullptr, records, 1187, 0, std::ref(evaluator), palette, layer),
            BmpResult::kDone);
  ASSERT_EQ(layer.Parts().size(), 12u);
  // Of 13 good records number 5 is hidden, leaving 12 parts. Part 5 is therefore record 6, with x
  // = 6, and part 11 is record 12.
  EXPECT_EQ(layer.Parts()[5].x, 6);
  EXPECT_EQ(kvt::test::InspectBitmap(layer.Parts()[11].bitmap)->At(0, 0), 12u);  // blue 12

  records.push_back({{On(0x1100, END)}, 0, 0, images[0]});
  kvt::preview::UiLayer failed;
  EXPECT_EQ(kvt::preview::bmp_MakeLayerHardware(nullptr, records, 1187, 0, std::ref(evaluator), palette, failed),
            BmpResult::kSettingUnread);
  // The unreadable record comes last, after twelve that can be shown, yet the layer must be empty:
  // a failure leaves no partial picture.
  EXPECT_TRUE(failed.Parts().empty());
}

}  // namespace
}  // namespace kvt::previewtest

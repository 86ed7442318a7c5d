// Medium-size and tray-level conversions, and the address texts devices are chosen by.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "devmgmt/address_text.h"
#include "devmgmt/medium_size.h"

namespace {

using namespace kvt::devmgmt;

TEST(MediumSizeTest, DimensionsToCodeAndDirection) {
  struct Case {
    int32_t unit, feed, cross, code, direction;
  } cases[] = {
      {4, 241300, 104800, 10017, 3},  // the earlier row wins over 104775 x 241300
      {4, 297000, 210000, 25, 3},
      {4, 210000, 297000, 25, 2},
      {4, 211999, 295001, 25, 2},     // inside the tolerance
      {4, 212001, 297000, 10000, 1},  // just outside it
      {4, 1456000, 1030000, 81, 3},   // JIS B0
      {4, 482600, 330200, 10024, 3},
      {3, 297000, 210000, 10000, 1},  // not micrometres
      {4, -1, 210000, 10000, 1},
      {4, INT32_MAX, INT32_MIN, 10000, 1},
  };
  for (const Case& c : cases) {
    int32_t code = 10000, direction = 1;
    MediaDimensionToMediumSize(c.unit, c.feed, c.cross, &code, &direction);
    EXPECT_EQ(code, c.code) << c.feed << " x " << c.cross;
    EXPECT_EQ(direction, c.direction) << c.feed << " x " << c.cross;
  }
  EXPECT_EQ(MediumSizeTable().size(), 81u);
}

// Every row of the size table, by its exact sides, in both feed directions. Three rows are shadowed
// by an earlier one within the tolerance: row 6 by row 5, JIS B9 and B10 by ISO B9 and B10.
TEST(MediumSizeTest, EveryRowIsFoundByItsSides) {
  struct Row {
    int32_t short_side, long_side, code;
  };
  std::vector<Row> rows = {
      {215900, 279400, 1},     {215900, 355600, 2},     {254000, 330200, 3},     {228600, 304800, 4},
      {104800, 241300, 10017}, {104775, 241300, 10017}, {177800, 228600, 6},     {228600, 279400, 7},
      {254000, 355600, 8},     {152400, 228600, 10},    {254000, 381000, 11},    {98400, 190500, 12},
      {431800, 558800, 15},    {558800, 863600, 16},    {863600, 1117600, 17},   {110000, 220000, 70},
      {279400, 431800, 10001}, {215900, 330200, 10002}, {100000, 148000, 10003}, {267000, 388000, 10005},
      {194000, 267000, 10006}, {140000, 215900, 10007}, {203200, 254000, 10008}, {304800, 457200, 10009},
      {304800, 482600, 10010}, {320000, 457200, 10011}, {320000, 450000, 10012}, {120000, 235000, 10013},
      {184200, 266700, 10014}, {270000, 390000, 10015}, {195000, 270000, 10016}, {223000, 297000, 10018},
      {226000, 310000, 10019}, {328000, 453000, 10020}, {148000, 200000, 10021}, {320000, 487700, 10022},
      {330200, 457200, 10023}, {330200, 482600, 10024}, {215000, 351000, 10025},
  };
  // The standard series in whole millimetres: ISO A0-A10, B0-B10, C0-C8 and JIS B0-B10.
  const struct {
    int32_t first_code;
    std::vector<std::pair<int32_t, int32_t>> sides;
  } series[] = {
      {21, {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}, {148, 210}, {105, 148}, {74, 105},
            {52, 74}, {37, 52}, {26, 37}}},
      {41, {{1000, 1414}, {707, 1000}, {500, 707}, {353, 500}, {250, 353}, {176, 250}, {125, 176}, {88, 125},
            {62, 88}, {44, 62}, {31, 44}}},
      {61, {{917, 1297}, {648, 917}, {458, 648}, {324, 458}, {229, 324}, {162, 229}, {114, 162}, {81, 114},
            {57, 81}}},
      {81, {{1030, 1456}, {728, 1030}, {515, 728}, {364, 515}, {257, 364}, {182, 257}, {128, 182}, {91, 128},
            {64, 91}, {45, 64}, {32, 45}}},
  };
  for (const auto& s : series) {
    int32_t code = s.first_code;
    for (const auto& [short_mm, long_mm] : s.sides) rows.push_back({short_mm * 1000, long_mm * 1000, code++});
  }
  ASSERT_EQ(rows.size(), MediumSizeTable().size());
  // JIS B9 and B10 lie within the tolerance of ISO B9 and B10, which come first.
  rows[rows.size() - 2].code = 50;
  rows[rows.size() - 1].code = 51;
  for (const Row& r : rows) {
    int32_t code = 10000, direction = 1;
    MediaDimensionToMediumSize(4, r.long_side, r.short_side, &code, &direction);
    EXPECT_EQ(code, r.code) << r.short_side << " x " << r.long_side;
    EXPECT_EQ(direction, 3);
    MediaDimensionToMediumSize(4, r.short_side, r.long_side, &code, &direction);
    EXPECT_EQ(code, r.code) << r.short_side << " x " << r.long_side;
    EXPECT_EQ(direction, 2);
  }
}

TEST(MediumSizeTest, LevelToPercent) {
  struct Case {
    int32_t unit, maximum, level, capacity, percent;
  } cases[] = {
      {8, 250, 37, 250, 15}, {8, 250, -3, 250, -1}, {8, 0, 10, 0, -1},    {8, -2, 10, -2, -1},
      {7, 250, 37, -1, -1},  {8, 500, 500, 500, 100}, {8, 1, INT32_MAX, 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    int32_t capacity = -1, percent = -1;
    ConvertMediumLevel(c.unit, c.maximum, c.level, &capacity, &percent);
    EXPECT_EQ(capacity, c.capacity) << c.level << "/" << c.maximum;
    EXPECT_EQ(percent, c.percent) << c.level << "/" << c.maximum;
  }
}

TEST(AddressTextTest, KindsOfAddress) {
  struct Case {
    const char* text;
    AddressKind kind;
  } cases[] = {
      {"192.168.0.1", kIpv4Address},  {"127.0.0.5:16100", kIpv4Address},  // text after the last field
      {"10.0.0.300", kNoAddress},     {"10.0.0", kNoAddress},
      {"-1.0.0.1", kNoAddress},       {"0000000A:00000000000B", kIpxAddress},
      {"0000000A-00000000000B", kNoAddress}, {"", kNoAddress},
      {nullptr, kNoAddress},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAddressKind(c.text), c.kind) << (c.text ? c.text : "(null)");
}

}  // namespace

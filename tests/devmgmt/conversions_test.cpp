// Medium-size and tray-level conversions, and the address texts devices are chosen by.
#include <gtest/gtest.h>

#include <climits>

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

// A favourite stored by an older driver: its devmode is converted and the non-device bytes stored
// after it overlay the default non-device part, which keeps its current structure version.
#include "core/devmode/kvtdevmode.h"
#include "fav_fixture.h"
#include "favourites/fav_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kvt::test {
namespace {

constexpr DDMID kNonDevVersion = 0x0701, kFirstInsertPosition = 0x072A;
constexpr DWORD kInsertPositionOffset = 3152;  // inside the non-device part

// A stored favourite of structure version 0x5002 (public part and 2480 private bytes) followed by a
// non-device tail of tailBytes with one insert position set.
std::vector<BYTE> OlderFavourite(const BYTE* current, DWORD tailBytes, WORD insertPosition) {
  constexpr DWORD kPrivateBytes = 2700 - 220;
  std::vector<BYTE> bytes(220 + kPrivateBytes + tailBytes);
  const WORD specVersion = 0x0401, size = 220, extra = kPrivateBytes, structVersion = 0x5002, driver = 0x1000;
  std::memcpy(bytes.data() + 64, &specVersion, 2);
  std::memcpy(bytes.data() + 68, &size, 2);
  std::memcpy(bytes.data() + 70, &extra, 2);
  std::memcpy(bytes.data() + 220, &structVersion, 2);
  std::memcpy(bytes.data() + 222, &driver, 2);
  std::memcpy(bytes.data() + 224, current + 224, 64);  // the model name
  if (tailBytes >= kInsertPositionOffset + 2) {
    std::memcpy(bytes.data() + 220 + kPrivateBytes + kInsertPositionOffset, &insertPosition, 2);
  }
  return bytes;
}

TEST_F(FavouritesTest, AnOlderStoredFavouriteKeepsItsNonDeviceBytesOverTheDefaults) {
  const BYTE* model = reinterpret_cast<const BYTE*>(current());
  const ULONG_PTR defaultVersion = Item(current(), kNonDevVersion);
  struct Case {
    DWORD tail;
    int result;
    ULONG_PTR insertPosition;
  };
  const Case cases[] = {
      {kInsertPositionOffset + 2, kDmConverted, 7},  // the overlay reaches the insert position
      {16, kDmConverted, 0},                          // a short tail leaves the defaults after it
      {kNonDevDatSize, kDmConverted, 7},              // a whole non-device part
      {kNonDevDatSize + 2, kDmFailed, 0},             // more than the non-device part holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const std::vector<BYTE> stored = OlderFavourite(model, c.tail, 7);
    std::vector<BYTE> out(kDevmodeLongSize, 0xEE);
    const int result = UpgradeUserSelDevmode(printer_, stored.data(), static_cast<DWORD>(stored.size()),
                                             reinterpret_cast<KVTDEVMODE*>(out.data()));
    ASSERT_EQ(result, c.result);
    if (result != kDmConverted) continue;
    EXPECT_EQ(Item(out.data(), kFirstInsertPosition), c.insertPosition);
    EXPECT_EQ(Item(out.data(), kNonDevVersion), defaultVersion);  // reset, whatever the tail held
  }
}

}  // namespace
}  // namespace kvt::test

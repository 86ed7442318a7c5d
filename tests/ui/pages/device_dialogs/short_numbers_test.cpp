// The relay short-number list's rules.
#include "fax/device_dialogs/short_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the scanner over a table of texts and expected verdicts. The cases fix where the special
// characters may stand: # only before a digit from 1 to 9, * only after a digit. A zero needs a
// second character other than zero, so 01 and 0* pass while 0 and 00 do not.
TEST(ShortNumbers, EntriesOfOneOrTwoCharactersSeparatedByCommas) {
  std::u16string twenty, twentyOne;
  // Builds twenty entries, the most accepted; repeated numbers are allowed but still count. One
  // more entry gives kTooMany.
  for (int i = 0; i < 20; ++i) twenty += i == 0 ? u"1" : u",1";
  twentyOne = twenty + u",2";
  const struct {
    std::u16string text;
    ShortNumberScan expected;
  } cases[] = {
      {u"1,22,#3", ShortNumberScan::kAccepted},
      {u"0*,1*", ShortNumberScan::kAccepted},
      {u"5,", ShortNumberScan::kAccepted},  // a trailing comma
      {u"", ShortNumberScan::kAccepted},
      {u"01", ShortNumberScan::kAccepted},
      {twenty, ShortNumberScan::kAccepted},
      {u"123", ShortNumberScan::kBadEntry},
      {u"#", ShortNumberScan::kBadEntry},
      {u"#0", ShortNumberScan::kBadEntry},
      {u"##1", ShortNumberScan::kBadEntry},
      {u"1#", ShortNumberScan::kBadEntry},
      {u"0", ShortNumberScan::kBadEntry},
      {u"0,1", ShortNumberScan::kBadEntry},
      {u"00", ShortNumberScan::kBadEntry},
      {u"1,,2", ShortNumberScan::kBadEntry},
      {u",1", ShortNumberScan::kBadEntry},
      {u"*1", ShortNumberScan::kBadEntry},
      {twentyOne, ShortNumberScan::kTooMany},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uiScanShortNumbers(c.text.c_str()), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace

// Sizes as typed into and shown by the user-defined paper dialog.
#include "pages/device_dialogs/user_paper_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A typed text, its unit and the whole number it must become: tenths of a millimetre or hundredths
// of an inch, with -1 for refused text.
struct ParseCase {
  std::u16string text;
  SHORT unit;
  LONG expected;
};

TEST(UserPaperValues, TypedSizesAreReadInTheirUnitsAndBadTextIsRefused) {
  // The large values guard the overflow check. 214748364.7 mm is 2147483647 tenths, the largest
  // LONG, and one tenth more is refused. 42949673 inches would be 4294967300 hundredths, which
  // wraps to 4 in 32 bits and would pass for a real size.
  const ParseCase cases[] = {
      {u"100.0", USP_UNIT_MM, 1000},
      {u"148", USP_UNIT_MM, 1480},
      {u"148.", USP_UNIT_MM, 1480},
      {u".5", USP_UNIT_MM, 5},
      {u"12.34", USP_UNIT_MM, -1},  // two decimals in millimetres
      {u"3.94", USP_UNIT_INCH, 394},
      {u"3.9", USP_UNIT_INCH, 390},
      {u"3.945", USP_UNIT_INCH, -1},  // three decimals in inches
      {u"1.2.3", USP_UNIT_MM, -1},
      {u"-5", USP_UNIT_MM, -1},
      {u"1e3", USP_UNIT_MM, -1},
      {u"", USP_UNIT_MM, -1},
      {u"214748364.7", USP_UNIT_MM, 2147483647},
      {u"214748364.8", USP_UNIT_MM, -1},
      {u"1234567890123456789012345678901234567890", USP_UNIT_MM, -1},  // never a wrapped number
      {u"42949673", USP_UNIT_INCH, -1},  // fits 32 bits only before the two decimals are added
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(uiGetDefineValue(c.text.c_str(), c.unit), c.expected) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_EQ(uiGetDefineValue(nullptr, USP_UNIT_MM), -1);
}

TEST(UserPaperValues, SizesAreShownWithTheUnitsDecimalsAndReadBack) {
  WCHAR text[USP_VALUE_CHARS] = {};
  ASSERT_TRUE(uiSetDefineValue(1480, USP_UNIT_MM, text, USP_VALUE_CHARS));
  EXPECT_EQ(std::u16string(text), u"148.0");
  ASSERT_TRUE(uiSetDefineValue(394, USP_UNIT_INCH, text, USP_VALUE_CHARS));
  EXPECT_EQ(std::u16string(text), u"3.94");
  // Values below one whole unit get a leading zero and keep both decimals.
  ASSERT_TRUE(uiSetDefineValue(5, USP_UNIT_INCH, text, USP_VALUE_CHARS));
  EXPECT_EQ(std::u16string(text), u"0.05");
  // The largest LONG must fit a buffer of USP_VALUE_CHARS and read back unchanged.
  ASSERT_TRUE(uiSetDefineValue(2147483647, USP_UNIT_MM, text, USP_VALUE_CHARS));
  EXPECT_EQ(uiGetDefineValue(text, USP_UNIT_MM), 2147483647);
  EXPECT_FALSE(uiSetDefineValue(1480, USP_UNIT_MM, text, 5));  // "148.0" needs 6 with its end
  // Negative sizes are not shown; -1 is also what the parser returns for refused text.
  EXPECT_FALSE(uiSetDefineValue(-1, USP_UNIT_MM, text, USP_VALUE_CHARS));
}

}  // namespace

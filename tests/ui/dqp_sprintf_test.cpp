// The error-text formatter: expansions, the needed length, and buffers of 0 and 1 characters.
#include "exports/dqp_sprintf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null string argument prints as one space, an unknown conversion such as %q keeps its letter
// but loses the percent sign, and a lone percent sign at the end stays. The return value leaves
// out the terminator and the needed length counts it, hence 21 and 22.
TEST(DqpSprintf, ExpandsItsConversions) {
  WCHAR buffer[64] = {};
  DWORD needed = 0;
  EXPECT_EQ(DQPsprintf(nullptr, buffer, 64, &needed, u"%s|%s|%d|%u|%x|%X|%c|%q|%", u"ab", nullptr, -5, 7u, 255u,
                       255u, u'Z'),
            21u);
  EXPECT_EQ(std::u16string(buffer), u"ab| |-5|7|ff|FF|Z|q|%");
  EXPECT_EQ(needed, 22u);
}

TEST(DqpSprintf, ShortBuffersKeepTheNeededLength) {
  const std::u16string text = u"Invalid DEVMODE structure.";
  struct Case {
    DWORD length;
    bool withBuffer;
    DWORD written;
  } cases[] = {{0, true, 0}, {1, true, 0}, {10, true, 9}, {27, true, 26}, {64, false, 0}};
  for (const Case& c : cases) {
    WCHAR buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'-');
    DWORD needed = 0;
    EXPECT_EQ(DQPsprintf(nullptr, c.withBuffer ? buffer : nullptr, c.length, &needed, text.c_str()), c.written);
    EXPECT_EQ(needed, 27u) << c.length;
    if (c.withBuffer && c.length > 0) {
      // The dashes filled in beforehand reveal a missing terminator: length 10 must give nine
      // characters plus the terminator, length 1 the terminator alone.
      EXPECT_EQ(std::u16string(buffer), text.substr(0, c.written)) << c.length;
    } else {
      EXPECT_EQ(buffer[0], u'-') << c.length;
    }
  }
}

}  // namespace

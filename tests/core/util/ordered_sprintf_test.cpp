#include "core/util/ordered_sprintf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Format(DWORD maxLength, const char16_t* format, std::vector<OrderedArg> args) {
  WCHAR out[256];
  std::fill(std::begin(out), std::end(out), u'?');
  const INT length = OrderedVSprintf(out, maxLength, format, args);
  EXPECT_EQ(static_cast<size_t>(length), std::u16string(out).size()) << "answer is not the output's length";
  return out;
}

TEST(OrderedSprintf, PositionalInserts) {
  struct Case {
    const char16_t* format;
    std::vector<OrderedArg> args;
    std::u16string expected;
  } cases[] = {
      {u"%2s owns %1s", {u"A", u"B"}, u"B owns A"},
      {u"%s and %s", {u"A", u"B"}, u"A and B"},
      {u"100%% %d", {7}, u"100% 7"},
      {u"%3s", {u"A"}, u"%3s"},  // numbered above the count of placeholders: printed as written
      {u"%S%s", {u"A", u"B"}, u"B"},
      {u"%1d/%2D/%3d", {-12, 99, 2147483647}, u"-12//2147483647"},
      {u"%d", {static_cast<INT>(0x80000000u)}, u"-2147483648"},
      {u"%0s %x % 5%", {}, u"%0s %x % 5%"},  // "%" starting no token is text
      {u"%1s %1s", {u"A", u"B"}, u"B B"},    // one number used twice takes two arguments, prints the last
      {u"", {u"unused"}, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(0, c.format, c.args), c.expected);
}

TEST(OrderedSprintf, MissingOrMismatchedArgumentsGiveEmptyInserts) {
  EXPECT_EQ(Format(0, u"[%1s][%2s][%3d]", {u"A"}), u"[A][][]");
  EXPECT_EQ(Format(0, u"[%s][%d]", {5, u"text"}), u"[][]");
  EXPECT_EQ(Format(0, u"[%s]", {static_cast<LPCWSTR>(nullptr)}), u"[]");
  EXPECT_EQ(OrderedSprintf(nullptr, 0, u"%s", u"A"), 0);
}

TEST(OrderedSprintf, LargestLengthLeavesOutPiecesThatDoNotFit) {
  EXPECT_EQ(Format(5, u"abc%s", {u"defg"}), u"abc");
  // A later, shorter piece is still tried.
  EXPECT_EQ(Format(6, u"ab%1s%2s", {u"long insert", u"cd"}), u"abcd");
  EXPECT_EQ(Format(3, u"abc", {}), u"");
  EXPECT_EQ(Format(4, u"abc", {}), u"abc");
}

TEST(OrderedSprintf, TokensAreRecognisedOnlyInTheFirstNineteenPieces) {
  // Pieces alternate %d and ","; piece 19 is the tenth %d (number ten: beyond the nine inserts,
  // empty) and from piece 20 on "%d" is text.
  const char16_t* format = u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d";
  EXPECT_EQ(Format(0, format, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), u"1,2,3,4,5,6,7,8,9,,%d");
}

TEST(OrderedSprintf, VariadicFormTakesStringsAndNumbers) {
  WCHAR out[64];
  const WCHAR name[] = u"Tray 1";
  EXPECT_EQ(OrderedSprintf(out, 64, u"%1s: %2d sheets", name, 250), 18);
  EXPECT_EQ(std::u16string(out), u"Tray 1: 250 sheets");
}

}  // namespace

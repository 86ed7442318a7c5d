// The print-time side of stamp and header/footer drawing: frame pens and joined header/footer parts.
#include <gtest/gtest.h>

#include "docevent/stamp_geometry.h"

namespace {

// Checks two pure calculations on fixed input: at 72 and 600 the frame pen is 36 wide, or 42 with
// the flag set.
TEST(StampGeometry, FramePensFollowTheFontAndItsWeight) {
  EXPECT_EQ(FramePenWidth(72, 600, true), 42);
  EXPECT_EQ(FramePenWidth(72, 600, false), 36);
}

// Parts with equal codes become one text in array order; the 0xFFFF part yields nothing, so six
// parts give two.
TEST(StampGeometry, PartsSharingAPlaceAreJoined) {
  const WORD codes[6] = {0x101, 0x101, 0x101, 0xFFFF, 0x303, 0x303};
  const std::u16string texts[6] = {u"akiko", u"", u"Report", u"3 page", u"2026/12/17", u"10:30"};
  const std::vector<PlacedText> placed = JoinHeaderFooterParts(codes, texts);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].text, u"akiko : Report") << "an empty user-and-host part is left out";
  EXPECT_EQ(placed[0].code, 0x101);
  EXPECT_EQ(placed[1].text, u"2026/12/17 : 10:30");
}

}  // namespace

// Placing stamp and header/footer boxes: tiles, positions, bad areas, frames and joined parts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docevent/stamp_geometry.h"

namespace {

TEST(StampGeometry, RepeatedBoxesTileTheAreaWithAPartialLastTile) {
  struct Case {
    float areaW, boxW;
    WORD columns;
  } cases[] = {{1000, 300, 4}, {1000, 250, 4}, {1000, 1000, 1}, {1000, 1200, 1}};
  for (const Case& c : cases) {
    const PointF area{c.areaW, 500}, box{c.boxW, 100};
    WaterMarkTransform t{};
    EXPECT_EQ(wml_create_wmc(&area, &box, 0, kFrameNone, 0, &t), LONG{c.columns} * 5) << c.boxW;
    EXPECT_EQ(t.columns, c.columns) << c.boxW;
    EXPECT_EQ(t.rows, 5);
    PointF p{}, at{0, 0};
    EXPECT_EQ(wml_transPos(&t, &at, LONG{c.columns} * 5 - 1, &p), 0);
    EXPECT_FLOAT_EQ(p.x, (c.columns - 1) * c.boxW);
    EXPECT_FLOAT_EQ(p.y, 400);
    EXPECT_EQ(wml_transPos(&t, &at, LONG{c.columns} * 5, &p), -1) << "one past the tiles";
  }
}

TEST(StampGeometry, PositionCodesPlaceOneBox) {
  const PointF area{1000, 800}, box{200, 100};
  struct Case {
    WORD code;
    float dx, dy;
  } cases[] = {{0x101, 0, 0}, {0x202, 400, 350}, {0x303, 800, 700}, {0x301, 800, 0}};
  for (const Case& c : cases) {
    WaterMarkTransform t{};
    ASSERT_EQ(wml_create_wmc(&area, &box, 0, kFrameNone, c.code, &t), 1) << std::hex << c.code;
    EXPECT_FLOAT_EQ(t.dx, c.dx) << std::hex << c.code;
    EXPECT_FLOAT_EQ(t.dy, c.dy) << std::hex << c.code;
    PointF p{}, at{0, 0};
    EXPECT_EQ(wml_transPos(&t, &at, 1, &p), -1) << "a single placement has one instance";
  }
  // Turned by 90 degrees the box stands on its side: its height becomes the width placed.
  WaterMarkTransform turned{};
  ASSERT_EQ(wml_create_wmc(&area, &box, 90, kFrameNone, 0x303, &turned), 1);
  EXPECT_NEAR(turned.dx, 1000 - 100, 0.01);
  EXPECT_NEAR(turned.dy, 200 + 800 - 200, 0.01);
}

// Page information from outside: sizes that are no numbers, negative or under one pixel place
// nothing rather than dividing by zero or making counts that do not fit.
TEST(StampGeometry, BadAreasAndBoxesPlaceNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    PointF area, box;
  } cases[] = {{{1000, 800}, {0, 100}}, {{1000, 800}, {0.5f, 100}}, {{0, 800}, {10, 10}}, {{-5, 800}, {10, 10}},
               {{nan, 800}, {10, 10}},  {{1000, 800}, {inf, 10}},   {{3e9f, 3e9f}, {1, 1}}};
  for (const Case& c : cases) {
    WaterMarkTransform t{};
    EXPECT_EQ(wml_create_wmc(&c.area, &c.box, 0, kFrameNone, 0, &t), 0) << c.area.x << " " << c.box.x;
    PointF p{}, at{0, 0};
    EXPECT_EQ(wml_transPos(&t, &at, 1, &p), -1);
  }
  EXPECT_EQ(wml_create_wmc(nullptr, nullptr, 0, 0, 0, nullptr), -1);
}

TEST(StampGeometry, FramesSurroundTheText) {
  EXPECT_EQ(FramePenWidth(72, 600, true), 42);
  EXPECT_EQ(FramePenWidth(72, 600, false), 36);
  const PointF rect = GetFrameBBoxSize(kFrameRectangle, 100, 50, 10);
  EXPECT_FLOAT_EQ(rect.x, 130);
  EXPECT_FLOAT_EQ(rect.y, 70);
  const PointF ellipse = GetFrameBBoxSize(kFrameEllipse, 30, 40, 5);
  EXPECT_FLOAT_EQ(ellipse.x, 60);
  const PointF area{1000, 1000};
  WaterMarkTransform t{};
  ASSERT_EQ(wml_create_wmc(&area, &rect, 0, kFrameRectangle, 0x101, &t), 1);
  std::vector<POINT> points;
  ASSERT_TRUE(GetFramePoint(kFrameRectangle, t, rect, 10, 0, &points));
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].x, 5);
  EXPECT_EQ(points[2].x, 125);
  EXPECT_EQ(points[2].y, 65);
  ASSERT_TRUE(GetFramePoint(kFrameEllipse, t, PointF{60, 60}, 5, 0, &points));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 30 - 28);
  EXPECT_EQ(points[1].x, 30 + 28);
  EXPECT_FALSE(GetFramePoint(kFrameRectangle, t, rect, 10, 1, &points));
}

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

// Placing stamp and header/footer boxes: tiles, positions, every angle, bad areas and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/stamps/stamp_placement.h"

namespace {

TEST(StampPlacement, RepeatedBoxesTileTheAreaWithAPartialLastTile) {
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
    // A box wider than the area is centred on it.
    EXPECT_FLOAT_EQ(p.x, (c.columns - 1) * c.boxW + std::min(0.0f, (c.areaW - c.boxW) / 2));
    EXPECT_FLOAT_EQ(p.y, 400);
    EXPECT_EQ(wml_transPos(&t, &at, LONG{c.columns} * 5, &p), -1) << "one past the tiles";
  }
}

// A repeated text longer than the page, turned or not, crosses the page through its middle: the
// page shows it, not only its corner.
TEST(StampPlacement, ARepeatedTextLongerThanThePageCrossesItsMiddle) {
  const PointF area{106, 151}, box{400, 20};
  for (SHORT angle : {SHORT{45}, SHORT{-30}, SHORT{60}}) {  // each box larger than the page both ways
    WaterMarkTransform t{};
    ASSERT_EQ(wml_create_wmc(&area, &box, angle, kFrameNone, 0, &t), 1) << angle;
    const PointF middle{box.x / 2, box.y / 2};
    PointF p{};
    ASSERT_EQ(wml_transPos(&t, &middle, 0, &p), 0);
    EXPECT_NEAR(p.x, area.x / 2, 1.0f) << angle;
    EXPECT_NEAR(p.y, area.y / 2, 1.0f) << angle;
  }
}

TEST(StampPlacement, PositionCodesPlaceOneBox) {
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
TEST(StampPlacement, BadAreasAndBoxesPlaceNothing) {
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

// At any angle, both ways round, the turned box's corners fill the upright box that is placed: none
// lies outside it and each side is touched. A box placed bottom-right ends at the area's corner and a
// repeated one tiles the area.
TEST(StampPlacement, BoxesTurnedByAnyAngleStayInsideTheirPlacedBox) {
  const PointF area{1000, 800}, box{300, 60};
  for (SHORT angle : {0, 30, 45, 90, 120, 135, 180, -30, -45, -90, -120, -135, -180}) {
    SCOPED_TRACE(angle);
    WaterMarkTransform t{};
    ASSERT_EQ(wml_create_wmc(&area, &box, angle, kFrameNone, 0x101, &t), 1);
    const double theta = angle * 3.14159265358979 / 180;
    const float placedW = static_cast<float>(300 * std::fabs(std::cos(theta)) + 60 * std::fabs(std::sin(theta)));
    const float placedH = static_cast<float>(300 * std::fabs(std::sin(theta)) + 60 * std::fabs(std::cos(theta)));
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const PointF corner : {PointF{0, 0}, PointF{300, 0}, PointF{0, 60}, PointF{300, 60}}) {
      PointF p{};
      ASSERT_EQ(wml_transPos(&t, &corner, 0, &p), 0);
      left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(left, 0, 0.01);
    EXPECT_NEAR(top, 0, 0.01);
    EXPECT_NEAR(right, placedW, 0.01);
    EXPECT_NEAR(bottom, placedH, 0.01);
    WaterMarkTransform corner{};
    ASSERT_EQ(wml_create_wmc(&area, &box, angle, kFrameNone, 0x303, &corner), 1);
    EXPECT_NEAR(corner.dx - t.dx, 1000 - placedW, 0.01);
    EXPECT_NEAR(corner.dy - t.dy, 800 - placedH, 0.01);
    WaterMarkTransform tiles{};
    EXPECT_GT(wml_create_wmc(&area, &box, angle, kFrameNone, 0, &tiles), 0);
    EXPECT_NEAR(tiles.stepX, placedW, 0.01);
    EXPECT_NEAR(tiles.stepY, placedH, 0.01);
  }
  // An ellipse frame turns about its centre: the text's centre stays the frame's centre.
  for (SHORT angle : {135, -180}) {
    WaterMarkTransform t{};
    const PointF round{200, 200}, centre{100, 100};
    ASSERT_EQ(wml_create_wmc(&area, &round, angle, kFrameEllipse, 0x101, &t), 1);
    PointF p{};
    ASSERT_EQ(wml_transPos(&t, &centre, 0, &p), 0);
    EXPECT_NEAR(p.x, 100, 0.01) << angle;
    EXPECT_NEAR(p.y, 100, 0.01) << angle;
  }
}

TEST(StampPlacement, FramesSurroundTheText) {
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

}  // namespace

// TrueType fonts realized with an escapement: the notional-to-device transform, the glyph pictures
// and the string positions follow the turned baseline, as GDI hands turned text to a driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/engine_font.h"

namespace kvt::test {
namespace {

struct FontDeleter {
  void operator()(FONTOBJ* font) const { engine::DeleteFont(font); }
};
using Font = std::unique_ptr<FONTOBJ, FontDeleter>;

Font TurnedFont(LONG escapement) {
  engine::FontRequest request;
  request.emHeight = 100;
  request.escapement = escapement;
  return Font(engine::CreateTrueTypeFont(request));
}

// The glyph picture of a character: its width and height in pixels.
SIZEL PictureOf(FONTOBJ* font, char16_t c) {
  STROBJ* probe = engine::CreateString(font, std::u16string(1, c), {0, 0}, {});
  HGLYPH glyph = probe->pgp[0].hg;
  engine::DeleteString(probe);
  PVOID data = nullptr;
  if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &data) != 1) return {};
  return static_cast<GLYPHDATA*>(data)->gdf.pgb->sizlBitmap;
}

TEST(TurnedFont, TheTransformAndTheGlyphsTurnWithTheBaseline) {
  const Font plain = TurnedFont(0), quarter = TurnedFont(900);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(quarter, nullptr);
  FD_XFORM p{}, q{};
  ASSERT_TRUE(FONTOBJ_bGetXform(plain.get(), &p));
  ASSERT_TRUE(FONTOBJ_bGetXform(quarter.get(), &q));
  EXPECT_GT(p.eXX, 0);
  EXPECT_EQ(p.eXY, 0);
  EXPECT_EQ(p.eYX, 0);
  EXPECT_EQ(p.eYY, -p.eXX);
  // Notional x (the baseline) goes up the page, notional y (up) goes to the left.
  EXPECT_EQ(q.eXX, 0);
  EXPECT_EQ(q.eXY, -p.eXX);
  EXPECT_EQ(q.eYX, -p.eXX);
  EXPECT_EQ(q.eYY, 0);
  // A tall letter lies on its side.
  const SIZEL upright = PictureOf(plain.get(), u'l'), lying = PictureOf(quarter.get(), u'l');
  EXPECT_GT(upright.cy, 3 * upright.cx);
  EXPECT_EQ(lying.cx, upright.cy);
  EXPECT_EQ(lying.cy, upright.cx);
}

TEST(TurnedFont, StringPositionsFollowTheBaseline) {
  struct Case {
    LONG escapement;
    int dx, dy;  // the signs of each step
  };
  const Case cases[] = {{0, 1, 0}, {900, 0, -1}, {1800, -1, 0}, {2700, 0, 1}, {450, 1, -1}, {-900, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapement);
    const Font font = TurnedFont(c.escapement);
    ASSERT_NE(font, nullptr);
    STROBJ* text = engine::CreateString(font.get(), u"HHH", {2000, 2000}, {});
    ASSERT_NE(text, nullptr);
    const GLYPHPOS* at = text->pgp;
    EXPECT_EQ(at[0].ptl.x, 2000);
    EXPECT_EQ(at[0].ptl.y, 2000);
    for (int i = 1; i < 3; ++i) {
      const LONG dx = at[i].ptl.x - at[i - 1].ptl.x, dy = at[i].ptl.y - at[i - 1].ptl.y;
      EXPECT_EQ((dx > 0) - (dx < 0), c.dx) << i;
      EXPECT_EQ((dy > 0) - (dy < 0), c.dy) << i;
      if (c.dx != 0 && c.dy != 0) {
        EXPECT_LE(std::abs(std::abs(dx) - std::abs(dy)), 1) << "an even diagonal";
      }
    }
    EXPECT_EQ((text->flAccel & SO_HORIZONTAL) != 0, c.escapement == 0);
    // The background box holds every glyph position.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(at[i].ptl.x, text->rclBkGround.left);
      EXPECT_LE(at[i].ptl.x, text->rclBkGround.right);
      EXPECT_GE(at[i].ptl.y, text->rclBkGround.top);
      EXPECT_LE(at[i].ptl.y, text->rclBkGround.bottom);
    }
    engine::DeleteString(text);
  }
}

}  // namespace
}  // namespace kvt::test

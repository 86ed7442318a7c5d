/*
 * Checks the stamp preview from its scaled font and colours up to the pixels it leaves on the
 * paper picture. Tests start from Stamp() and change a few fields. The drawing tests first draw
 * the settings with the text cleared to get the bare paper, then compare a second drawing with it
 * pixel by pixel, so what differs is the stamp. Both drawings need the same orientation, because
 * the paper depends on it.
 */
#include "preview_fixture.h"
#include "stamp_preview.h"

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::StampSettings;

StampSettings Stamp() {
  StampSettings s{};
  s.orientation = 1;
  s.resolution = 600;
  s.sizePoints = 72;
  s.weight = 700;
  s.name = u"Draft";
  s.text = u"DRAFT";
  s.color = RGB(200, 0, 0);
  s.tableColors = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                   RGB(0, 255, 255), RGB(255, 0, 255)};
  s.font.lfCharSet = 0;
  const std::u16string face = u"DejaVu Sans";
  std::copy(face.begin(), face.end(), s.font.lfFaceName);
  return s;
}

TEST(StampFont, ScaledToThePaperPicture) {
  struct Row {
    std::int32_t points;
    std::int16_t resolution;
    LONG height;
    int pen;
  };
  // The height grows with the points, about 0.185 pixel for each: 24, 72 and 720 points give 4, 13
  // and 133. It is negative because LOGFONT then takes it as character height, not cell height.
  // Halving the resolution leaves 72 points at -13, and the pen stays 1 pixel wide for the small
  // sizes.
  for (const Row& row : {Row{72, 600, -13, 1}, Row{24, 600, -4, 1}, Row{720, 600, -133, 7}, Row{72, 300, -13, 1}}) {
    StampSettings s = Stamp();
    s.sizePoints = row.points;
    s.resolution = row.resolution;
    const auto scaled = kvt::preview::uiStamp_GetLogFontAndLogPen(s);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->font.lfHeight, row.height) << row.points << "pt at " << row.resolution;
    EXPECT_EQ(scaled->penWidth, row.pen) << row.points << "pt at " << row.resolution;
  }
  for (std::int16_t resolution : {0, -600}) {
    StampSettings s = Stamp();
    s.resolution = resolution;
    EXPECT_FALSE(kvt::preview::uiStamp_GetLogFontAndLogPen(s).has_value()) << resolution;
  }
}

TEST(StampColors, LightAndGreyForms) {
  StampSettings s = Stamp();
  auto colors = kvt::preview::StampColors(s);
  EXPECT_EQ(colors[7], RGB(200, 0, 0));
  // Slot 7 is the stamp's own colour and slot 15 its light form, half of each channel plus 128:
  // 200 gives 228 and 0 gives 128. Slot 9 is the light form of slot 1, where 255 gives 127 + 128 =
  // 255.
  EXPECT_EQ(colors[15], RGB(228, 128, 128));
  EXPECT_EQ(colors[9], RGB(255, 128, 128));
  s.grey = true;
  colors = kvt::preview::StampColors(s);
  // The channel weights 85, 85 and 86 add up to 256, so the shift by 8 divides by their sum. Red
  // weighs 85: 200 * 85 = 17000, which gives 66.
  const int grey = (200 * 85) >> 8;
  EXPECT_EQ(colors[7], RGB(grey, grey, grey));
  // The colour is lightened first and greyed afterwards: (256 * 85 + 128 * 86) >> 8 = 128. Greying
  // first would give 66 and then a light form of 161.
  const int lightGrey = ((228 + 128) * 85 + 128 * 86) >> 8;
  EXPECT_EQ(colors[15], RGB(lightGrey, lightGrey, lightGrey));
}

class StampDrawing : public PreviewTest {
 protected:
  // Each call draws on a new surface, so two results can be compared without traces of an earlier
  // drawing. The result check is not fatal, and the pixels are returned either way.
  std::vector<DWORD> Draw(const StampSettings& s, BmpResult expected = BmpResult::kDone) {
    Surface surface(kWidth, kHeight);
    EXPECT_EQ(kvt::preview::uiStampDrawInto(Resources(), nullptr, surface.dc, RECT{0, 0, kWidth, kHeight}, s),
              expected);
    return surface.Pixels();
  }
  // Every pixel that differs from the bare paper is ink inside the paper area.
  int CountInk(const std::vector<DWORD>& paper, const std::vector<DWORD>& drawn, const StampSettings& s,
               DWORD ink) {
    const RECT area = kvt::preview::StampPaperFor(s.orientation).area;
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
        // Both pictures must come from Draw, which gives them the same size. Ink that happens to
        // match the paper below it is not counted.
        if (drawn[i] == paper[i]) continue;
        ++count;
        EXPECT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom) << x << "," << y;
        EXPECT_EQ(drawn[i], ink) << x << "," << y;
      }
    }
    return count;
  }
  static constexpr int kWidth = 170, kHeight = 170;
};

TEST_F(StampDrawing, InkOnlyInTheStampColourInsideThePaper) {
  StampSettings bare = Stamp();
  bare.text.clear();
  const auto paper = Draw(bare);
  StampSettings s = Stamp();
  s.frameKind = 1;
  s.positionCode = 0x202;
  EXPECT_GT(CountInk(paper, Draw(s), s, 0xC80000), 0);
  // The light form changes the expected ink to 0xE48080, which is 228, 128, 128 as in slot 15 of
  // StampColors.
  s.light = true;
  s.angle = 450;
  s.frameKind = 2;
  EXPECT_GT(CountInk(paper, Draw(s), s, 0xE48080), 0);
}

TEST_F(StampDrawing, RepeatTilesAreClippedToThePaper) {
  StampSettings bare = Stamp();
  // The bare paper is drawn in orientation 2 as well; against the paper of orientation 1 the
  // pictures themselves would differ and count as ink.
  bare.orientation = 2;
  bare.text.clear();
  const auto paper = Draw(bare);
  StampSettings s = Stamp();
  s.orientation = 2;
  s.sizePoints = 24;
  s.repeat = true;
  s.positionCode = 0x303;
  EXPECT_GT(CountInk(paper, Draw(s), s, 0xC80000), 100);
}

// The preview places the stamp as the printed page does, at every angle either way round: a centred
// stamp shows on the paper whichever way it is turned.
TEST_F(StampDrawing, ACentredStampShowsAtEveryAngle) {
  StampSettings bare = Stamp();
  bare.text.clear();
  const auto paper = Draw(bare);
  for (std::int16_t angle : {0, 450, 900, 1350, 1800, -900, -1350, -1800}) {
    StampSettings s = Stamp();
    s.positionCode = 0x202;
    s.angle = angle;
    EXPECT_GT(CountInk(paper, Draw(s), s, 0xC80000), 20) << angle;
  }
}

// Settings that would divide by zero or tile without end leave the paper alone or draw a bounded
// number of instances.
TEST_F(StampDrawing, BadSettingsDrawThePaperOrBoundedTiles) {
  StampSettings bare = Stamp();
  bare.text.clear();
  const auto paper = Draw(bare);
  for (std::int16_t resolution : {0, -600}) {
    StampSettings s = Stamp();
    s.resolution = resolution;
    // The draw still answers kDone, which Draw expects by default, and only the stamp is left out.
    // These are the resolutions for which uiStamp_GetLogFontAndLogPen gives no value.
    EXPECT_EQ(Draw(s), paper) << resolution;
  }
  StampSettings s = Stamp();
  s.repeat = true;
  s.angle = 1800;
  // The count is dropped because no minimum is asked for. What matters is that the drawing ends
  // and that CountInk finds ink only in the stamp's colour and inside the paper.
  CountInk(paper, Draw(s), s, 0xC80000);
  StampSettings unnamed = Stamp();
  // The text is still set here, so an empty name alone is enough to leave the stamp out.
  unnamed.name.clear();
  EXPECT_EQ(Draw(unnamed), paper);
}

}  // namespace
}  // namespace kvt::previewtest

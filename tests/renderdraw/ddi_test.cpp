// The drawing entries' refusals and failures, and drawing while stamps are drawn see-through.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "winnt4.0/render/brush/object_color.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/ddi/drawing_workers.h"
#include "winnt4.0/render/image/image_blt.h"

namespace kvt::test {
namespace {

class EntryTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    surface_.dhpdev = render::HandleOf(pdev());
    surface_.iType = STYPE_DEVICE;
    EngSetLastError(0);
  }
  SURFOBJ surface_{};
};

// Refused arguments answer FALSE with error 87; a failed path call answers DDI_ERROR, never FALSE,
// which would ask the engine to draw the path itself.
TEST_F(EntryTest, RefusalsAndFailuresAreToldApart) {
  engine::Owned<PATHOBJ> path = Rect(0, 0, 10, 10);
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0));
  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  EXPECT_EQ(render::DDI_DrvStrokePath(&surface_, path.get(), nullptr, nullptr, brush.get(), nullptr, nullptr, 0x0D0D),
            FALSE);
  EXPECT_EQ(render::DDI_DrvStrokePath(&surface_, path.get(), nullptr, nullptr, brush.get(), nullptr, &geometric,
                                      0x0D0D),
            FALSE) << "a geometric line needs its transform";
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));

  PdevFlags(pdev()) |= render::kPdevOutputFailed;
  EXPECT_EQ(render::DDI_DrvFillPath(&surface_, path.get(), nullptr, brush.get(), nullptr, 0x0D0D, 1),
            static_cast<BOOL>(DDI_ERROR));
  LINEATTRS cosmetic{};
  EXPECT_EQ(render::DDI_DrvStrokePath(&surface_, path.get(), nullptr, nullptr, brush.get(), nullptr, &cosmetic, 0x0D0D),
            static_cast<BOOL>(DDI_ERROR));
}

TEST_F(EntryTest, CopiesFromTheDeviceEraseAndOtherTargetsAreRefused) {
  engine::ResetEraseLog();
  SURFOBJ device{};
  device.iType = STYPE_DEVICE;
  RECTL target{5, 6, 7, 8};
  POINTL from{0, 0};
  EXPECT_TRUE(render::DDI_DrvCopyBits(&surface_, &device, nullptr, nullptr, &target, &from));
  ASSERT_EQ(engine::EraseLog().size(), 1u);
  EXPECT_EQ(engine::EraseLog()[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(engine::EraseLog()[0].rect.right, 7);

  engine::Owned<SURFOBJ> bitmap(engine::CreateBitmap(BMF_24BPP, 4, 4, false));
  SURFOBJ memory = surface_;
  memory.iType = STYPE_BITMAP;
  EXPECT_FALSE(render::DDI_DrvCopyBits(&memory, bitmap.get(), nullptr, nullptr, &target, &from));
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(render::DDI_DrvCopyBits(&surface_, bitmap.get(), nullptr, nullptr, &target, nullptr));
}

// While stamps are drawn see-through, solid colours become the stamp's 75 % pattern.
TEST_F(EntryTest, SeeThroughStampsDrawThroughAPattern) {
  pdev()->stream.pageCtrl.headerMode = 1;
  pdev()->jobInfo.stampTransparent = 1;
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0x123456));
  ASSERT_TRUE(render::SetObjectColor(pdev(), stream::kTargetBrush, nullptr, brush.get(), 0xF0F0));
  const std::vector<Command> w = Written();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[1].code, "A O");
  EXPECT_EQ(w[1].view().u16(11), 8);
  EXPECT_EQ(w[1].view().u8(19), 0xBB);
  EXPECT_EQ(w[1].view().u8(21), 0xEE);
  EXPECT_EQ(w[2].code, "A Q");
  EXPECT_EQ(w[2].view().u8(1), 2) << "transparent";
}

// A source cut at either edge keeps the visible part where it belongs, stretched or not.
TEST_F(EntryTest, CutSourcesLandWhereTheyBelong) {
  engine::Owned<SURFOBJ> rgb(engine::CreateBitmap(BMF_24BPP, 100, 10, false));
  struct Case {
    POINTL from;
    LONG width;
    RECTL target;
    LONG x;
    WORD w;
  };
  const Case cases[] = {
      {{-5, 0}, 100, {100, 0, 200, 10}, 105, 95},  // left of the bitmap
      {{50, 0}, 100, {0, 0, 200, 10}, 0, 50},      // past its right edge, drawn twice as wide
      {{-10, 0}, 20, {0, 0, 40, 10}, 20, 10},      // stretched and left of it
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb.get(), nullptr, c.width, 10, &c.from, nullptr, &c.target,
                                     nullptr, nullptr, nullptr, render::kOpRop3, render::kRopSourceCopy));
    const std::vector<Command> w = Written();
    ASSERT_FALSE(w.empty());
    const bool whole = w.back().code == "C Q";
    const auto image = w.back().view();
    EXPECT_EQ(whole ? image.i16(0) : image.f32(0), c.x) << c.from.x;
    EXPECT_EQ(image.u16(whole ? 16 : 32), c.w) << c.from.x;
  }
  // Nothing of the image exists: nothing is drawn.
  const POINTL outside{200, 0};
  const RECTL target{0, 0, 10, 10};
  ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb.get(), nullptr, 10, 10, &outside, nullptr, &target, nullptr,
                                   nullptr, nullptr, render::kOpRop3, render::kRopSourceCopy));
  EXPECT_TRUE(Written().empty());
}

}  // namespace
}  // namespace kvt::test

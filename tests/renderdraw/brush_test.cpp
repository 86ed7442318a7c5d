// Raster-operation tables, brush realization and the colour commands of pens and brushes.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "winnt4.0/render/brush/object_color.h"
#include "winnt4.0/render/brush/realized_brush.h"
#include "winnt4.0/render/brush/rop_tables.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/ddi/drawing_workers.h"

namespace kvt::test {
namespace {

using CodeList = std::vector<std::string>;

// Checks the mapping in both directions. The low byte of each value is the foreground and the high
// byte the background, each translated by itself: in 0x0B0D, 0x0D gives 0xF0 and 0x0B gives 0xAA,
// hence 0xAAF0.
TEST(RopTables, MixesAndRopsBothWays) {
  struct Case {
    MIX mix;
    ROP4 rop4;
  };
  // Copy pen, not-merge, transparent background (nop 11) under copy pen, white (16 wraps to 0xFF), black.
  const Case cases[] = {{0x0D0D, 0xF0F0}, {0x0202, 0x0505}, {0x0B0D, 0xAAF0}, {0x1010, 0xFFFF}, {0x0101, 0x0000}};
  for (const Case& c : cases) {
    EXPECT_EQ(render::MixToRop4(c.mix), c.rop4) << std::hex << c.mix;
    EXPECT_EQ(render::Rop4ToMix(c.rop4), c.mix) << std::hex << c.rop4;
  }
  // Operations without a mix count as copy pen.
  EXPECT_EQ(render::Rop4ToMix(0xCCB8), 0x0D0Du);
}

// Builds engine brushes whose realization runs through the driver's own entry. The fixture owns
// the current brush and its translation, so a pointer from Pattern or Hatch, and the realized data
// behind it, lasts only until the next call of either.
class BrushTest : public DrawTest {
 protected:
  // An empty palette selects the red and blue swap, which suits direct-colour patterns. A filled
  // one becomes an index table for 1-bit patterns.
  BRUSHOBJ* Pattern(SURFOBJ* pattern, std::vector<ULONG> palette) {
    xlate_.reset(palette.empty() ? engine::CreateSwapRedBlueXlate() : engine::CreateTableXlate(palette));
    // Realization needs a device behind the target surface. A surface whose dhpdev is null is
    // refused, as the refusal test below shows.
    target_.dhpdev = render::HandleOf(pdev());
    brush_.reset(engine::CreatePatternBrush(pattern, xlate_.get(), &target_, &render::DDI_DrvRealizeBrush));
    return brush_.get();
  }
  BRUSHOBJ* Hatch(ULONG hatch) {
    // Index 1 is 0x0000FF, a colour with red in its low byte, which the hatch test finds again in
    // the command.
    xlate_.reset(engine::CreateTableXlate({0xFFFFFF, 0x0000FF}));
    target_.dhpdev = render::HandleOf(pdev());
    brush_.reset(engine::CreateHatchBrush(hatch, xlate_.get(), &target_, &render::DDI_DrvRealizeBrush));
    return brush_.get();
  }

  // Members are destroyed in reverse order, so the brush goes before the translation and the
  // target surface it was created with.
  SURFOBJ target_{};
  engine::Owned<XLATEOBJ> xlate_;
  engine::Owned<BRUSHOBJ> brush_;
};

TEST_F(BrushTest, RealizedPatternsKeepTheirRowsTopDownAndTheirPalette) {
  // A bottom-up 1-bit pattern of 3 x 2: top row 101, bottom row 010.
  engine::Owned<SURFOBJ> mono(engine::CreateBitmap(BMF_1BPP, 3, 2, false));
  engine::BitmapRow(mono.get(), 0)[0] = 0xA0;
  engine::BitmapRow(mono.get(), 1)[0] = 0x40;
  // b points into memory held by the brush, so all checks on it come before the second Pattern
  // call, which replaces that brush.
  const auto* b = static_cast<const render::RealizedBrush*>(BRUSHOBJ_pvGetRbrush(Pattern(mono.get(), {7, 9})));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->format, static_cast<ULONG>(BMF_1BPP));
  EXPECT_EQ(b->flags & render::kBrushTopDown, render::kBrushTopDown);
  EXPECT_EQ(render::BrushBits(b)[0], 0xA0);
  // The second row starts at byte 4 because a row of three 1-bit pixels is padded to four bytes.
  EXPECT_EQ(render::BrushBits(b)[4], 0x40);
  // The palette follows the pattern bits: they begin at 36, and two rows of 4 bytes take 8 more,
  // which puts the palette at 44.
  EXPECT_EQ(b->paletteOffset, 36u + 8u);
  EXPECT_EQ(render::BrushColor(b, 1), 9u);

  // 32-bit patterns are stored as 24 bits, translated.
  engine::Owned<SURFOBJ> deep(engine::CreateBitmap(BMF_32BPP, 2, 1, true));
  const BYTE pixel[4] = {0x11, 0x22, 0x33, 0x44};
  std::copy(pixel, pixel + 4, engine::BitmapRow(deep.get(), 0));
  const auto* d = static_cast<const render::RealizedBrush*>(BRUSHOBJ_pvGetRbrush(Pattern(deep.get(), {})));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->format, static_cast<ULONG>(BMF_24BPP));
  // The swap turns 11 22 33 into 33 22 11, and the fourth byte, 0x44, has no place in a 24-bit
  // pixel.
  EXPECT_EQ(render::BrushBits(d)[0], 0x33);
  EXPECT_EQ(render::BrushBits(d)[2], 0x11);
}

TEST_F(BrushTest, RealizationRefusesMissingObjectsAndUnknownFormats) {
  engine::Owned<SURFOBJ> mono(engine::CreateBitmap(BMF_1BPP, 8, 8, true));
  engine::Owned<XLATEOBJ> xlate(engine::CreateIdentityXlate());
  SURFOBJ target{};
  target.dhpdev = render::HandleOf(pdev());
  // The entry is called directly here, not through BRUSHOBJ_pvGetRbrush, so that its return value
  // and error code can be seen.
  BRUSHOBJ brush{BRUSH_NOT_SOLID, nullptr, 0};
  // The hatch argument 6 is one past the hatches 0 to 5, so these calls ask for the pattern
  // bitmap. The missing translation is the first reason to refuse.
  EXPECT_FALSE(render::DDI_DrvRealizeBrush(&brush, &target, mono.get(), nullptr, nullptr, 6));
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  SURFOBJ stranger{};
  EXPECT_FALSE(render::DDI_DrvRealizeBrush(&brush, &stranger, mono.get(), nullptr, xlate.get(), 6));
  // Format 7 is the first value after BMF_32BPP. The error is cleared beforehand, and only the
  // FALSE result is checked.
  mono->iBitmapFormat = 7;
  EngSetLastError(0);
  EXPECT_FALSE(render::DDI_DrvRealizeBrush(&brush, &target, mono.get(), nullptr, xlate.get(), 6));
}

// Hatches, 1-bit and colour patterns and solid colours, with the background mode the ROP asks for.
TEST_F(BrushTest, ObjectColoursByBrushKind) {
  engine::Owned<SURFOBJ> mono(engine::CreateBitmap(BMF_1BPP, 8, 8, true));
  engine::Owned<SURFOBJ> colour(engine::CreateBitmap(BMF_24BPP, 4, 4, true));
  engine::Owned<BRUSHOBJ> solid(engine::CreateSolidBrush(0x00FF00));
  const POINTL origin{3, 4};

  // The engine's six hatches: horizontal, vertical, forward and backward diagonal, cross, diagonal cross.
  for (ULONG hatch = 0; hatch < 6; ++hatch) {
    SCOPED_TRACE(hatch);
    // The high byte 0xAA of the ROP leaves the destination alone where the hatch has no line,
    // which is why background mode 2 is expected below.
    ASSERT_TRUE(render::SetObjectColor(pdev(), stream::kTargetBrush, &origin, Hatch(hatch), 0xAAF0));
    // Written() returns only what came since its last call, so each round sees just the three
    // commands of its own hatch.
    const std::vector<Command> w = Written();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].code, "A L");
    // 13 is 0x0D, the copy-pen mix that belongs to the ROP's low byte 0xF0.
    EXPECT_EQ(w[0].view().u32(1), 13u);
    EXPECT_EQ(w[1].code, "A Q");
    EXPECT_EQ(w[1].view().u8(1), 2) << "transparent background";
    EXPECT_EQ(w[2].code, "A N");
    EXPECT_EQ(w[2].view().i16(0), 3);
    EXPECT_EQ(w[2].view().u8(5 + 1), 0xFF) << "the hatch colour, red first";
    // Device styles start at 2, so engine hatch 0 becomes 2 and hatch 5 becomes 7.
    EXPECT_EQ(w[2].view().u8(10), hatch + 2) << "the device's hatch style";
  }

  // A 1-bit pattern has background pixels and so carries a background mode, A Q. The colour
  // pattern after it fills each pixel itself and goes without.
  ASSERT_TRUE(render::SetObjectColor(pdev(), stream::kTargetBrush, nullptr, Pattern(mono.get(), {0, 0xFFFFFF}), 0xF0F0));
  EXPECT_EQ(Codes(), (CodeList{"A L", "A Q", "A O"}));
  ASSERT_TRUE(render::SetObjectColor(pdev(), stream::kTargetBrush, nullptr, Pattern(colour.get(), {}), 0xF0F0));
  EXPECT_EQ(Codes(), (CodeList{"A L", "A P"}));
  ASSERT_TRUE(render::SetObjectColor(pdev(), stream::kTargetPen, nullptr, solid.get(), 0xF0F0));
  const std::vector<Command> w = Written();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[1].code, "A M");
  EXPECT_EQ(w[1].view().u8(1), stream::kTargetPen);
  EXPECT_EQ(w[1].view().u8(4), 0xFF) << "green in the middle byte";
}

}  // namespace
}  // namespace kvt::test

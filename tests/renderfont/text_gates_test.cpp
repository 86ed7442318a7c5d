// DrvTextOut on a bare PDEV with an open page: an open image run ends before the text, stamps keep
// the printer interface's clip, see-through stamp text takes the stamp colour, the glyph memory takes
// what fits, and the matrix last sent sizes the text on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/engine/engine_font.h"
#include "renderdraw/draw_fixture.h"
#include "core/devmode/ddm_items.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/ddi/font_workers.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/drawing/devmode_value.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::test {
namespace {

constexpr MIX kMixCopyPen = 0x0D0D;

class TextGatesTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    JobFlags(pdev()) |= render::kJobStarted | render::kJobLogicalPageOpen;
    surface_.dhpdev = render::HandleOf(pdev());
    surface_.iType = STYPE_DEVICE;
    text_ = String(u"Stamp", 50);
  }
  void TearDown() override {
    for (STROBJ* t : strings_) engine::DeleteString(t);
    for (FONTOBJ* f : fonts_) engine::DeleteFont(f);
    render::ReleasePdevFonts(pdev());
    DrawTest::TearDown();
  }
  // A Liberation Sans string of em pixels; the font is kept with it.
  STROBJ* String(const char16_t* chars, LONG em, bool glyphIndexes = false) {
    engine::FontRequest request;
    request.emHeight = em;
    fonts_.push_back(engine::CreateTrueTypeFont(request));
    EXPECT_NE(fonts_.back(), nullptr);
    engine::StringLayout layout;
    layout.glyphIndexes = glyphIndexes;
    strings_.push_back(engine::CreateString(fonts_.back(), chars, POINTL{300, 300}, layout));
    fontOf_[strings_.back()] = fonts_.back();
    return strings_.back();
  }
  BOOL Draw(STROBJ* text, CLIPOBJ* clip = nullptr, ULONG color = 0x123456) {
    engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(color));
    return render::DDI_DrvTextOut(&surface_, text, fontOf_[text], clip, nullptr, nullptr, brush.get(), nullptr,
                                  nullptr, kMixCopyPen);
  }
  BOOL Draw(CLIPOBJ* clip = nullptr) { return Draw(text_, clip); }
  void SetStampColor(DWORD value) {
    ASSERT_EQ(dma_SetValue(render::kItemStampColor, pdev()->devmode, nullptr, DdmTypeU32, sizeof value, &value), 0);
  }
  static bool Has(const std::vector<std::string>& codes, const char* code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }

  SURFOBJ surface_{};
  STROBJ* text_ = nullptr;

 private:
  std::vector<FONTOBJ*> fonts_;
  std::vector<STROBJ*> strings_;
  std::map<STROBJ*, FONTOBJ*> fontOf_;
};

TEST_F(TextGatesTest, OpenImageRunEndsBeforeTheTextOnlyOnceTheGateIsPassed) {
  pdev()->mergeImage.runOpen = 1;
  JobFlags(pdev()) &= ~render::kJobStarted;
  EXPECT_FALSE(Draw());
  EXPECT_TRUE(Written().empty()) << "a refused call closes nothing";
  EXPECT_EQ(pdev()->mergeImage.runOpen, 1u);

  PdevFlags(pdev()) &= ~render::kPdevOutputFailed;
  JobFlags(pdev()) |= render::kJobStarted;
  ASSERT_TRUE(Draw());
  const std::vector<std::string> codes = Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), "FF F9");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F9"), 1);
  EXPECT_EQ(pdev()->mergeImage.runOpen, 0u);
}

TEST_F(TextGatesTest, StampsKeepThePrinterInterfaceClip) {
  engine::Owned<CLIPOBJ> clip(engine::CreateRectClip(RECTL{0, 0, 20, 20}));
  pdev()->stream.pageCtrl.headerMode = 1;  // stamps are drawn
  ASSERT_TRUE(Draw(clip.get()));
  const std::vector<std::string> codes = Codes();
  EXPECT_FALSE(Has(codes, "A B"));
  EXPECT_FALSE(Has(codes, "A R"));
  EXPECT_FALSE(Has(codes, "A C"));

  pdev()->stream.pageCtrl.headerMode = 0;
  ASSERT_TRUE(Draw(clip.get()));
  EXPECT_TRUE(Has(Codes(), "A B")) << "the page's text is clipped";
}

TEST_F(TextGatesTest, SeeThroughStampTextTakesTheStampColourThroughTheMask) {
  pdev()->stream.pageCtrl.headerMode = 1;
  SetStampColor(0x00AABBCC);  // red in the third byte
  struct Case {
    const char* name;
    DWORD seeThrough;
  };
  for (const Case& c : {Case{"opaque stamp: the text's own colour", 0}, Case{"see-through stamp", 1}}) {
    SCOPED_TRACE(c.name);
    pdev()->jobInfo.stampTransparent = c.seeThrough;
    ASSERT_TRUE(Draw(text_, nullptr, 0x123456));
    const std::vector<Command> w = Written();
    const auto mask = std::find_if(w.begin(), w.end(), [](const Command& x) { return x.code == "A O"; });
    const auto own = std::find_if(w.begin(), w.end(), [](const Command& x) { return x.code == "A M"; });
    if (c.seeThrough == 0) {
      EXPECT_EQ(mask, w.end());
      ASSERT_NE(own, w.end());
      EXPECT_EQ(own->view().u8(3), 0x56) << "the brush's red";
      continue;
    }
    EXPECT_EQ(own, w.end());
    ASSERT_NE(mask, w.end());
    EXPECT_EQ(mask->view().u8(6), 0xAA);
    EXPECT_EQ(mask->view().u8(7), 0xBB);
    EXPECT_EQ(mask->view().u8(8), 0xCC);
    EXPECT_EQ(mask->view().u8(19), 0xBB) << "75 % pattern";
    ASSERT_NE(mask + 1, w.end());
    EXPECT_EQ((mask + 1)->code, "A Q");
    EXPECT_EQ((mask + 1)->view().u8(1), 2) << "transparent back";
  }
}

// The glyph memory takes what fits; what it cannot key or hold goes with its shape, and the text is
// still drawn.
TEST_F(TextGatesTest, GlyphsTheMemoryCannotTakeGoWithTheirShapes) {
  render::PdevFonts& fonts = render::FontsOf(pdev());
  fonts.model.glyphMemory = 128;
  fonts.cacheEnabled = true;
  struct Case {
    const char* name;
    const char16_t* text;
    LONG em;
    bool glyphIndexes;
    bool intoMemory;
  };
  const Case cases[] = {
      {"a small glyph: into the memory", u".", 50, false, true},
      {"an outline larger than the memory", u"@", 200, false, false},
      {"glyph indexes: nothing to key the memory by", u".", 50, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Draw(String(c.text, c.em, c.glyphIndexes)));
    const std::vector<std::string> codes = Codes();
    EXPECT_EQ(Has(codes, "D H"), c.intoMemory);
    EXPECT_EQ(Has(codes, "D I"), c.intoMemory);
    EXPECT_EQ(Has(codes, "D E"), !c.intoMemory);
  }
}

// Whatever sent the matrix last ('A','a' for stamps on the sheet, FF EC for pages), the text's size on
// the sheet follows it; the graphics-state reset goes back to the identity, a page in pixels.
TEST_F(TextGatesTest, MatrixLastSentSizesTheTextOnTheSheet) {
  const DWORD on = 1;
  ASSERT_EQ(dma_SetValue(0x051B, pdev()->devmode, nullptr, DdmTypeFlag, sizeof on, &on), 0);  // grey text
  STROBJ* text = String(u"@", 200);  // 24 points at 600 dpi
  struct Case {
    const char* name;
    FLOATL scale;  // 0: the reset
    bool aa;       // sent as 'A','a', else FF EC
    bool grey;     // 7 < size on the sheet < 16
  };
  const Case cases[] = {
      {"'A','a' at half size: 12 points", 0.06f, true, true},
      {"FF EC at full size: 24 points", 0.12f, false, false},
      {"FF EC at half size", 0.06f, false, true},
      {"reset: 200 pixels taken as points", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FLOATL m[6] = {c.scale, 0, 0, -c.scale, 0, 800};
    if (c.scale == 0) stream::init_cgs(s());
    else if (c.aa) ASSERT_TRUE(stream::pdl_setcoordinate(s(), m));
    else ASSERT_EQ(stream::pdl_ctrl_setcoordinate(s(), m), 0);
    ASSERT_TRUE(Draw(text, nullptr, 0));
    const std::vector<Command> w = Written();
    const auto glyph = std::find_if(w.begin(), w.end(), [](const Command& x) { return x.code == "D E"; });
    ASSERT_NE(glyph, w.end());
    const uint32_t head = glyph->view().be32(19);
    ASSERT_GE(glyph->view().be16(23), 50u) << "enough points to be grey";
    EXPECT_EQ((head & 0x01000000) != 0, c.grey);
  }
}

}  // namespace
}  // namespace kvt::test

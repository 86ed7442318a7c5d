// The Japanese model's resident font as the engine sees it: Shift-JIS metrics, the glyph set of code page
// 932 read from the resource module (each character's handle its Shift-JIS code) and the widths kfmgen
// measured from IPA Gothic, read back through those handles.
#include <gtest/gtest.h>

#include "japanese_printer.h"
#include "platform/engine/engine_font.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/devfont/font_queries.h"

namespace kvt::test {
namespace {

constexpr BYTE kShiftJis = 128;
constexpr ULONG kGlyphsOfCodePage932 = 7484;  // every character the code page maps, user-defined rows aside

// The handle of a character, or 0 when no run holds it.
HGLYPH HandleOf(const FD_GLYPHSET* set, WCHAR c) {
  for (ULONG i = 0; i < set->cRuns; ++i) {
    const WCRUN& run = set->awcrun[i];
    if (c >= run.wcLow && c < run.wcLow + run.cGlyphs) return run.phg[c - run.wcLow];
  }
  return 0;
}

using ShiftJisFontTest = JapanesePdevTest;

TEST_F(ShiftJisFontTest, GlyphSetGivesShiftJisCodesAndTheirWidths) {
  ASSERT_NE(EnablePdev(), nullptr);
  const ULONG face = FaceIndex(u"Ormix Gothic");
  ASSERT_NE(face, 0u);
  ULONG_PTR id = 0;
  auto* ifi = static_cast<IFIMETRICS*>(DrvQueryFont(pdev_, 0, face, &id));
  EXPECT_EQ(ifi->jWinCharSet, kShiftJis);
  const auto* set = static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(pdev_, 0, face, QFT_GLYPHSET, nullptr));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->cGlyphsSupported, kGlyphsOfCodePage932);
  ULONG handles = 0;
  for (ULONG i = 0; i < set->cRuns; ++i) {
    handles += set->awcrun[i].cGlyphs;
    if (i > 0) {
      EXPECT_GT(set->awcrun[i].wcLow, set->awcrun[i - 1].wcLow + set->awcrun[i - 1].cGlyphs) << i;
    }
  }
  EXPECT_EQ(handles, set->cGlyphsSupported);

  // An em of 1000 pixels: the advances in 28.4 are the font's widths times 16.
  FONTOBJ* font = engine::CreateDeviceFont(face, ifi, 1000, 0, 600);
  ASSERT_NE(font, nullptr);
  const struct {
    const char* what;
    WCHAR c;
    HGLYPH code;
    USHORT width;
  } cases[] = {
      {"ASCII letter", u'A', 0x41, 500},
      {"backslash keeps its byte", u'\\', 0x5C, 500},
      {"half-width katakana", u'\xFF71', 0xB1, 500},
      {"last half-width katakana", u'\xFF9F', 0xDF, 500},
      {"hiragana", u'\x3042', 0x82A0, 1000},
      {"katakana", u'\x30A2', 0x8341, 1000},
      {"ideographic full stop", u'\x3002', 0x8142, 1000},
      {"level 1 kanji", u'\x6F22', 0x8ABF, 1000},
      {"level 2 kanji", u'\x5F0C', 0x989F, 1000},
      {"full-width digit", u'\xFF11', 0x8250, 1000},
      {"NEC-selected kanji taken from the IBM rows, as the code page converts", u'\x7E8A', 0xFA5C, 1000},
      {"small roman numeral one", u'\x2170', 0xFA40, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HGLYPH handle = HandleOf(set, c.c);
    EXPECT_EQ(handle, c.code);
    USHORT width = 0;
    ASSERT_TRUE(DrvQueryAdvanceWidths(pdev_, font, 0, &handle, &width, 1));
    EXPECT_EQ(width, c.width * 16);
  }
  // Characters code page 932 does not have are not in the set.
  for (WCHAR missing : {u'\xA5', u'\xA0', u'\x00E9', u'\xAC00'}) EXPECT_EQ(HandleOf(set, missing), 0u) << static_cast<unsigned>(missing);
  engine::DeleteFont(font);
}

}  // namespace
}  // namespace kvt::test

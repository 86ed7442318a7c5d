// The Shift-JIS glyph set resource is checked before use: one larger than the driver's buffer, or whose
// run and glyph counts point past its end, gives no glyph set; a sound one is read with each run's
// handles where the runs before it leave off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "japanese_printer.h"
#include "platform/res/pe_builder.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/devfont/font_queries.h"

namespace kvt::test {
namespace {

constexpr WORD kGlyphSetType = 260, kGlyphSetId = 6;
constexpr size_t kDriverBuffer = 63928;

void Put32(std::vector<BYTE>* b, DWORD v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A glyph set record: the header, runs {first, count, 0}, then the handles; padded to `size` bytes.
std::vector<BYTE> GlyphSet(DWORD declaredRuns, const std::vector<std::pair<WORD, WORD>>& runs,
                           const std::vector<DWORD>& handles, size_t size) {
  std::vector<BYTE> b;
  Put32(&b, 0), Put32(&b, 0), Put32(&b, static_cast<DWORD>(handles.size())), Put32(&b, declaredRuns);
  for (const auto& r : runs) Put32(&b, r.first | static_cast<DWORD>(r.second) << 16), Put32(&b, 0);
  for (DWORD h : handles) Put32(&b, h);
  if (b.size() < size) b.resize(size, 0);
  return b;
}

class GlyphSetResourceTest : public JapanesePdevTest {
 protected:
  // The printer's resource module replaced by one that holds only this glyph set.
  void InstallResourceModule(const std::vector<BYTE>& glyphSet) {
    const BuiltPe pe = BuildPe({{{kGlyphSetType, {}}, {kGlyphSetId, {}}, 0, glyphSet}});
    const std::string host = root() + "/kvtres.vrm";
    WriteHostFile(host, std::string(pe.bytes.begin(), pe.bytes.end()));
    ASSERT_TRUE(InstallFile(host, DriverDirectory() + u"\\kvtres.vrm"));
  }
  const FD_GLYPHSET* QueryGlyphSet() {
    EXPECT_NE(EnablePdev(), nullptr);
    const ULONG face = FaceIndex(u"Ormix Gothic");
    EXPECT_NE(face, 0u);
    return static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(pdev_, 0, face, QFT_GLYPHSET, nullptr));
  }
};

// One test: the driver keeps the first glyph set it reads, so the refusals come before the sound one.
TEST_F(GlyphSetResourceTest, UnsoundResourcesAreRefusedAndASoundOneIsRead) {
  const struct {
    const char* what;
    std::vector<BYTE> record;
  } refused[] = {
      {"larger than the driver's buffer", GlyphSet(1, {{0x41, 2}}, {0x41, 0x42}, kDriverBuffer + 4)},
      {"shorter than its header", std::vector<BYTE>(12, 0)},
      {"run count past the end", GlyphSet(0x10000000, {{0x41, 2}}, {0x41, 0x42}, 0)},
      {"glyph counts past the end", GlyphSet(2, {{0x41, 2}, {0x3042, 0xFFFF}}, {0x41, 0x42}, 0)},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    InstallResourceModule(r.record);
    EXPECT_EQ(QueryGlyphSet(), nullptr);
    DisablePdev();
  }
  InstallResourceModule(GlyphSet(2, {{0x41, 2}, {0x3042, 1}}, {0x41, 0x42, 0x82A0}, kDriverBuffer));
  const FD_GLYPHSET* set = QueryGlyphSet();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->cRuns, 2u);
  EXPECT_EQ(set->cGlyphsSupported, 3u);
  EXPECT_EQ(set->awcrun[0].phg[1], 0x42u);
  EXPECT_EQ(set->awcrun[1].wcLow, 0x3042);
  EXPECT_EQ(set->awcrun[1].phg[0], 0x82A0u);
}

}  // namespace
}  // namespace kvt::test

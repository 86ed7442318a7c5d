// data/jobs/japanese.job on the Japanese model: the text in the resident font reaches the stream as
// device-font strings of that font carrying the characters (no glyphs are downloaded for it), and the
// IPA Gothic text as downloaded glyphs that cover what FreeType draws for the same string; the stream then
// goes through kvtspool into device output that decodes completely.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>

#include "device_decode.h"
#include "glyph_render.h"
#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_font.h"
#include "platform/engine/engine_hooks.h"
#include "platform/win/codepage.h"
#include "spool_road.h"
#include "stream_check.h"
#include "stream_reader.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

constexpr double kMinimumOverlap = 0.85;  // as for the Latin glyphs of the text tests
constexpr uint16_t kOrmixGothic = 0x0401, kOrmixGothicBold = 0x0431;
// A command's code as the reader gives it: the first byte low.
constexpr uint16_t Code(char first, char second) { return static_cast<uint16_t>(second << 8 | first); }
constexpr uint16_t kSetFont = Code('D', 'A'), kStringA = Code('D', 'C'), kStringB = Code('D', 'D');

struct DeviceString {
  uint16_t font;
  std::u16string codes;
};

// The device-font strings of a stream with the font each one is set in.
std::vector<DeviceString> DeviceStrings(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  std::vector<DeviceString> strings;
  uint16_t font = 0;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    const dump::PayloadView p(c.payload, c.length);
    if (c.code == kSetFont) font = p.u16(0);
    if (c.code != kStringA && c.code != kStringB) continue;
    const uint32_t bytes = c.code == kStringA ? p.u16(7) : p.u16(11);
    const uint32_t at = c.code == kStringA ? p.u32(9) : p.u32(13);
    DeviceString s{font, {}};
    for (uint32_t i = 0; i + 2 <= bytes; i += 2) s.codes.push_back(p.u16(at + i));
    strings.push_back(s);
  }
  return strings;
}

size_t CountCode(const std::vector<uint8_t>& stream, uint16_t code) {
  std::vector<dump::KvtIssue> issues;
  size_t n = 0;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) n += c.code == code;
  return n;
}

// FreeType's anti-aliased rendering of a TrueType text operation, ink where coverage is at least half.
void DrawWithFreeType(const print::DrawOp& op, dump::GlyphCanvas* canvas) {
  engine::FontRequest request;
  request.face = op.font.face;
  request.emHeight = op.font.height;
  FONTOBJ* font = engine::CreateTrueTypeFont(request);
  ASSERT_NE(font, nullptr);
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  const POINTL baseline{op.v[0], op.v[1] + static_cast<LONG>(static_cast<LONGLONG>(ifi->fwdWinAscender) *
                                                              op.font.height / ifi->fwdUnitsPerEm)};
  STROBJ* str = engine::CreateString(font, op.text, baseline, {});
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, engine::FontFileFor(op.font.face, false, false, nullptr, nullptr).c_str(), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(op.font.height));
  for (ULONG i = 0; i < str->cGlyphs; ++i) {
    const GLYPHPOS& p = str->pgp[i];
    if (FT_Load_Char(face, op.text[i], FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col)
        if (bm.buffer[static_cast<ptrdiff_t>(row) * bm.pitch + col] >= 128)
          canvas->Set(p.ptl.x + face->glyph->bitmap_left + static_cast<int32_t>(col),
                      p.ptl.y - face->glyph->bitmap_top + static_cast<int32_t>(row));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  engine::DeleteString(str);
  engine::DeleteFont(font);
}

double Overlap(const dump::GlyphCanvas& a, const dump::GlyphCanvas& b) {
  size_t both = 0, either = 0;
  for (size_t i = 0; i < a.ink.size(); ++i) {
    both += a.ink[i] && b.ink[i];
    either += a.ink[i] || b.ink[i];
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

class JapaneseJobTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/japanese.job", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(print::ParseJobScript(text.str(), &job_, &error)) << error;
    engine::Reset();
    const print::PlayResult played = print::PlayJob(job_);
    ASSERT_TRUE(played.ok) << played.error;
    stream_ = played.stream;
    for (const auto& issue : dump::CheckStream(stream_.data(), stream_.size(), dump::KvtCheckScope::WholeJob))
      ADD_FAILURE() << "stream issue at " << issue.offset << ": " << issue.message;
  }

  print::JobScript job_;
  std::vector<uint8_t> stream_;
};

TEST_F(JapaneseJobTest, ResidentFontTextGoesAsDeviceStringsOfItsCharacters) {
  ASSERT_EQ(job_.pages.size(), 1u);
  // The resident font has the yen sign at the backslash: U+00A5 goes as U+005C.
  std::u16string expected, expectedBold;
  for (const print::DrawOp& op : job_.pages[0])
    if (op.kind == print::DrawKind::Text && op.font.device) (op.font.bold ? expectedBold : expected) += op.text;
  ASSERT_NE(expected.find(u"\x00A5" u"1,000"), std::u16string::npos);
  for (char16_t& c : expected) c = c == 0x00A5 ? 0x005C : c;
  std::u16string sent, sentBold;
  for (const DeviceString& s : DeviceStrings(stream_)) {
    ASSERT_TRUE(s.font == kOrmixGothic || s.font == kOrmixGothicBold) << s.font;
    (s.font == kOrmixGothic ? sent : sentBold) += s.codes;
  }
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(sentBold, expectedBold);
  // A few characters by their codes: kana, kanji, half-width katakana, a full-width colon, the yen sign.
  for (const char16_t* codes : {u"\x3072\x3089", u"\x6F22\x5B57", u"\xFF76\xFF80", u"\xFF1A", u"\x005C" u"1,000"})
    EXPECT_NE(sent.find(codes), std::u16string::npos);
}

TEST_F(JapaneseJobTest, TrueTypeTextGoesAsDownloadedGlyphsThatCoverFreeTypesDrawing) {
  EXPECT_GT(CountCode(stream_, Code('D', 'H')) + CountCode(stream_, Code('D', 'L')), 0u);
  dump::GlyphCanvas drawn(0, 0, 5000, 7000);
  ASSERT_EQ(dump::RenderStreamGlyphs(stream_.data(), stream_.size(), &drawn), "");
  dump::GlyphCanvas expected(0, 0, 5000, 7000);
  size_t trueTypeOps = 0;
  for (const print::DrawOp& op : job_.pages[0]) {
    if (op.kind != print::DrawKind::Text || op.font.device) continue;
    ++trueTypeOps;
    DrawWithFreeType(op, &expected);
  }
  ASSERT_GT(trueTypeOps, 0u);
  const double overlap = Overlap(drawn, expected);
  EXPECT_GT(overlap, kMinimumOverlap);
  RecordProperty("overlap", std::to_string(overlap));
}

TEST_F(JapaneseJobTest, StreamBecomesDeviceOutputThroughTheSpooler) {
  ASSERT_TRUE(SetAnsiCodePage(job_.codePage));  // the spooler side runs on the application's system
  const print::DeviceOutput device = print::SpoolToDevice(job_.printerName, job_.documentName, stream_);
  ASSERT_TRUE(device.ok) << device.error;
  std::ostringstream text;
  for (const auto& issue : dump::DecodeDeviceOutput(device.bytes.data(), device.bytes.size(), &text))
    ADD_FAILURE() << issue.offset << ": " << issue.message;
  EXPECT_NE(text.str().find("EA  start job"), std::string::npos);
  EXPECT_NE(text.str().find("EB  end job"), std::string::npos);
}

}  // namespace
}  // namespace kvt::test

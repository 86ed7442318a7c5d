#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/font_set.h"
#include "stream_check.h"
#include "stream_reader.h"

namespace kvt::print {
namespace {

std::string ReadJob(const std::string& name) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> CodesOf(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  std::vector<std::string> codes;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) codes.push_back(dump::CodeText(c.code));
  return codes;
}

// Logical pages begun: the timing mark 'E','P' with kind 2 (the page transform FF EC is also used by
// the drawing itself, so it does not count pages).
size_t LogicalPageStarts(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  size_t n = 0;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    if (dump::CodeText(c.code) == "E P" && dump::PayloadView(c.payload, c.length).u8(0) == 2) ++n;
  }
  return n;
}

size_t Count(const std::vector<std::string>& codes, const char* code) {
  return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
}

PlayResult Play(const std::string& script) {
  engine::Reset();
  JobScript job;
  std::string error;
  EXPECT_TRUE(ParseJobScript(script, &job, &error)) << error;
  return PlayJob(job);
}

TEST(JobScript, ReadsSettingsPagesAndOperations) {
  JobScript job;
  std::string error;
  ASSERT_TRUE(ParseJobScript(ReadJob("sample.job"), &job, &error)) << error;
  EXPECT_EQ(job.documentName, u"Sample report");
  ASSERT_EQ(job.pages.size(), 3u);
  ASSERT_EQ(job.pages[0].size(), 5u);
  EXPECT_EQ(job.pages[0][0].kind, DrawKind::Text);
  EXPECT_EQ(job.pages[0][0].text, u"Quarterly report");
  EXPECT_EQ(job.pages[0][3].kind, DrawKind::Ellipse);
  EXPECT_EQ(job.pages[0][3].v[2], 4500);
  EXPECT_TRUE(job.pages[2].empty());
  ASSERT_FALSE(job.settings.empty());
  EXPECT_EQ(job.settings[0].id, 0x0007u);
}

TEST(JobScript, FontAppliesToTheTextThatFollows) {
  JobScript job;
  std::string error;
  ASSERT_TRUE(ParseJobScript("page\ntext 1 2 \"a\"\nfont \"DejaVu Serif\" 80 italic bold\ntext 3 4 \"b\"\n", &job,
                             &error))
      << error;
  ASSERT_EQ(job.pages[0].size(), 2u);
  EXPECT_EQ(job.pages[0][0].font.face, u"Liberation Sans");
  const FontChoice& chosen = job.pages[0][1].font;
  EXPECT_EQ(chosen.face, u"DejaVu Serif");
  EXPECT_EQ(chosen.height, 80);
  EXPECT_TRUE(chosen.bold && chosen.italic);
}

TEST(JobScript, BadLinesAreNamedWithTheirNumber) {
  struct Case { const char* script; const char* error; };
  const Case cases[] = {
      {"page\nline 1 2 3\n", "line 2: line needs 4 values"},
      {"text 1 2 \"x\"\n", "line 1: text outside a page"},
      {"page\ncircle 1 2 3 4\n", "line 2: unknown statement 'circle'"},
      {"set 0x10000 1\npage\n", "line 1: set needs an item identifier or name and a value"},
      {"set Orientation 2x\npage\n",
       "line 1: bad value for item Orientation: a \"text\", a number from -2147483648 to 4294967295 or the name of a choice"},
      {"page\nset 7 1\n", "line 2: settings come before the first page"},
      {"page\ndocument \"late\"\n", "line 2: document comes before the first page"},
      {"page\nfax \"1\" \"A\" \"B\" 0\n", "line 2: fax comes before the first page"},
      {"document \"open\npage\n", "line 1: unterminated string"},
      {"page\nrect 1 2 3 99999999\n", "line 2: '99999999' is not a number from -1000000 to 1000000"},
      {"# nothing\n", "the job has no page"},
      {"font Sans 12\npage\n", "line 1: font needs a \"face\", a height 1-10000 and optionally bold, italic and device"},
      {"font \"Sans\" 0\npage\n", "line 1: font needs a \"face\", a height 1-10000 and optionally bold, italic and device"},
      {"font \"Sans\" 12 bold bold\npage\n", "line 1: font style 'bold' is not bold, italic or device, or is repeated"},
      {"font \"Sans\" 12 heavy\npage\n", "line 1: font style 'heavy' is not bold, italic or device, or is repeated"},
  };
  for (const Case& c : cases) {
    JobScript job;
    std::string error;
    EXPECT_FALSE(ParseJobScript(c.script, &job, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

// Every job of data/jobs plays into a whole job that kvtdump's checker accepts.
TEST(JobPlayer, JobsPlayIntoSoundStreams) {
  struct Case { const char* job; size_t sheetSides; size_t pages; };
  const Case cases[] = {{"sample.job", 3, 3}, {"nup4_duplex.job", 2, 5}, {"landscape_2up.job", 2, 3},
                        {"custom_paper.job", 1, 1}};
  for (const Case& c : cases) {
    const PlayResult r = Play(ReadJob(c.job));
    ASSERT_TRUE(r.ok) << c.job << ": " << r.error;
    for (const auto& issue : dump::CheckStream(r.stream.data(), r.stream.size(), dump::KvtCheckScope::WholeJob))
      ADD_FAILURE() << c.job << " at " << issue.offset << ": " << issue.message;
    const auto codes = CodesOf(r.stream);
    EXPECT_EQ(Count(codes, "FF ED"), c.sheetSides) << c.job;
    EXPECT_EQ(Count(codes, "FF EB"), c.sheetSides) << c.job;
    EXPECT_EQ(LogicalPageStarts(r.stream), c.pages) << c.job;
    EXPECT_EQ(Count(codes, "FF DC"), 1u) << c.job;
  }
}

// A job asking for a white banner sheet gets it from the banner tray right after its header, then a
// section break, then its own sheet.
TEST(JobPlayer, BannerSheetJobOpensWithAWhiteSheetFromTheBannerTray) {
  const PlayResult r = Play(ReadJob("banner_sheet.job"));
  ASSERT_TRUE(r.ok) << r.error;
  for (const auto& issue : dump::CheckStream(r.stream.data(), r.stream.size(), dump::KvtCheckScope::WholeJob))
    ADD_FAILURE() << "at " << issue.offset << ": " << issue.message;
  std::vector<dump::KvtIssue> issues;
  std::vector<std::string> sheets;  // page starts by colour argument and input-bin byte, and the breaks
  for (const auto& c : dump::SplitStream(r.stream.data(), r.stream.size(), issues)) {
    const std::string code = dump::CodeText(c.code);
    if (code == "FF ED") sheets.push_back(std::to_string(c.payload[0]) + "/" + std::to_string(c.payload[1]));
    if (code == "F C" || code == "F E" || code == "E A") sheets.push_back(code);
  }
  // The banner is an uncharged white page (colour argument 3) on tray 2; the pages come from the
  // automatic tray (byte 0) in colour (2).
  EXPECT_EQ(sheets, (std::vector<std::string>{"E A", "3/2", "F E", "F C", "2/0", "2/0"}));
}

// The printer interface's escapes land between the document start and the first page; the job
// set-up follows at the first drawing call.
TEST(JobPlayer, EscapesPrecedeTheJobSetUp) {
  const PlayResult r = Play("document \"d\"\npage\n  text 1 1 \"x\"\n");
  ASSERT_TRUE(r.ok) << r.error;
  const auto codes = CodesOf(r.stream);
  const std::vector<std::string> head(codes.begin(), codes.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"FF F6", "FF F4", "FF FC", "FF DB", "FF D0", "FF FC", "FF FB", "FF DC"}));
  EXPECT_EQ(codes.back(), "FF F5");
}

// A page whose last drawing is an image closes the image run before the page ends.
TEST(JobPlayer, PageEndClosesTheImageRun) {
  const PlayResult r = Play("page\n  image 100 100 64 64\npage\n  line 1 1 50 50\n");
  ASSERT_TRUE(r.ok) << r.error;
  const auto codes = CodesOf(r.stream);
  ASSERT_EQ(Count(codes, "FF FA"), 1u);
  ASSERT_EQ(Count(codes, "FF F9"), 1u);
  const auto runEnd = std::find(codes.begin(), codes.end(), "FF F9");
  const auto firstSideEnd = std::find(codes.begin(), codes.end(), "FF EB");
  EXPECT_LT(runEnd - codes.begin(), firstSideEnd - codes.begin());
}

// The devmode the job hands the driver, as its stream carries it.
std::vector<uint8_t> StreamDevmode(const std::vector<uint8_t>& bytes) {
  std::vector<dump::KvtIssue> issues;
  for (const auto& c : dump::SplitStream(bytes.data(), bytes.size(), issues)) {
    if (c.code == stream::KvtSetDevmode) return {c.payload, c.payload + c.length};
  }
  return {};
}

// Items and choices named as the model names them set what their identifiers and values set; a
// value the model does not allow stops the job with what the model allows.
TEST(JobPlayer, SettingsTakeTheModelsNamesAndItsRules) {
  const PlayResult named = Play("set Orientation Landscape\nset \"2-sided printing\" \"long edge\"\nset copies 2\npage\n");
  ASSERT_TRUE(named.ok) << named.error;
  const PlayResult numbered = Play("set 0x0007 2\nset 0x0010 2\nset 0x000C 2\npage\n");
  ASSERT_TRUE(numbered.ok) << numbered.error;
  EXPECT_FALSE(StreamDevmode(named.stream).empty());
  EXPECT_EQ(StreamDevmode(named.stream), StreamDevmode(numbered.stream));
  EXPECT_NE(StreamDevmode(named.stream), StreamDevmode(Play("page\n").stream));

  const struct {
    const char* script;
    const char* error;
  } refused[] = {
      {"set 0x0007 99\npage\n", "item 0x0007 Orientation: 99 is not allowed; the model allows Portrait (1) | Landscape (2)"},
      {"set Copies -5\npage\n", "item 0x000C Copies: -5 is not allowed; the model allows 1 to 999"},
      {"set Orientation Sideways\npage\n", "Sideways is not allowed"},
      {"set Colour 1\npage\n", "items 0x012C, 0x0175 are all named \"Colour\": give the identifier"},
      {"set 0x0189 Bright\npage\n", "Bright is not allowed"},
      {"set 0x012D Bright\npage\n", "item 0x012D has no choices to name: Bright is no number"},
  };
  for (const auto& c : refused) {
    const PlayResult r = Play(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.script << ": " << r.error;
    EXPECT_TRUE(r.stream.empty()) << c.script;
  }
}

TEST(JobPlayer, UnknownItemStopsBeforeAnyOutput) {
  const PlayResult r = Play("set 0x7FFF 1\npage\n");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("unknown item"), std::string::npos);
  EXPECT_TRUE(r.stream.empty());
}

// A face or style the system lacks never fails a job: the nearest installed face prints the text.
void ExpectSoundJob(const PlayResult& r) {
  ASSERT_TRUE(r.ok) << r.error;
  for (const auto& issue : dump::CheckStream(r.stream.data(), r.stream.size(), dump::KvtCheckScope::WholeJob))
    ADD_FAILURE() << "at " << issue.offset << ": " << issue.message;
}

class MissingFace : public ::testing::Test {
 protected:
  void TearDown() override { test::HideFontFiles({}); }
};

// Without the oblique DejaVu faces the job's DejaVu Sans italic comes from the upright face with
// italics simulated; the resident font the driver prints it with is the one it picks with them.
TEST_F(MissingFace, StyleTheSystemLacksIsSimulated) {
  // Downloaded, the italic's glyphs show which face drew them: the faces were hidden.
  const std::string downloaded = "set 0x0011 1\npage\n  font \"DejaVu Sans\" 60 italic\n  text 300 300 \"Italic\"\n";
  test::HideFontFiles({"DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"});
  const PlayResult missing = Play(ReadJob("text_fonts.job"));
  const PlayResult simulated = Play(downloaded);
  test::HideFontFiles({});
  ExpectSoundJob(missing);
  ExpectSoundJob(simulated);
  EXPECT_NE(simulated.stream, Play(downloaded).stream) << "the oblique face was not hidden";
  EXPECT_EQ(missing.stream, Play(ReadJob("text_fonts.job")).stream);
}

// A family the system lacks prints exactly as the family that stands in for it: the glyphs the job
// downloads (no device fonts) are that family's.
TEST_F(MissingFace, FamilyTheSystemLacksPrintsInTheNearestFamily) {
  const auto job = [](const char* face) {
    return std::string("set 0x0011 1\npage\n  font \"") + face + "\" 80 italic\n  text 300 300 \"Serif text, italic\"\n";
  };
  test::HideFontFiles({"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"});
  const PlayResult missing = Play(job("DejaVu Serif"));
  test::HideFontFiles({});
  ExpectSoundJob(missing);
  const PlayResult standIn = Play(job("Liberation Serif"));
  ASSERT_TRUE(standIn.ok) << standIn.error;
  EXPECT_EQ(missing.stream, standIn.stream);
  EXPECT_NE(Play(job("DejaVu Serif")).stream, standIn.stream);  // the installed family prints its own
}

}  // namespace
}  // namespace kvt::print

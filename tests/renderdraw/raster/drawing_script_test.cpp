// Drawing statements of job scripts and the commands they reach the stream as.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "stream_check.h"
#include "stream_reader.h"

namespace kvt::test {
namespace {

// Checks job scripts at two levels: the operations or error text that parsing gives, and the
// stream that playing a parsed job produces. Parsing fills a job with pages of operations, and
// PlayJob turns that job into stream bytes. For the jobs kept on disk, PlayedCodes runs the whole
// path, has the stream checked and returns its command codes for comparison.
TEST(DrawingScript, StyleStatementsApplyToTheOperationsThatFollow) {
  print::JobScript job;
  std::string error;
  ASSERT_TRUE(print::ParseJobScript("page\nrect 1 2 3 4\npen 5 255 0 0\ndash 7 3\nfill hatch 2 0 0 9\noutline on\n"
                                    "clip ellipse 0 0 10 10\npolygon 0 0 5 0 5 5\nimage 1 2 3 4 \"a.png\" rop 0x8888\n",
                                    &job, &error))
      << error;
  const auto& ops = job.pages[0];
  // Only rect, polygon and image become operations. The style statements between them add none,
  // but set what later operations carry.
  ASSERT_EQ(ops.size(), 3u);
  // The rectangle comes before the style statements, so it keeps the defaults: a solid fill and
  // pen width 0.
  EXPECT_EQ(ops[0].fill.kind, print::FillKind::Solid);
  EXPECT_EQ(ops[0].pen.width, 0);
  const print::DrawOp& polygon = ops[1];
  EXPECT_EQ(polygon.kind, print::DrawKind::Polygon);
  // Colours are stored with red in the lowest byte, so 255 0 0 is 0xFF and the hatch's blue of 9
  // is 0x090000.
  EXPECT_EQ(polygon.pen.color, 0xFFu);
  EXPECT_EQ(polygon.pen.dashes, (std::vector<int32_t>{7, 3}));
  EXPECT_EQ(polygon.fill.kind, print::FillKind::Hatch);
  EXPECT_EQ(polygon.fill.color, 0x090000u);
  EXPECT_TRUE(polygon.outline);
  EXPECT_EQ(polygon.clip.kind, print::ClipKind::Ellipse);
  EXPECT_EQ(ops[2].file, "a.png");
  EXPECT_EQ(ops[2].rop, 0x8888u);
}

TEST(DrawingScript, BadStatementsAreNamed) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Texts are compared whole, line number included, so a change of wording in the parser has to be
  // made here too. Counts are in points, not numbers: 1 2 3 4 is two points.
  const Case cases[] = {
      {"pen 2 0 0\npage\n", "line 1: pen needs a width 0-1000 and a colour R G B"},
      {"dash 0\npage\n", "line 1: dash needs 1 to 16 lengths 1-10000, or none"},
      {"fill hatch 6 0 0 0\npage\n", "line 1: fill needs R G B, hatch N R G B, or none"},
      {"fillrule even\npage\n", "line 1: fillrule is alternate or winding"},
      {"clip rect 1 2 3\npage\n", "line 1: clip needs none, rect L T R B or ellipse L T R B"},
      {"page\npolygon 1 2 3 4\n", "line 2: polygon needs 3 to 200000 points (it has 2)"},
      {"page\ncurve 1 2 3 4 5 6\n", "line 2: curve needs 4 points"},
      {"page\nimage 1 2 3 4 \"a.png\" rop\n", "line 2: image needs x y width height, then optionally a \"file\" and rop 0xNNNN"},
      {"polygon 1 1 2 2 3 3\n", "line 1: polygon outside a page"},
  };
  for (const Case& c : cases) {
    print::JobScript job;
    std::string error;
    EXPECT_FALSE(print::ParseJobScript(c.script, &job, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

TEST(DrawingScript, AMissingImageFileFailsTheDrawing) {
  print::JobScript job;
  std::string error;
  // Parsing succeeds although the file doesn't exist. The failure shows only when the job is
  // played.
  ASSERT_TRUE(print::ParseJobScript("page\nimage 1 2 3 4 \"/nonexistent/kvt.png\"\n", &job, &error)) << error;
  engine::Reset();
  EXPECT_FALSE(print::PlayJob(job).ok);
}

// Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void. After
// a failure it therefore goes on, and the messages name the job.
std::vector<std::string> PlayedCodes(const char* name) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/" + name);
  std::stringstream text;
  text << in.rdbuf();
  print::JobScript job;
  std::string error;
  EXPECT_TRUE(print::ParseJobScript(text.str(), &job, &error)) << name << ": " << error;
  // Text has tests of its own; these jobs are played for their drawing.
  for (auto& page : job.pages)
    page.erase(std::remove_if(page.begin(), page.end(), [](const print::DrawOp& op) { return op.kind == print::DrawKind::Text; }),
               page.end());
  engine::Reset();
  const print::PlayResult r = print::PlayJob(job);
  EXPECT_TRUE(r.ok) << name << ": " << r.error;
  // Each issue becomes a failure of its own with its offset, so one run shows them all.
  for (const auto& issue : dump::CheckStream(r.stream.data(), r.stream.size(), dump::KvtCheckScope::WholeJob))
    ADD_FAILURE() << name << " at " << issue.offset << ": " << issue.message;
  std::vector<dump::KvtIssue> issues;
  std::vector<std::string> codes;
  for (const auto& c : dump::SplitStream(r.stream.data(), r.stream.size(), issues)) codes.push_back(dump::CodeText(c.code));
  return codes;
}

// The jobs' lines, shapes, patterns, clips and images reach a stream the checker accepts.
TEST(DrawingScript, JobDrawingReachesTheStream) {
  struct Case {
    const char* job;
    std::vector<const char*> codes;
  };
  const Case cases[] = {
      {"sample.job", {"B D", "B U", "C G", "C C", "C q", "A N", "A Q", "A H", "A C", "FF FA", "FF F9"}},
      {"drawing.job", {"A G", "B U", "A J", "A N", "FF EC", "A C", "C q", "C C"}},
  };
  // Only the presence of each code is checked, not its order or how often it occurs, so a job may
  // gain drawing without a change here.
  for (const Case& c : cases) {
    const std::vector<std::string> codes = PlayedCodes(c.job);
    for (const char* code : c.codes)
      EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << c.job << ": " << code;
  }
}

}  // namespace
}  // namespace kvt::test
